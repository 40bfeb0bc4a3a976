# The library's sources, one list per layer.
set(QUILLMARK_API_SOURCES
  src/api/descriptions.cpp
  src/api/detect.cpp
  src/api/draw.cpp
  src/api/gs1_check.cpp
  src/api/gs1_digital_link.cpp
  src/api/gs1_encode.cpp
  src/api/isbn_convert.cpp
  src/api/names.cpp
  src/api/params.cpp
  src/api/registry.cpp
  src/api/symbol_record.cpp
  src/api/symbol_width.cpp
  src/api/version.cpp
  src/api/why_refused.cpp)
set(QUILLMARK_ENGINE_SOURCES
  src/engine/bar_to_bardc.cpp
  src/engine/plan.cpp
  src/engine/primitives.cpp
  src/engine/standard_check.cpp)
set(QUILLMARK_SYMBOLOGY_SOURCES
  src/symbologies/addons.cpp
  src/symbologies/codabar.cpp
  src/symbologies/code11.cpp
  src/symbologies/code128.cpp
  src/symbologies/code39.cpp
  src/symbologies/code93.cpp
  src/symbologies/datamatrix.cpp
  src/symbologies/datamatrix_encode.cpp
  src/symbologies/datamatrix_place.cpp
  src/symbologies/datamatrix_rs.cpp
  src/symbologies/ean_upc.cpp
  src/symbologies/gs1_digital_link.cpp
  src/symbologies/gs1_iso_codes.cpp
  src/symbologies/gs1_linters.cpp
  src/symbologies/gs1_pairs.cpp
  src/symbologies/gs1_parse.cpp
  src/symbologies/gs1_table.cpp
  src/symbologies/isbn.cpp
  src/symbologies/leitcode_identcode.cpp
  src/symbologies/matrix_rows.cpp
  src/symbologies/msi.cpp
  src/symbologies/postal.cpp
  src/symbologies/qrcode.cpp
  src/symbologies/qrcode_matrix.cpp
  src/symbologies/qrcode_rs.cpp
  src/symbologies/qrcode_segments.cpp
  src/symbologies/telepen.cpp
  src/symbologies/two_of_five.cpp)
set(QUILLMARK_SOURCES
  ${QUILLMARK_API_SOURCES} ${QUILLMARK_ENGINE_SOURCES} ${QUILLMARK_SYMBOLOGY_SOURCES})

# The Windows back-ends: BarToHdc and the file and clipboard exports,
# written against Win32 alone.
set(QUILLMARK_WINDOWS_SOURCES
  src/windows/atomic_file.cpp
  src/windows/file_export.cpp
  src/windows/gdi_renderer.cpp)

# The picture files, PNG, SVG, EPS and PDF: one layout of the symbol's
# record and a writer per format. Beside the back-ends, whose GDI draws the
# raster text and whose atomic file writes every file. SVG and EPS need
# neither but for their texts' outlines; the raster and the PDF (its face's
# font file) need the GDI and zlib. The BMP and WMF writers need neither:
# BMP writes the raster it is given, WMF names its face.
set(QUILLMARK_VECTOR_OUTPUT_SOURCES
  src/output/bmp_writer.cpp
  src/output/eps_writer.cpp
  src/output/layout.cpp
  src/output/matrix_layout.cpp
  src/output/picture_checks.cpp
  src/output/picture_export.cpp
  src/output/svg_writer.cpp
  src/output/literals.cpp
  src/output/colour_words.cpp
  src/output/length_words.cpp
  src/output/picture_words.cpp
  src/output/wmf_writer.cpp
  src/output/words.cpp)
set(QUILLMARK_OUTPUT_SOURCES
  ${QUILLMARK_VECTOR_OUTPUT_SOURCES}
  src/output/outlines.cpp
  src/output/pdf_writer.cpp
  src/output/png_writer.cpp
  src/output/raster.cpp)
# In a core-only build, in place of the raster and the files.
set(QUILLMARK_CORE_ONLY_SOURCES
  src/output/core_only.cpp)

# The Win32 subset the back-ends build against without Windows.
set(QUILLMARK_PLATFORM_SOURCES
  src/platform/bitmap_dc.cpp
  src/platform/device_context.cpp
  src/platform/face_memory.cpp
  src/platform/fault.cpp
  src/platform/font_cache.cpp
  src/platform/font_draw.cpp
  src/platform/font_face.cpp
  src/platform/font_glyphs.cpp
  src/platform/font_library.cpp
  src/platform/font_lookup.cpp
  src/platform/font_metrics.cpp
  src/platform/font_outlines.cpp
  src/platform/gdi_objects.cpp
  src/platform/kernel.cpp
  src/platform/metafile_dc.cpp
  src/platform/user.cpp)

# GS1's checks and conversions run once a label: in the WebAssembly build,
# whose size is held to a limit, they are compiled for size.
set(QUILLMARK_GS1_SOURCES
  src/api/gs1_check.cpp
  src/api/gs1_digital_link.cpp
  src/symbologies/gs1_digital_link.cpp
  src/symbologies/gs1_linters.cpp
  src/symbologies/gs1_pairs.cpp
  src/symbologies/gs1_parse.cpp)

# Where a call is rare or its speed is not the package's (refusals, option
# words, names, the GS1 rules, the two-dimensional encoders), the
# WebAssembly build weighs size over speed; the drawing path keeps its speed.
set(QUILLMARK_SIZE_OVER_SPEED_SOURCES
  ${QUILLMARK_GS1_SOURCES}
  src/api/descriptions.cpp
  src/api/detect.cpp
  src/api/gs1_encode.cpp
  src/api/isbn_convert.cpp
  src/api/why_refused.cpp
  src/output/colour_words.cpp
  src/output/length_words.cpp
  src/output/picture_checks.cpp
  src/output/picture_words.cpp
  src/output/words.cpp
  src/symbologies/datamatrix.cpp
  src/symbologies/datamatrix_encode.cpp
  src/symbologies/datamatrix_place.cpp
  src/symbologies/datamatrix_rs.cpp
  src/symbologies/gs1_iso_codes.cpp
  src/symbologies/gs1_table.cpp
  src/symbologies/matrix_rows.cpp
  src/symbologies/qrcode.cpp
  src/symbologies/qrcode_matrix.cpp
  src/symbologies/qrcode_rs.cpp
  src/symbologies/qrcode_segments.cpp)

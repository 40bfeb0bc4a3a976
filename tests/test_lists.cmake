# The test files by where they can run, relative to tests/. The Linux suite
# runs them all; the Windows suite runs the portable ones against the DLL's
# own objects under Wine.

# Everything that needs nothing but the library, GoogleTest and the shared
# support library (support/).
set(QUILLMARK_PORTABLE_TESTS
    test_addons.cpp
    test_all_rows.cpp
    test_bar_to_bardc.cpp
    test_codabar.cpp
    test_code11.cpp
    test_code128.cpp
    test_code39.cpp
    test_code93.cpp
    test_ean_upc.cpp
    test_gdi_renderer.cpp
    test_gs1.cpp
    test_gs1_digital_link.cpp
    test_isbn.cpp
    test_isbn_convert.cpp
    test_leitcode_identcode.cpp
    test_matrix.cpp
    test_msi.cpp
    test_detect.cpp
    test_names.cpp
    test_outlines.cpp
    test_params.cpp
    test_pdf_writer.cpp
    test_picture_checks.cpp
    test_layout_figures.cpp
    test_picture_layout.cpp
    test_picture_words.cpp
    test_postal.cpp
    test_qrcode.cpp
    test_plan.cpp
    test_primitives.cpp
    test_registry.cpp
    test_standard_check.cpp
    test_symbol_record.cpp
    test_symbol_width.cpp
    test_telepen.cpp
    test_text_turn.cpp
    test_two_of_five.cpp
    test_version.cpp
    test_why_refused.cpp
    test_wmf_gdi.cpp)

# The symbols and files against the independent decoders and encoder
# (ZXing, zbar, zint: oracles/), which only the Linux build has.
set(QUILLMARK_ORACLE_TESTS
    test_addons_oracles.cpp
    test_against_zint.cpp
    test_bmp_writer.cpp
    test_codabar_oracles.cpp
    test_code11_oracles.cpp
    test_code128_oracles.cpp
    test_code39_oracles.cpp
    test_code93_oracles.cpp
    test_ean_upc_oracles.cpp
    test_file_export.cpp
    test_gs1_oracles.cpp
    test_gs1_rules_oracles.cpp
    test_isbn_oracles.cpp
    test_leitcode_identcode_oracles.cpp
    test_matrix_oracles.cpp
    test_msi_oracles.cpp
    test_picture_oracles.cpp
    test_postal_oracles.cpp
    test_qrcode_oracles.cpp
    test_roundtrip.cpp
    test_svg_writer.cpp
    test_telepen_oracles.cpp
    test_two_of_five_oracles.cpp
    test_wmf_writer.cpp
    test_why_refused_oracles.cpp)

# Our stand-in for Win32, which the Windows build replaces by the real one,
# and what only builds on it have: POSIX file kinds, the stand-in's fault
# points.
set(QUILLMARK_PLATFORM_TESTS
    test_face_memory.cpp
    test_fault_points.cpp
    test_file_replace.cpp
    test_platform_gdi.cpp
    test_platform_kernel.cpp
    test_platform_text.cpp
    test_platform_user.cpp)

# Data Matrix: the encoder's own tests, portable, and those against ZXing
# and zint.
list(APPEND QUILLMARK_PORTABLE_TESTS test_datamatrix.cpp)
list(APPEND QUILLMARK_ORACLE_TESTS test_datamatrix_oracles.cpp)

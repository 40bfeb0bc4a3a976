# The library's sources: one folder per subsystem. A new symbology file in
# src/symbologies/ is picked up without touching this list.
file(GLOB QUILLMARK_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/api/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/engine/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/*.cpp)

# The Windows back-ends: BarToHdc and the file and clipboard exports,
# written against Win32 alone.
set(QUILLMARK_WINDOWS_SOURCES
  src/windows/atomic_file.cpp
  src/windows/file_export.cpp
  src/windows/gdi_renderer.cpp)

# The Win32 subset the back-ends build against without Windows.
set(QUILLMARK_PLATFORM_SOURCES
  src/platform/bitmap_dc.cpp
  src/platform/device_context.cpp
  src/platform/fault.cpp
  src/platform/font.cpp
  src/platform/gdi_objects.cpp
  src/platform/kernel.cpp
  src/platform/metafile_dc.cpp
  src/platform/user.cpp)

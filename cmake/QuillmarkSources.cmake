# The library's sources, one list per layer.
set(QUILLMARK_API_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/src/api/params.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/api/registry.cpp)
set(QUILLMARK_ENGINE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/src/engine/bar_to_bardc.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/engine/primitives.cpp)
set(QUILLMARK_SYMBOLOGY_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/addons.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/codabar.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/code11.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/code128.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/code39.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/code93.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/ean_upc.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/isbn.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/leitcode_identcode.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/msi.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/postal.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/telepen.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/two_of_five.cpp)
file(GLOB QUILLMARK_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/windows/*.cpp)
list(PREPEND QUILLMARK_SOURCES
  ${QUILLMARK_API_SOURCES} ${QUILLMARK_ENGINE_SOURCES} ${QUILLMARK_SYMBOLOGY_SOURCES})

if(WIN32)
  set(QUILLMARK_PLATFORM_LIBS gdi32 user32 kernel32)
else()
  # Without Windows the back-ends build against our own Win32 subset. Its
  # <windows.h> is visible to src/windows/ and src/platform/ only, so that
  # nothing else in the library can come to depend on it, and to the
  # library's users (the tests), which drive the same GDI calls.
  file(GLOB QUILLMARK_PLATFORM_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/*.cpp)
  file(GLOB QUILLMARK_WINDOWS_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/windows/*.cpp)
  list(APPEND QUILLMARK_SOURCES ${QUILLMARK_PLATFORM_SOURCES})
  set_source_files_properties(${QUILLMARK_WINDOWS_SOURCES} ${QUILLMARK_PLATFORM_SOURCES}
    PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR}/src/platform)
  find_package(Freetype REQUIRED)
  find_package(Fontconfig REQUIRED)
  add_library(quillmark_win32 INTERFACE)
  target_include_directories(quillmark_win32 INTERFACE
    "$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:NAME>,quillmark_objects>>:${CMAKE_CURRENT_SOURCE_DIR}/src/platform>")
  target_link_libraries(quillmark_win32 INTERFACE Freetype::Freetype Fontconfig::Fontconfig)
  set(QUILLMARK_PLATFORM_LIBS quillmark_win32)
endif()

# The independent readers the tests hand our files to. CI installs them
# (scripts/packages/windows-backends.txt); a local build without them skips
# those tests and says so. Only the test support library sees the paths.
if(QUILLMARK_BUILD_TESTS AND NOT WIN32)
  find_program(QUILLMARK_IDENTIFY_PROGRAM identify)
  find_program(QUILLMARK_WMF2SVG_PROGRAM wmf2svg)
  find_program(QUILLMARK_WMF2GD_PROGRAM wmf2gd)
  find_program(QUILLMARK_CONVERT_PROGRAM convert)
  foreach(tool IDENTIFY WMF2SVG WMF2GD CONVERT)
    if(QUILLMARK_${tool}_PROGRAM)
      target_compile_definitions(quillmark_win32 INTERFACE
        "$<$<STREQUAL:$<TARGET_PROPERTY:NAME>,quillmark_test_support>:QUILLMARK_${tool}=\"${QUILLMARK_${tool}_PROGRAM}\">")
    endif()
  endforeach()
endif()

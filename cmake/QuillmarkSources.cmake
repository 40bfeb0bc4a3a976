# The library's sources: one folder per subsystem. A new symbology file in
# src/symbologies/ is picked up without touching this list.
file(GLOB QUILLMARK_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/api/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/engine/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/symbologies/*.cpp)
set(QUILLMARK_PLATFORM_LIBS)

# The library as a package: the shared library with its version and SONAME,
# the header, the program and its manual page, a pkg-config file and a
# CMake package that gives Quillmark::quillmark. Projects that add Quillmark
# as a subdirectory get the same name through an alias.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

add_library(Quillmark::quillmark ALIAS quillmark)
set_target_properties(quillmark PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES
    "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>;$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>"
  EXPORT_NAME quillmark)

if(NOT QUILLMARK_INSTALL)
  return()
endif()

install(TARGETS quillmark EXPORT QuillmarkTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/quillmark.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32)
  # The import library dlltool writes from the .def (see the root list).
  install(FILES $<TARGET_LINKER_FILE:quillmark> DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

if(TARGET quillmark_cli)
  install(TARGETS quillmark_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/quillmark.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(quillmark_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Quillmark)
install(EXPORT QuillmarkTargets NAMESPACE Quillmark:: DESTINATION ${quillmark_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuillmarkConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuillmarkConfig.cmake INSTALL_DESTINATION ${quillmark_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuillmarkConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuillmarkConfig.cmake
              ${PROJECT_BINARY_DIR}/QuillmarkConfigVersion.cmake
        DESTINATION ${quillmark_cmake_dir})

# The prefix as seen from the .pc file itself, so that the installed tree
# works wherever it is put (cmake --install --prefix, or moved later).
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR})
  set(QUILLMARK_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
else()
  file(RELATIVE_PATH quillmark_pc_up /base/${CMAKE_INSTALL_LIBDIR}/pkgconfig /base)
  string(REGEX REPLACE "/$" "" quillmark_pc_up "${quillmark_pc_up}")
  set(QUILLMARK_PC_PREFIX "\${pcfiledir}/${quillmark_pc_up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE ${CMAKE_INSTALL_${dir}})
    set(QUILLMARK_PC_${dir} ${CMAKE_INSTALL_${dir}})
  else()
    set(QUILLMARK_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillmark.pc.in ${PROJECT_BINARY_DIR}/quillmark.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quillmark.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

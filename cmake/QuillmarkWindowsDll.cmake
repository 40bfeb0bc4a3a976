# quillmark.dll, built with MinGW-w64 (cmake/toolchains/): every function of
# quillmark.h exported under its plain name, stdcall in the 32-bit DLL.
#
# Included, this file defines quillmark_windows_dll(). Run with cmake -P, it
# is that function's build-time step, which writes the .def the DLL is
# linked with: it reads the compiled objects' symbols, which exist only
# once the objects are built.

if(CMAKE_SCRIPT_MODE_FILE)
  # The build-time step, run with:
  #   NM           the cross toolchain's nm
  #   OBJECT_LIST  a file naming the library's object files, one a line
  #   SOURCE_DEF   cmake/quillmark.def
  #   OUTPUT_DEF   the .def to write
  #   DECORATED    ON for the 32-bit DLL (stdcall names: _Name@bytes)
  #   LIBRARY      the DLL's file name
  #
  # It writes the entries of SOURCE_DEF, decorated for the 32-bit DLL and
  # plain for the 64-bit one, once the objects are known to define every
  # one of them. An export that no object defines, or that is defined with
  # a different argument size than the .def gives, stops the build: the DLL
  # would export the wrong names, or a host would call with the wrong stack
  # layout.
  cmake_minimum_required(VERSION 3.25)

  file(STRINGS "${OBJECT_LIST}" objects)
  execute_process(COMMAND "${NM}" --defined-only --extern-only ${objects}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_result)
  if(NOT nm_result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on the library's objects")
  endif()
  string(REGEX MATCHALL "[ \t][Tt][ \t]+[^\r\n]+" text_symbols "${symbols}")
  set(defined)
  foreach(line IN LISTS text_symbols)
    string(REGEX REPLACE "^[ \t][Tt][ \t]+" "" name "${line}")
    list(APPEND defined "${name}")
  endforeach()

  file(STRINGS "${SOURCE_DEF}" entries REGEX "^[ \t]+Bar[A-Za-z0-9]*@[0-9]+")
  set(exports)
  foreach(entry IN LISTS entries)
    string(STRIP "${entry}" entry)
    string(REGEX REPLACE "@[0-9]+$" "" name "${entry}")
    if(DECORATED)
      set(symbol "_${entry}")
      set(other_sizes "${defined}")
      list(FILTER other_sizes INCLUDE REGEX "^_${name}@[0-9]+$")
      list(REMOVE_ITEM other_sizes "${symbol}")
      if(other_sizes)
        message(FATAL_ERROR "${other_sizes} does not match the export ${entry} of ${SOURCE_DEF}")
      endif()
    else()
      set(symbol "${name}")
    endif()
    if("${symbol}" IN_LIST defined)
      if(DECORATED)
        list(APPEND exports "${entry}")
      else()
        list(APPEND exports "${name}")
      endif()
    else()
      message(FATAL_ERROR "${name} is declared in quillmark.h but no object defines ${symbol}")
    endif()
  endforeach()

  list(JOIN exports "\n    " export_lines)
  file(WRITE "${OUTPUT_DEF}" "LIBRARY ${LIBRARY}\nEXPORTS\n    ${export_lines}\n")
  return()
endif()

# Makes the shared library target the DLL: the .def checked against the
# header (QUILLMARK_DECLARED_EXPORTS, set in the caller's scope, lists the
# header's functions in their order), linked with --kill-at, and an import
# library from dlltool -k on the same .def, since the one ld writes under
# --kill-at would leave C callers' references to _Name@bytes unresolved.
#   quillmark_windows_dll(<shared library> HEADER <header> DEF <.def>
#                         OBJECT_LIBRARIES <object library>...)
function(quillmark_windows_dll target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADER;DEF" "OBJECT_LIBRARIES")
  if(NOT MINGW)
    message(FATAL_ERROR "The Windows DLL is built with MinGW-w64 (cmake/toolchains/)")
  endif()

  # The declared interface and the .def must list the same functions.
  file(READ ${arg_HEADER} header)
  string(REGEX MATCHALL "QUILLMARK_API[^;(]*WINAPI[ \t]+Bar[A-Za-z0-9]*[ \t]*\\(" declared
         "${header}")
  list(TRANSFORM declared REPLACE ".*WINAPI[ \t]+(Bar[A-Za-z0-9]*).*" "\\1")
  file(STRINGS ${arg_DEF} def_entries REGEX "^[ \t]+Bar[A-Za-z0-9]*@[0-9]+")
  list(TRANSFORM def_entries REPLACE "^[ \t]+(Bar[A-Za-z0-9]*)@.*" "\\1")
  set(declared_sorted ${declared})
  set(def_sorted ${def_entries})
  list(SORT declared_sorted)
  list(SORT def_sorted)
  if(NOT declared_sorted STREQUAL def_sorted)
    message(FATAL_ERROR "${arg_DEF} (${def_sorted}) does not list the functions "
                        "declared in ${arg_HEADER} (${declared_sorted})")
  endif()
  set(QUILLMARK_DECLARED_EXPORTS ${declared} PARENT_SCOPE)

  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(decorated ON)
  else()
    set(decorated OFF)
  endif()
  find_program(QUILLMARK_DLLTOOL NAMES ${CMAKE_DLLTOOL} ${QUILLMARK_MINGW_TRIPLET}-dlltool REQUIRED)

  set(objects)
  foreach(library IN LISTS arg_OBJECT_LIBRARIES)
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
  endforeach()
  set(object_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_objects.txt)
  file(GENERATE OUTPUT ${object_list} CONTENT "$<JOIN:${objects},\n>\n")
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
  add_custom_command(
    OUTPUT ${def}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOBJECT_LIST=${object_list}
            -DSOURCE_DEF=${arg_DEF} -DOUTPUT_DEF=${def} -DDECORATED=${decorated}
            -DLIBRARY=${target}.dll
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${arg_OBJECT_LIBRARIES} ${objects} ${arg_DEF} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Listing the exports of ${target}.dll"
    VERBATIM)
  target_sources(${target} PRIVATE ${def})

  # Everything a host needs is in the DLL itself: the C++ runtime is linked
  # in, and only system DLLs (kernel32, user32, gdi32, msvcrt) are imported.
  target_link_options(${target} PRIVATE -static -Wl,--kill-at)
  set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "lib" OUTPUT_NAME ${target})
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${QUILLMARK_DLLTOOL} -k -d ${def} -D ${target}.dll -l $<TARGET_LINKER_FILE:${target}>
    COMMENT "Writing the import library of ${target}.dll"
    VERBATIM)
endfunction()

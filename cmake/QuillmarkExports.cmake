# Writes the .def file that quillmark.dll is linked with: the entries of
# cmake/quillmark.def, decorated for the 32-bit DLL and plain for the 64-bit
# one, once the library's objects are known to define every one of them.
#
# Run at build time (cmake -P) with:
#   NM           the cross toolchain's nm
#   OBJECT_LIST  a file naming the library's object files, one a line
#   SOURCE_DEF   cmake/quillmark.def
#   OUTPUT_DEF   the .def to write
#   DECORATED    ON for the 32-bit DLL (stdcall names: _Name@bytes)
#
# An export that no object defines, or that is defined with a different
# argument size than the .def gives, stops the build: the DLL would export
# the wrong names, or a host would call with the wrong stack layout.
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
file(WRITE "${OUTPUT_DEF}" "LIBRARY quillmark.dll\nEXPORTS\n    ${export_lines}\n")

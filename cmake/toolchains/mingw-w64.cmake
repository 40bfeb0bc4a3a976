# The part of the two MinGW-w64 toolchain files that they share; each sets
# CMAKE_SYSTEM_PROCESSOR and QUILLMARK_MINGW_TRIPLET before including it.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model: GoogleTest needs std::mutex, which the win32 model
# of GCC 12 lacks. Everything is linked statically, so the DLL imports no
# thread library.
set(CMAKE_C_COMPILER ${QUILLMARK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLMARK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLMARK_MINGW_TRIPLET}-windres)
set(CMAKE_DLLTOOL ${QUILLMARK_MINGW_TRIPLET}-dlltool)

# Headers and libraries come from the MinGW-w64 sysroot only, never from the
# build machine; programs (wine, dlltool) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLMARK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QUILLMARK_WINE wine)
if(QUILLMARK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLMARK_WINE})
endif()

# Whether the test suite can be built here. A build that did not ask for the
# tests explicitly (QUILLMARK_REQUIRE_TESTS) goes on without them when
# GoogleTest or the oracles are missing, so that a machine with only the
# library's own dependencies builds the library and the program; CI asks.
#
# Sets QUILLMARK_TESTS_MISSING to the packages not found (empty when all are).
set(QUILLMARK_TESTS_MISSING)
if(WIN32)
  if(NOT EXISTS /usr/src/googletest/googletest/CMakeLists.txt)
    list(APPEND QUILLMARK_TESTS_MISSING googletest)
  endif()
else()
  find_package(GTest QUIET)
  find_package(PkgConfig QUIET)
  if(NOT GTest_FOUND)
    list(APPEND QUILLMARK_TESTS_MISSING libgtest-dev)
  endif()
  if(PkgConfig_FOUND)
    pkg_check_modules(QUILLMARK_PROBE_ZXING QUIET zxing)
    pkg_check_modules(QUILLMARK_PROBE_ZBAR QUIET zbar)
  endif()
  if(NOT QUILLMARK_PROBE_ZXING_FOUND)
    list(APPEND QUILLMARK_TESTS_MISSING libzxing-dev)
  endif()
  if(NOT QUILLMARK_PROBE_ZBAR_FOUND)
    list(APPEND QUILLMARK_TESTS_MISSING libzbar-dev)
  endif()
  find_path(QUILLMARK_PROBE_ZINT_INCLUDE zint.h)
  if(NOT QUILLMARK_PROBE_ZINT_INCLUDE)
    list(APPEND QUILLMARK_TESTS_MISSING libzint-dev)
  endif()
endif()

if(QUILLMARK_TESTS_MISSING)
  list(JOIN QUILLMARK_TESTS_MISSING " " quillmark_missing_text)
  if(QUILLMARK_REQUIRE_TESTS)
    message(FATAL_ERROR "The tests need ${quillmark_missing_text}: install them with "
                        "./scripts/install-deps.sh")
  endif()
  message(WARNING "The tests are not built: ${quillmark_missing_text} not found. Install "
                  "them with ./scripts/install-deps.sh, or configure with "
                  "-DQUILLMARK_BUILD_TESTS=OFF to silence this.")
endif()

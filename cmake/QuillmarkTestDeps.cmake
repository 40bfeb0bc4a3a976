# Whether the test suite can be built here. The unit tests need GoogleTest
# alone; the oracle tests the decoders and zint as well. A build that did
# not ask for the tests explicitly (QUILLMARK_REQUIRE_TESTS) goes on without
# what it cannot build, so that a machine with only the library's own
# dependencies builds the library and the program, and one with GoogleTest
# runs the unit tests; CI asks for everything.
#
# Sets QUILLMARK_TESTS_MISSING to the packages the unit tests need and
# QUILLMARK_ORACLES_MISSING to those the oracle tests need, not found
# (empty when all are).
set(QUILLMARK_TESTS_MISSING)
set(QUILLMARK_ORACLES_MISSING)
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
    list(APPEND QUILLMARK_ORACLES_MISSING libzxing-dev)
  endif()
  if(NOT QUILLMARK_PROBE_ZBAR_FOUND)
    list(APPEND QUILLMARK_ORACLES_MISSING libzbar-dev)
  endif()
  find_path(QUILLMARK_PROBE_ZINT_INCLUDE zint.h)
  find_library(QUILLMARK_PROBE_ZINT_LIBRARY zint)
  if(NOT QUILLMARK_PROBE_ZINT_INCLUDE OR NOT QUILLMARK_PROBE_ZINT_LIBRARY)
    list(APPEND QUILLMARK_ORACLES_MISSING libzint-dev)
  endif()
endif()

if(QUILLMARK_ORACLES_MISSING AND NOT QUILLMARK_TESTS_MISSING)
  list(JOIN QUILLMARK_ORACLES_MISSING " " quillmark_missing_text)
  if(QUILLMARK_REQUIRE_TESTS)
    message(FATAL_ERROR "The oracle tests need ${quillmark_missing_text}: install them with "
                        "./scripts/install-deps.sh")
  endif()
  message(WARNING "Only the unit tests are built: ${quillmark_missing_text} not found. "
                  "Install them with ./scripts/install-deps.sh for the oracle tests.")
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

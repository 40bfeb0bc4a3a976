#!/usr/bin/env bash
# Every CTest test but the benchmarks' under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (a Debug build).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/test.d/suite.sh

scripts/install-deps.sh build core cli windows-backends
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite sanitize -DCMAKE_BUILD_TYPE=Debug -DQUILLMARK_SANITIZE=ON -DQUILLMARK_BUILD_BENCH=OFF

#!/usr/bin/env bash
# Installs what the tests need, then builds and runs the whole suite twice:
# a plain Release build with warnings as errors, and one under AddressSanitizer and
# UndefinedBehaviorSanitizer. Extra suites (for instance the Windows builds)
# live in scripts/test.d/ and run afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

scripts/install-deps.sh

run_suite() {
    local name=$1
    shift
    echo "== ${name}"
    cmake -S "${root}" -B "${root}/build-${name}" -DQUILLMARK_WERROR=ON -DQUILLMARK_REQUIRE_TESTS=ON "$@"
    cmake --build "${root}/build-${name}" -j "${jobs}"
    (cd "${root}/build-${name}" && ctest -j "${jobs}" --output-on-failure --timeout 600)
}

scripts/check-format.sh
run_suite plain -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite sanitize -DCMAKE_BUILD_TYPE=Debug -DQUILLMARK_SANITIZE=ON -DQUILLMARK_BUILD_BENCH=OFF

for extra in scripts/test.d/*.sh; do
    [ -e "${extra}" ] || continue
    echo "== ${extra}"
    bash "${extra}"
done

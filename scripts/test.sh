#!/usr/bin/env bash
# Runs the test suite in stages, each a script of scripts/test.d/ that
# installs what it needs (as root on Debian 12) and builds in a folder of
# its own:
#   plain     the format check, then a Release build with warnings as errors
#             and every CTest test
#   sanitize  the same tests under AddressSanitizer, UndefinedBehaviorSanitizer
#             and LeakSanitizer
#   fuzz      the fuzz targets under libFuzzer, a minute each
#   tsan      the threads test under ThreadSanitizer
#   windows   both Windows DLLs, cross-built, their tests under Wine
#   python    the Python package built as a wheel from its sdist, installed
#             into a fresh venv and its pytest suite run there
#   web       the WebAssembly build, the JavaScript package's tests in Node
#             and the preview page's in headless Chromium
#   fresh     the README's set-up command and the plain stage in a minimal
#             Debian 12 root made with debootstrap
#   scripts/test.sh [STAGE]...    (no stage: all of them, in this order)
set -euo pipefail
cd "$(dirname "$0")/.."
# The faces the library remembers between processes are no business of the
# tests' (a test that proves the memory gives it a folder of its own):
# nothing is written to the home of whoever runs them.
export QUILLMARK_FACE_CACHE=

all_stages=(plain sanitize fuzz tsan windows python web fresh)
stages=("$@")
[ "${#stages[@]}" -ne 0 ] || stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
    if [[ ! " ${all_stages[*]} " =~ " ${stage} " ]]; then
        echo "test.sh: no stage '${stage}'; the stages are: ${all_stages[*]}" >&2
        exit 64
    fi
done

summary=()
for stage in "${stages[@]}"; do
    echo "== stage ${stage}"
    start=${SECONDS}
    status=0
    bash "scripts/test.d/${stage}.sh" || status=$?
    took=$((SECONDS - start))
    if [ "${status}" -ne 0 ]; then
        echo "== stage ${stage}: FAILED (exit ${status}) after ${took} s" >&2
        printf '%s\n' "${summary[@]}"
        exit 1
    fi
    summary+=("== stage ${stage}: passed in ${took} s")
    echo "${summary[-1]}"
done
printf '%s\n' "${summary[@]}"

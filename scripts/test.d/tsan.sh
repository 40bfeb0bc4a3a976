#!/usr/bin/env bash
# The library and its threads tests under ThreadSanitizer (gcc): sixteen
# threads draw at once through their own surfaces, into their own files and
# onto the clipboard, and the Win32 subset's contexts, objects and faces are
# shared between threads. Any race the sanitizer sees ends the run and fails it.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

scripts/install-deps.sh build core
build="${root}/build-tsan"
flags="-fsanitize=thread -fno-omit-frame-pointer -g"

cmake -S "${root}" -B "${build}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMARK_WERROR=ON \
    -DQUILLMARK_BUILD_BENCH=OFF -DQUILLMARK_BUILD_EXAMPLES=OFF \
    -DCMAKE_C_FLAGS="${flags}" -DCMAKE_CXX_FLAGS="${flags}" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
cmake --build "${build}" -j "$(nproc)" --target quillmark_thread_tests \
    quillmark_platform_thread_tests
for tests in quillmark_thread_tests quillmark_platform_thread_tests; do
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:history_size=4" \
        "${build}/tests/threads/${tests}"
done

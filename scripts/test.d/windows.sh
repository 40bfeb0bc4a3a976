#!/usr/bin/env bash
# The Windows DLLs: cross-builds quillmark.dll for 32-bit and 64-bit Windows
# with MinGW-w64, warnings as errors, and runs their tests under Wine in a
# fresh prefix of its own inside the build tree. Run by scripts/test.sh after
# the Linux suites; installs what it needs first (as root on Debian 12:
# scripts/packages/windows-dll.txt).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
jobs=$(nproc)
build="${root}/build-windows"

scripts/install-deps.sh windows-dll

# Headless Wine: no X display (MessageBoxA then returns at once instead of
# waiting for a click), no debug channels, and a prefix nobody else uses.
unset DISPLAY
export WINEDEBUG=-all
# The prefix needs neither .NET nor the HTML engine; without these overrides
# wineboot would offer to download their installers.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${build}/wineprefix"
rm -rf "${WINEPREFIX}"
mkdir -p "${build}"
trap 'wineserver -k || true' EXIT
wineboot --init
# The faces a Windows host has and the pictures name, which draw in no other
# face: Wine knows Courier New, Arial and Times New Roman only as the
# metric-compatible Liberation faces (as fontconfig binds them on Linux), and
# OCR B by its family name with its trailing blank ("OCR B ").
for pair in 'Courier New=Liberation Mono' 'Arial=Liberation Sans' \
    'Times New Roman=Liberation Serif' 'OCR B=OCR B '; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /d "${pair#*=}" /f
done
wineserver -w

# The Linux build's drawings of the cross-check table, for the Windows
# builds to compare theirs with.
echo "== windows: Linux reference"
cmake -S "${root}" -B "${build}/linux" -DQUILLMARK_WERROR=ON -DQUILLMARK_BUILD_TESTS=OFF \
    -DQUILLMARK_BUILD_BENCH=OFF -DQUILLMARK_BUILD_EXAMPLES=OFF -DQUILLMARK_BUILD_REFERENCE=ON
cmake --build "${build}/linux" -j "${jobs}" --target quillmark_reference
rm -rf "${build}/linux-reference"
mkdir -p "${build}/linux-reference"
"${build}/linux/tests/windows/quillmark_reference" "${build}/linux-reference"

for arch in i686 x86_64; do
    echo "== windows ${arch}"
    dir="${build}/${arch}"
    cmake -S "${root}" -B "${dir}" -DQUILLMARK_WERROR=ON -DQUILLMARK_REQUIRE_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="${root}/cmake/toolchains/${arch}-w64-mingw32.cmake" \
        -DQUILLMARK_LINUX_REFERENCE="${build}/linux-reference"
    cmake --build "${dir}" -j "${jobs}"
    # Now and then Wine's own loader fails a test process under load: it dies
    # of a Unix segmentation fault as the process exits, after the test has
    # passed (a fault of ours would be a Windows exception, which ctest does
    # not report as SEGFAULT), or it cannot start the program at all
    # ("Application could not be started ... ShellExecuteEx failed"). When
    # that is all that failed, those tests are run once more; anything else
    # fails.
    log="${dir}/ctest.log"
    if ! (cd "${dir}" && ctest -j "${jobs}" --output-on-failure --timeout 300 2>&1 | tee "${log}";
          exit "${PIPESTATUS[0]}"); then
        failed=$(sed -n '/The following tests FAILED:/,$p' "${log}" | grep -E '^[[:space:]]+[0-9]+ - ' || true)
        [ -n "${failed}" ] || exit 1
        while read -r line; do
            case "${line}" in *'(SEGFAULT)') continue ;; esac
            name=$(sed -E 's/^[0-9]+ - (.*) \([^)]*\)$/\1/' <<<"${line}")
            # The output ctest printed for that test: from its result line to
            # the next test's.
            output=$(awk -v name="${name}" '
                /Test +#[0-9]+: / && index($0, ": " name " ") { keep = 1; next }
                keep && (/Test +#[0-9]+:/ || /Start +[0-9]+:/) { keep = 0 }
                keep { print }' "${log}")
            grep -q 'ShellExecuteEx failed' <<<"${output}" || exit 1
        done <<<"${failed}"
        echo "== windows ${arch}: Wine's loader crashed in these; running them once more"
        echo "${failed}"
        (cd "${dir}" && ctest --rerun-failed --output-on-failure --timeout 300)
    fi
done

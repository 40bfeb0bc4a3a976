#!/usr/bin/env bash
# The fuzz targets of tests/fuzz/ under libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), each for a bounded time. Every input
# that breaks one is minimized into build-fuzz/findings/ and fails the run:
# keep it under tests/fuzz/regressions/TARGET/ so that the test run replays
# it. The invariants named in tests/fuzz/known_faults.txt are tolerated.
#   QUILLMARK_FUZZ_SECONDS  time per target (60)
#   QUILLMARK_FUZZ_WORKERS  processes per target (2)
#   QUILLMARK_FUZZ_TARGETS  which targets (all)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

scripts/install-deps.sh build core fuzz
build="${root}/build-fuzz"
seconds=${QUILLMARK_FUZZ_SECONDS:-60}
workers=${QUILLMARK_FUZZ_WORKERS:-2}
targets=${QUILLMARK_FUZZ_TARGETS:-bar_to_bardc code_type isbn_ean file_export picture gs1 words datamatrix qrcode}

cmake -S "${root}" -B "${build}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMARK_WERROR=ON -DQUILLMARK_SANITIZE=ON \
    -DQUILLMARK_BUILD_FUZZ=ON -DQUILLMARK_BUILD_BENCH=OFF -DQUILLMARK_BUILD_EXAMPLES=OFF
cmake --build "${build}" -j "$(nproc)" --target quillmark_fuzz_seeds \
    $(for t in ${targets}; do echo "quillmark_fuzz_${t}"; done)

rm -rf "${build}/seeds"
"${build}/tests/fuzz/quillmark_fuzz_seeds" "${build}/seeds"
findings="${build}/findings"
mkdir -p "${findings}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
failed=()
for target in ${targets}; do
    echo "== fuzz ${target}: ${seconds} s, ${workers} workers"
    tolerate=$(awk -v t="${target}" '$1 == t { printf "%s%s", sep, $2; sep = "," }' \
        "${root}/tests/fuzz/known_faults.txt")
    [ -z "${tolerate}" ] || echo "   tolerating the known faults: ${tolerate}"
    program="${build}/tests/fuzz/quillmark_fuzz_${target}"
    corpus="${build}/corpus/${target}"
    regressions="${root}/tests/fuzz/regressions/${target}"
    mkdir -p "${corpus}"
    inputs=("${corpus}" "${build}/seeds/${target}")
    [ -d "${regressions}" ] && inputs+=("${regressions}")
    rm -f "${findings}/${target}-"*
    if ! QUILLMARK_FUZZ_TOLERATE="${tolerate}" "${program}" -fork="${workers}" \
        -max_total_time="${seconds}" -timeout=20 -rss_limit_mb=2048 -use_value_profile=1 \
        -print_final_stats=1 -artifact_prefix="${findings}/${target}-" \
        "${inputs[@]}" 2>&1 |
        awk '/^#[0-9]+: cov: /{last = $0; next} {print} END {if (last) print last}' |
        tail -n 40; then
        :
    fi
    for artifact in "${findings}/${target}-"*; do
        [ -e "${artifact}" ] || continue
        case "${artifact}" in *.min) continue ;; esac
        echo "== fuzz ${target}: ${artifact} breaks it; minimizing"
        # An invariant's input is minimized checking that invariant alone, so
        # that it still shows the same fault; a sanitizer's as it is.
        only=$(QUILLMARK_FUZZ_TOLERATE="${tolerate}" "${program}" "${artifact}" 2>&1 |
            sed -n 's/^invariant \([a-z-]*\) broken:.*/\1/p' | head -n 1 || true)
        QUILLMARK_FUZZ_TOLERATE="${tolerate}" QUILLMARK_FUZZ_ONLY="${only}" "${program}" \
            -minimize_crash=1 -runs=20000 -exact_artifact_path="${artifact}.min" "${artifact}" \
            >/dev/null 2>&1 || true
        [ -e "${artifact}.min" ] || cp "${artifact}" "${artifact}.min"
        QUILLMARK_FUZZ_TOLERATE="${tolerate}" QUILLMARK_FUZZ_ONLY="${only}" "${program}" \
            "${artifact}.min" 2>&1 | grep -E '^(invariant|SUMMARY)|runtime error' || true
        failed+=("${artifact}.min")
    done
done

if [ "${#failed[@]}" -ne 0 ]; then
    echo "== fuzz: inputs that break a target (keep them under tests/fuzz/regressions/):"
    printf '   %s\n' "${failed[@]}"
    exit 1
fi
echo "== fuzz: no target broken"

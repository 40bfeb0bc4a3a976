#!/usr/bin/env bash
# 10 000 EAN-13 SVG labels with their text: the quillmark program's batch
# in one thread beside zint's --batch, in the same run, the two taking
# turns (which goes first alternating) so that the machine's drift falls
# on both; optionally a second quillmark (another build) takes its turn too.
# Prints each command's runs, their median and best, and one file's size.
#   bench/svg_batch.sh [QUILLMARK] [RUNS] [OTHER_QUILLMARK]
set -euo pipefail
qm=$(realpath "${1:-build/cli/quillmark}")
runs=${2:-7}
other=${3:+$(realpath "$3")}
command -v zint >/dev/null || { echo "zint is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
cd "${work}"

# Twelve digits a line: both programs add the check digit.
seq 400638100000 400638109999 >labels.txt

names=(quillmark zint)
commands=("${qm} --check -t ean13 -i labels.txt -o out/%n.svg -j 1"
          "zint -b 13 --filetype=svg --batch -i labels.txt -o out/~~~~~.svg")
if [ -n "${other}" ]; then
    names+=(other)
    commands+=("${other} --check -t ean13 -i labels.txt -o out/%n.svg -j 1")
fi

declare -A times
for ((run = 0; run < runs + 1; run++)); do
    count=${#names[@]}
    for ((k = 0; k < count; k++)); do
        # Turns alternate: quillmark first in even runs, last in odd ones.
        i=$(( run % 2 == 0 ? k : count - 1 - k ))
        rm -rf out && mkdir out
        start=$(date +%s%N)
        ${commands[$i]} >/dev/null 2>&1
        took=$(( ($(date +%s%N) - start) / 1000000 ))
        [ "$(ls out | wc -l)" -eq 10000 ] || { echo "${names[$i]} did not write 10 000 files" >&2; exit 1; }
        size=$(stat -c %s "$(ls -d out/* | head -1)")
        # The first run warms the caches and is not counted.
        [ "${run}" -eq 0 ] && continue
        times[${names[$i]}]+="${took} "
        eval "size_${names[$i]}=${size}"
    done
done

printf '%-10s %-9s %-9s %-10s %s\n' command median_ms best_ms file_bytes runs_ms
for name in "${names[@]}"; do
    read -r -a list <<<"${times[${name}]}"
    sorted=($(printf '%s\n' "${list[@]}" | sort -n))
    size_var="size_${name}"
    printf '%-10s %-9s %-9s %-10s %s\n' "${name}" "${sorted[$(( ${#sorted[@]} / 2 ))]}" \
        "${sorted[0]}" "${!size_var}" "${times[${name}]}"
done

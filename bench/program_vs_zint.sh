#!/usr/bin/env bash
# The quillmark program against zint's own program, as whole processes:
# one EAN-13 PNG label with and without its text, and a batch of 10 000
# EAN-13 PNG labels in one thread and in four. hyperfine runs each command
# (scripts/packages/core.txt lists hyperfine and zint).
#   bench/program_vs_zint.sh [QUILLMARK] [RUNS]
set -euo pipefail
qm=$(realpath "${1:-build/cli/quillmark}")
runs=${2:-10}
for tool in hyperfine zint; do
    command -v "${tool}" >/dev/null || { echo "${tool} is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
cd "${work}"

# Twelve digits a line: both programs add the check digit.
seq 400638100000 400638109999 >labels.txt

echo "== one label as a process"
hyperfine -N --warmup 5 --runs $((runs * 20)) --export-markdown one.md \
    -n 'quillmark --text none' "${qm} --check -t ean13 --text none -o q.png 400638133393" \
    -n 'zint --notext' "zint -b 13 --scale 2 --notext -d 400638133393 -o z.png" \
    -n 'quillmark, text' "${qm} --check -t ean13 -o q.png 400638133393" \
    -n 'zint, text' "zint -b 13 --scale 2 -d 400638133393 -o z.png"
echo "== 10 000 labels"
hyperfine --warmup 1 --runs "${runs}" --export-markdown batch.md \
    --prepare 'rm -rf q z && mkdir q z' \
    -n 'quillmark -j 1' "${qm} --check -t ean13 -i labels.txt -o q/%n.png -j 1" \
    -n 'quillmark -j 4' "${qm} --check -t ean13 -i labels.txt -o q/%n.png -j 4" \
    -n 'zint --batch' "zint -b 13 --scale 2 --batch -i labels.txt -o z/~~~~~.png"
[ "$(ls q | wc -l)" -eq 10000 ] && [ "$(ls z | wc -l)" -eq 10000 ] ||
    { echo "a batch did not write 10 000 files" >&2; exit 1; }
cat one.md batch.md

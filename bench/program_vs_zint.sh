#!/usr/bin/env bash
# The quillmark program against zint's own program, as whole processes:
# one EAN-13 label as PNG, SVG and EPS with its text and as PNG without,
# each pair of commands in turn on one pinned core (process_pairs.py, 30
# pairs unless PAIRS says otherwise); then a batch of 10 000 EAN-13 PNG
# labels in one thread and in four, run by hyperfine (scripts/packages/
# core.txt lists hyperfine and zint). The faces the labels' texts are drawn
# in are remembered in a folder of the run's own, as in a user's cache.
#   bench/program_vs_zint.sh [QUILLMARK] [RUNS] [PAIRS] [CORE]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
qm=$(realpath "${1:-build/cli/quillmark}")
runs=${2:-10}
pairs=${3:-30}
core=${4:-2}
for tool in hyperfine zint taskset python3; do
    command -v "${tool}" >/dev/null || { echo "${tool} is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
cd "${work}"
export QUILLMARK_FACE_CACHE=${work}/faces

echo "== one label as a process, each pair in turn on core ${core}, ${pairs} pairs"
echo "| label | quillmark | zint | ratio of medians | median ratio | quillmark CPU | zint CPU |"
echo "|---|---:|---:|---:|---:|---:|---:|"
pair() {
    taskset -c "${core}" python3 "${here}/process_pairs.py" --pairs "${pairs}" "$@"
}
pair "EAN-13 PNG, no text" :: "${qm}" --check -t ean13 --text none -o q.png 400638133393 \
    :: zint -b 13 --scale 2 --notext -d 400638133393 -o z.png
pair "EAN-13 PNG with its text" :: "${qm}" --check -t ean13 -o q.png 400638133393 \
    :: zint -b 13 --scale 2 -d 400638133393 -o z.png
pair "EAN-13 SVG with its text" :: "${qm}" --check -t ean13 -o q.svg 400638133393 \
    :: zint -b 13 --scale 2 -d 400638133393 -o z.svg
pair "EAN-13 EPS with its text" :: "${qm}" --check -t ean13 -o q.eps 400638133393 \
    :: zint -b 13 --scale 2 -d 400638133393 -o z.eps
pair "EAN-13 PNG with its text, no face remembered" \
    :: env QUILLMARK_FACE_CACHE= "${qm}" --check -t ean13 -o q.png 400638133393 \
    :: env zint -b 13 --scale 2 -d 400638133393 -o z.png

# Twelve digits a line: both programs add the check digit.
seq 400638100000 400638109999 >labels.txt

echo "== 10 000 labels"
hyperfine --warmup 1 --runs "${runs}" --export-markdown batch.md \
    --prepare 'rm -rf q z && mkdir q z' \
    -n 'quillmark -j 1' "${qm} --check -t ean13 -i labels.txt -o q/%n.png -j 1" \
    -n 'quillmark -j 4' "${qm} --check -t ean13 -i labels.txt -o q/%n.png -j 4" \
    -n 'zint --batch' "zint -b 13 --scale 2 --batch -i labels.txt -o z/~~~~~.png"
# Each --prepare empties both folders, so the files are counted from a run
# of each afterwards.
rm -rf q z && mkdir q z
"${qm}" --check -t ean13 -i labels.txt -o q/%n.png -j 4
zint -b 13 --scale 2 --batch -i labels.txt -o z/~~~~~.png >/dev/null
[ "$(ls q | wc -l)" -eq 10000 ] && [ "$(ls z | wc -l)" -eq 10000 ] ||
    { echo "a batch did not write 10 000 files" >&2; exit 1; }
cat batch.md

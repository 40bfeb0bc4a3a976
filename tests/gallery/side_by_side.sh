#!/usr/bin/env bash
# The labels of side_by_side.txt drawn by quillmark and by zint's program at
# the same x-dimension and resolution (four pixels a module at 300 dpi:
# quillmark's 0.33 mm comes to four, zint's --scale 2 is four), each read
# back by the decoder named for it to the same reading, and measured: the
# module, the bars' height and the text's, in pixels, the long bars, their
# descent and the gap to the text in modules, printed as a table. Our row
# of it is held to GS1's figures: EAN-13's 6 long bars and UPC-A's 10, 5
# modules below the data bars, and every text at least a module off the
# bars (the digits at most two).
# bwip-js's labels are the web stage's (js/test/side_by_side.test.mjs).
#   side_by_side.sh QUILLMARK READ_PICTURE [DIRECTORY]
# With DIRECTORY the pictures are kept there (NAME-quillmark.png,
# NAME-zint.png).
set -uo pipefail
qm=$1
reader=$2
keep=${3:-}
command -v zint >/dev/null || { echo "SKIP: zint is not installed"; exit 77; }
table=$(dirname "$0")/side_by_side.txt
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
out=${keep:-${work}}
mkdir -p "${out}"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# read_picture's reading of one picture: "zbar NAME" or "zxing GS1".
reading() {
    local decoder=$1 name=$2 file=$3
    if [ "${decoder} ${name}" = "zxing GS1" ]; then
        "${reader}" zxing-gs1 "${file}"
    else
        "${reader}" "${decoder}" "${name}" "${file}"
    fi
}

measures=${work}/measures.txt
printf '%-8s %-10s %8s %7s %8s %12s %13s %9s %8s %6s\n' label tool picture module symbol bar-height \
    glyph-height long-bars descent gap >"${measures}"
# Modules of a count of pixels, to a tenth.
modules() { awk -v p="$1" -v m="$2" 'BEGIN { printf "%.1f", p / m }'; }
labels=0
while IFS=$'\t' read -r name text type zint_options _ _ decoder want _ _; do
    case "${name}" in '' | '#'*) continue ;; esac
    labels=$((labels + 1))
    "${qm}" --dpi 300 -t "${type}" -o "${out}/${name}-quillmark.png" "${text}" ||
        { fail "${name}: quillmark did not draw '${text}'"; continue; }
    # shellcheck disable=SC2086
    zint ${zint_options} --scale 2 -o "${out}/${name}-zint.png" -d "${text}" ||
        { fail "${name}: zint did not draw '${text}'"; continue; }
    for tool in quillmark zint; do
        file=${out}/${name}-${tool}.png
        if ! got=$(reading "${decoder% *}" "${decoder#* }" "${file}") ||
            ! measured=$("${reader}" measure "${file}"); then
            fail "${name}: read_picture failed on ${tool}'s picture"
            continue
        fi
        [ "${got}" = "${want}" ] || fail "${name}: ${tool}'s picture reads '${got}' (${decoder}), not '${want}'"
        read -r _ size _ module _ _ _ symbol _ bars _ _ _ glyphs _ <<<"${measured}"
        read -r _ _ _ _ _ _ _ _ _ _ _ longs _ descent _ gap _ <<<"$("${reader}" figures "${file}")"
        # The same x-dimension at the same resolution, or the comparison says nothing.
        [ "${module}" = 4 ] || fail "${name}: ${tool}'s module is ${module} pixels, not 4"
        # A composite's band is its add-on's: its long bars are no guards.
        case "${name}" in *+*) longs=- descent=- ;; *) descent=$(modules "${descent}" 4) ;; esac
        gap=$(modules "${gap}" 4)
        printf '%-8s %-10s %8s %7s %8s %12s %13s %9s %8s %6s\n' "${name}" "${tool}" "${size}" "${module}" \
            "${symbol}" "${bars}" "${glyphs}" "${longs}" "${descent}" "${gap}" >>"${measures}"
        [ "${tool}" = quillmark ] || continue
        # GS1's figures.
        case "${name}" in
            ean13) long=6 ;;
            upca) long=10 ;;
            *) long=- ;;
        esac
        if [ "${long}" != - ]; then
            [ "${longs}" = "${long}" ] || fail "${name}: ${longs} long bars, not GS1's ${long}"
            [ "${descent}" = 5.0 ] || fail "${name}: the guards descend ${descent} modules, not GS1's 5"
        fi
        awk -v g="${gap}" 'BEGIN { exit !(g >= 1) }' ||
            fail "${name}: the text ${gap} modules off the bars, less than a module"
        case "${name}" in
            ean13* | upca*) awk -v g="${gap}" 'BEGIN { exit !(g <= 2) }' ||
                fail "${name}: the digits ${gap} modules off the bars, more than 2" ;;
        esac
    done
done <"${table}"
[ "${labels}" -eq 5 ] || fail "side_by_side.txt has ${labels} labels, not 5"
# The gallery's table (scripts/gallery.sh writes it) shows quillmark's
# figures as drawn here: its long bars, guard descent and text gap.
table_md=$(dirname "$0")/../../docs/gallery/side-by-side/measures.md
while read -r name _ _ _ _ _ _ longs descent gap; do
    shown=$(awk -F' *\\| *' -v n="${name}" '$2 == n && $3 == "quillmark" { print $9, $10, $11 }' "${table_md}")
    [ "${shown}" = "${longs} ${descent} ${gap}" ] ||
        fail "${name}: measures.md shows quillmark's long bars, descent and gap as '${shown}', drawn '${longs} ${descent} ${gap}'"
done < <(awk '$2 == "quillmark"' "${measures}")
cat "${measures}"
echo "side by side: ${labels} labels by quillmark and zint, ${failures} failures"
[ "${failures}" -eq 0 ]

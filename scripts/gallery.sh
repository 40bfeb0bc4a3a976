#!/usr/bin/env bash
# Draws the pictures of docs/gallery.md into docs/gallery/: the gallery, by
# running its gallery block (marked <!-- readme-test: gallery -->) in a scratch
# directory against a build, and the side-by-side of quillmark, zint and
# bwip-js in docs/gallery/side-by-side/ with their measures (measures.md).
# Needs the build's program and its tests' picture reader, zint, and
# bwip-js from js/node_modules (cd js && npm ci). The pictures' text is drawn
# in the faces the tests see (the build's tests/fonts.conf), whatever else
# the machine has.
#   scripts/gallery.sh [BUILD_DIR]      (default the checkout's build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${root}/build}" && pwd)
qm=${build}/cli/quillmark
reader=${build}/tests/gallery/quillmark_read_picture
for file in "${qm}" "${reader}"; do
    [ -x "${file}" ] || { echo "gallery.sh: no ${file}: build with the tests" >&2; exit 1; }
done
command -v zint >/dev/null || { echo "gallery.sh: zint is not installed (scripts/packages/cli.txt)" >&2; exit 1; }
[ -d "${root}/js/node_modules/bwip-js" ] || { echo "gallery.sh: no bwip-js: cd js && npm ci" >&2; exit 1; }
[ ! -f "${build}/tests/fonts.conf" ] || export FONTCONFIG_FILE=${build}/tests/fonts.conf
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
mkdir -p "${work}/checkout"
ln -s "${build}" "${work}/checkout/build"
index=$(bash "${root}/tests/readme/extract.sh" "${root}/docs/gallery.md" "${work}/blocks")
block=$(awk '$3 == "gallery" { print $1 }' <<<"${index}")
[ "$(wc -w <<<"${block}")" -eq 1 ] || { echo "gallery.sh: docs/gallery.md needs one gallery block" >&2; exit 1; }
(cd "${work}/checkout" && bash -e -o pipefail "${work}/blocks/${block}")

# Drawn beside the checkout's docs/gallery/, which is replaced only once
# every picture is drawn and read back.
gallery=${work}/gallery
sides=${gallery}/side-by-side
mkdir -p "${sides}"
cp "${work}/checkout/gallery/"*.png "${gallery}/"
bash "${root}/tests/gallery/side_by_side.sh" "${qm}" "${reader}" "${sides}" >/dev/null
(cd "${root}/js" && node tools/side_by_side.mjs "${sides}")

{
    echo "# The side-by-side's measures"
    echo
    echo "Drawn by \`scripts/gallery.sh\` at four pixels a module (300 dpi), each tool"
    echo "with its own defaults otherwise, and measured in pixels by"
    echo "\`tests/gallery/read_picture.cpp\`: the module (the narrowest bar), the"
    echo "bars' height where every bar runs (an add-on's bars are the shorter), the"
    echo "text's median glyph height (glyphs half the tallest's or more), in pixels;"
    echo "the long bars (those reaching below the others), how far they descend and"
    echo "the gap from the bars to the text's ink, in modules (a composite's long"
    echo "bars are its main symbol's, beside its add-on's shorter band: not shown)."
    echo "GS1's figures: EAN-13 6 long bars and UPC-A 10, 5 modules below the data"
    echo "bars; the digits a module off them (\`tests/gallery/side_by_side.sh\`"
    echo "holds quillmark's rows to these)."
    echo
    echo "| label | tool | picture | module | symbol | bars' height | text height | long bars | guard descent | text gap |"
    echo "|---|---|---|---:|---:|---:|---:|---:|---:|---:|"
    while IFS=$'\t' read -r name _ _ _ _ _ decoder want _; do
        case "${name}" in '' | '#'*) continue ;; esac
        for tool in quillmark zint bwip-js; do
            file=${sides}/${name}-${tool}.png
            # Every tool's picture reads as the same data (ZXing's GS1
            # reading too, which the web stage's test of bwip-js has not).
            if [ "${decoder}" = "zxing GS1" ]; then
                got=$("${reader}" zxing-gs1 "${file}")
            else
                got=$("${reader}" "${decoder% *}" "${decoder#* }" "${file}")
            fi
            [ "${got}" = "${want}" ] || { echo "gallery.sh: ${file} reads '${got}', not '${want}'" >&2; exit 1; }
            read -r _ size _ module _ _ _ symbol _ bars _ _ _ glyphs _ <<<"$("${reader}" measure "${file}")"
            read -r _ _ _ _ _ _ _ _ _ _ _ longs _ descent _ gap _ <<<"$("${reader}" figures "${file}")"
            descent=$(awk -v p="${descent}" -v m="${module}" 'BEGIN { printf "%.1f", p / m }')
            gap=$(awk -v p="${gap}" -v m="${module}" 'BEGIN { printf "%.1f", p / m }')
            case "${name}" in *+*) longs=- descent=- ;; esac
            echo "| ${name} | ${tool} | ${size} | ${module} | ${symbol} | ${bars} | ${glyphs} | ${longs} | ${descent} | ${gap} |"
        done
    done <"${root}/tests/gallery/side_by_side.txt"
} >"${sides}/measures.md"
cat "${sides}/measures.md"
rm -rf "${root}/docs/gallery"
cp -R "${gallery}" "${root}/docs/gallery"
echo "gallery.sh: $(find "${gallery}" -name '*.png' | wc -l) pictures, $(cat "${gallery}"/*.png "${sides}"/*.png | wc -c) bytes in docs/gallery/"

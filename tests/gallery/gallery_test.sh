#!/usr/bin/env bash
# The gallery (docs/gallery.md), drawn as a newcomer would: its block (the one marked
# <!-- readme-test: gallery -->) run from a scratch directory that stands for
# the checkout, against this build. It must draw one picture for every
# symbology `quillmark --list` gives and nothing else, each shown by the
# table under the block, and each must be read back as its text by a
# decoder told that one symbology (zbar, or ZXing for the readings zbar
# does not give: full-ASCII Code 39, GS1); the codes neither reads are
# compared bar by bar with zint's --dump of the same data (narrow and wide
# for the two-width codes, the bars' heights for the postal ones).
#   gallery_test.sh BUILD_DIR SOURCE_DIR READ_PICTURE
set -uo pipefail
build=$1
source_dir=$2
reader=$3
command -v zint >/dev/null || { echo "SKIP: zint is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
checkout=${work}/checkout
mkdir -p "${checkout}"
for entry in "${source_dir}"/*; do
    # A gallery drawn in the checkout itself is not the one under test.
    case "$(basename "${entry}")" in build | build-* | gallery) continue ;; esac
    ln -s "${entry}" "${checkout}/"
done
ln -s "${build}" "${checkout}/build"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

index=$(bash "${source_dir}/tests/readme/extract.sh" "${source_dir}/docs/gallery.md" "${work}/blocks") || exit 1
blocks=$(awk '$3 == "gallery" { print $1 }' <<<"${index}")
[ "$(wc -w <<<"${blocks}")" -eq 1 ] || { echo "FAIL: docs/gallery.md has $(wc -w <<<"${blocks}") gallery blocks, not 1"; exit 1; }
if ! (cd "${checkout}" && bash -e -o pipefail "${work}/blocks/${blocks}") </dev/null >"${work}/block.log" 2>&1; then
    fail "the gallery block did not run:"
    sed 's/^/    > /' "${work}/block.log"
fi
pictures=${checkout}/gallery

# ALIAS READER ARGUMENT EXPECTED: what each symbology's picture must give.
# READER zbar or zxing with the decoder's name of the symbology, and the
# reading it reports; zint with the zint symbology and options of the same
# data, elements or states the comparison. Each reading is worked from the
# text: zbar prints UPC-E as its own eight digits, an ISBN as its EAN-13, an
# EAN/UPC with its add-on as one composite, PZN with its leading hyphen, GS1
# with its symbology identifier.
expected() {
    cat <<'EOF'
ean13           zbar  EAN-13     EAN-13 4006381333931
ean8            zbar  EAN-8      EAN-8 96385074
upca            zbar  UPC-A      UPC-A 036000291452
upce            zbar  UPC-E      UPC-E 01234565
isbn            zbar  ISBN-13    ISBN-13 9783866801929
ean13+5         zbar  COMPOSITE  COMPOSITE 400638133393154495
ean13+2         zbar  COMPOSITE  COMPOSITE 400638133393112
upca+5          zbar  COMPOSITE  COMPOSITE 03600029145254495
upca+2          zbar  COMPOSITE  COMPOSITE 03600029145212
ean8+5          zbar  COMPOSITE  COMPOSITE 9638507454495
ean8+2          zbar  COMPOSITE  COMPOSITE 9638507412
upce+5          zbar  COMPOSITE  COMPOSITE 0123456554495
upce+2          zbar  COMPOSITE  COMPOSITE 0123456512
isbn+5          zbar  COMPOSITE  COMPOSITE 978386680192954495
ean5            zbar  EAN-5      EAN-5 54495
ean2            zbar  EAN-2      EAN-2 12
itf             zbar  I2/5       I2/5 12345670
2of5-industrial zint  elements   -b 7 -d 1234567
2of5-matrix     zint  elements   -b 2 -d 1234567
leitcode        zbar  I2/5       I2/5 21348075016401
identcode       zbar  I2/5       I2/5 563102430313
code39          zbar  CODE-39    CODE-39 CODE-39
code39-ext      zxing Code39+    Code39 Code 39 ext
pzn             zbar  CODE-39    CODE-39 -1234562
code93          zbar  CODE-93    CODE-93 CODE 93
code93-ext      zbar  CODE-93    CODE-93 Code 93 ext
code128         zbar  CODE-128   CODE-128 Hello, world
gs1-128         zxing GS1        GS1 ]C10101234567890128
codabar         zbar  Codabar    Codabar A40156B
code11          zint  elements   -b 1 --vers 2 -d 123-45
msi             zint  elements   -b 47 -d 1234567
telepen         zint  elements   -b 32 -d Telepen
postnet         zint  states     -b 40 -d 12345
rm4scc          zint  states     -b 70 -d SN34RD1A
EOF
}

# zint's --dump of a symbol as rows of 0 and 1.
zint_rows() {
    zint --dump "$@" | tr -d ' ' | awk '
        BEGIN { for (i = 0; i < 16; i++) { h = sprintf("%X", i); b = ""; for (k = 3; k >= 0; k--) b = b (int(i / 2 ^ k) % 2); bits[h] = b } }
        { s = ""; for (i = 1; i <= length($0); i++) s = s bits[substr($0, i, 1)]; print s }'
}
# A one-row symbol's bars and spaces, first bar to last, as n and w (wider
# than one and a half of the narrowest): what read_picture elements gives.
zint_elements() {
    zint_rows "$@" | sed -E 's/^0+//; s/0+$//' | awk '
        { n = 0; for (i = 1; i <= length($0); i++) { if (i > 1 && substr($0, i, 1) != substr($0, i - 1, 1)) n++; run[n]++ }
          narrow = run[0]; for (i = 0; i <= n; i++) if (run[i] < narrow) narrow = run[i]
          for (i = 0; i <= n; i++) printf "%s", (run[i] * 2 > narrow * 3 ? "w" : "n"); print "" }'
}
# A postal symbol's bars, a bar every other module: F, A, D, T as
# read_picture states gives them. Postnet has two rows (the tall bars, then
# every bar), the four-state codes three (ascenders, trackers, descenders).
zint_states() {
    zint_rows "$@" | awk '
        { row[NR] = $0 }
        END { all = row[2]
              for (i = 1; i <= length(all); i += 2) {
                  if (substr(all, i, 1) != "1") break
                  if (NR == 2) { printf "%s", (substr(row[1], i, 1) == "1" ? "F" : "D"); continue }
                  a = substr(row[1], i, 1); d = substr(row[3], i, 1)
                  printf "%s", (a == "1" ? (d == "1" ? "F" : "A") : (d == "1" ? "D" : "T")) }
              print "" }'
}

# What read_picture makes of a picture, as a row of expected() says.
read_back() {
    local how=$1 argument=$2 picture=$3
    case "${how}" in
        zbar) "${reader}" zbar "${argument}" "${picture}" ;;
        zxing)
            if [ "${argument}" = GS1 ]; then
                "${reader}" zxing-gs1 "${picture}"
            else
                "${reader}" zxing "${argument}" "${picture}"
            fi
            ;;
        zint) "${reader}" "${argument}" "${picture}" ;;
    esac
}

listed=$("${build}/cli/quillmark" --list | awk 'NR > 1 { print $1 }')
[ "$(wc -l <<<"${listed}")" -ge 34 ] || fail "quillmark --list gives $(wc -l <<<"${listed}") symbologies"
checked=0
for alias in ${listed}; do
    row=$(expected | awk -v a="${alias}" '$1 == a')
    if [ -z "${row}" ]; then
        fail "${alias}: no reading expected of its gallery picture (a row of expected() in $0)"
        continue
    fi
    read -r _ reader_name argument want <<<"${row}"
    grep -qF -- "(gallery/${alias}.png)" "${source_dir}/docs/gallery.md" ||
        fail "${alias}: the gallery's table (docs/gallery.md) shows no gallery/${alias}.png"
    picture=${pictures}/${alias}.png
    if [ ! -f "${picture}" ]; then
        fail "${alias}: the gallery block drew no gallery/${alias}.png"
        continue
    fi
    if ! got=$(read_back "${reader_name}" "${argument}" "${picture}"); then
        fail "${alias}: read_picture failed on gallery/${alias}.png"
        continue
    fi
    # shellcheck disable=SC2086
    [ "${reader_name}" != zint ] || want=$(zint_${argument} ${want})
    if [ "${got}" = "${want}" ]; then
        checked=$((checked + 1))
    else
        fail "${alias}: gallery/${alias}.png reads '${got}' (${reader_name} ${argument}), not '${want}'"
    fi
done
for picture in "${pictures}"/*; do
    [ -e "${picture}" ] || continue
    name=$(basename "${picture}" .png)
    grep -qxF -- "${name}" <<<"${listed}" || fail "gallery/$(basename "${picture}"): no symbology of quillmark --list"
done
echo "gallery: ${checked} of $(wc -l <<<"${listed}") pictures read back, ${failures} failures"
[ "${failures}" -eq 0 ]

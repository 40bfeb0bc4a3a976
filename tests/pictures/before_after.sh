#!/usr/bin/env bash
# Draws a table of pictures with two builds of the program and renders each
# SVG, EPS and PDF with the real readers (librsvg's rsvg-convert,
# Ghostscript, poppler's pdftoppm), then counts the pixels that differ:
# a change to how a writer spells a picture must leave what it draws alone.
#   tests/pictures/before_after.sh OLD_QUILLMARK NEW_QUILLMARK [DPI]
# Prints one line a picture and reader: the differing pixels and the
# largest difference of a channel (0 to 255). Exits 1 when an EPS or PDF
# differs at all (Ghostscript in grey without anti-aliasing, in colour
# with it; poppler), or an SVG anti-aliased by more than 64 or without
# anti-aliasing (svg1: shape-rendering crispEdges) by more than a pixel or
# two. An SVG glyph is a path of its own: where two glyphs share a pixel,
# covering parts a and b of it, it is a + b - ab rather than the a + b of
# one path (ab at most a quarter, and without anti-aliasing a pixel whose
# centre lies on the edge two glyphs share), and a glyph of horizontal and
# vertical edges alone is filled by cairo's exact rasteriser for such paths
# rather than its scan converter (at most 17). SvgGlyphs.LibrsvgDraws...
# holds each difference to where it may be.
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
dpi=${3:-300}
for tool in rsvg-convert gs pdftoppm compare; do
    command -v "${tool}" >/dev/null || { echo "${tool} is not installed" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

# name|arguments (the text last); the formats each case is drawn in.
cases=()
while read -r alias _ _ example; do
    cases+=("${alias}|-t ${alias} ${example}")
done < <("${new}" --list | awk 'NR > 1 { print $1, $2, "-", $NF }')
# The examples with blanks in them, whole.
cases+=("code128-blanks|-t code128 Hello, world"
        "code39-ext-blanks|-t code39-ext Code 39 ext"
        "code93-blanks|-t code93 CODE 93")
for r in 90 180 270; do
    cases+=("ean13+5-r${r}|--rotate ${r} 4006381333931+54495"
            "gs1-128-r${r}|--rotate ${r} -t gs1-128 (01)01234567890128(10)ABC123"
            "code39-r${r}|--rotate ${r} -t code39 CODE-39")
done
cases+=("ean13-above|--text above 4006381333931"
        "code128-above|--text above -t code128 Quillmark"
        "code128-below|--text below -t code128 Quillmark"
        "ean13+2-addon-below|--addon-text below 4006381333931+12"
        "upca+5-marks|--quiet-marks 036000291452+54495"
        "ean8-marks|--quiet-marks 96385074"
        "code39-spread|--spread-text -t code39 CODE-39"
        "gs1-128-line|-t gs1-128 (01)09501101530003(17)250101(10)ABC123"
        "ean13-cmyk|--color cmyk(100,60,0,20) --background cmyk(0,0,10,0) 4006381333931"
        "ean13-rgb|--color #0d47a1 --background #fffde7 4006381333931"
        "ean13-translucent|--color #00000080 --background none 4006381333931"
        "ean13-dpi|--dpi ${dpi} 4006381333931"
        "code128-dpi-r90|--dpi ${dpi} --rotate 90 -t code128 Quillmark"
        "ean13-dpi600-r270|--dpi 600 --rotate 270 4006381333931+54495"
        "ean13-xdim|--xdim 0.264mm 4006381333931"
        "code128-sans|--font Liberation Sans -t code128 Quillmark"
        "code128-serif-r180|--font Liberation Serif --rotate 180 -t code128 Hg8 ABC"
        "code128-font-height|--font-height 4mm -t code128 Quillmark"
        "code39-narrow|--narrow 2 --wide 5 -t code39 CODE-39")

render() {  # FILE OUT
    case "$1" in
        *.svg) rsvg-convert --dpi-x "${dpi}" --dpi-y "${dpi}" "$1" -o "$2" ;;
        *.svg1) sed 's/<svg /<svg shape-rendering="crispEdges" /' "${1%1}" >"$1.svg"
                rsvg-convert --dpi-x "${dpi}" --dpi-y "${dpi}" "$1.svg" -o "$2" ;;
        *.eps) gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r"${dpi}" \
                   -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -sOutputFile="$2" "$1" ;;
        *.eps1) gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r"${dpi}" \
                    -sOutputFile="$2" "${1%1}" ;;
        *.pdf) pdftoppm -r "${dpi}" -png -singlefile "$1" "${2%.png}" ;;
    esac
}

status=0
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    args=${entry#*|}
    # The text is the last word but for the cases whose examples hold blanks.
    read -r -a words <<<"${args}"
    case "${name}" in
        code128-blanks) words=(-t code128 "Hello, world") ;;
        code39-ext-blanks) words=(-t code39-ext "Code 39 ext") ;;
        code93-blanks) words=(-t code93 "CODE 93") ;;
        code128-sans) words=(--font "Liberation Sans" -t code128 Quillmark) ;;
        code128-serif-r180) words=(--font "Liberation Serif" --rotate 180 -t code128 "Hg8 ABC") ;;
    esac
    for format in svg eps pdf; do
        for build in old new; do
            program=${old}
            [ "${build}" = new ] && program=${new}
            if ! "${program}" -o "${work}/${build}.${format}" "${words[@]}" 2>"${work}/err"; then
                echo "${name} ${format}: ${build} refused: $(cat "${work}/err")"
                continue 2
            fi
        done
        readers=("${format}")
        [ "${format}" = eps ] && readers=(eps eps1)
        [ "${format}" = svg ] && readers=(svg svg1)
        for reader in "${readers[@]}"; do
            render "${work}/old.${reader}" "${work}/old.png"
            render "${work}/new.${reader}" "${work}/new.png"
            differing=$(compare -metric AE "${work}/old.png" "${work}/new.png" null: 2>&1 || true)
            peak=0
            if [ "${differing}" != 0 ]; then
                peak=$(compare -metric PAE "${work}/old.png" "${work}/new.png" null: 2>&1 |
                       sed -E 's/.*\((.*)\).*/\1/' | awk '{ printf "%d", $1 * 255 + 0.5 }' || true)
                case "${reader}" in
                    svg) [ "${peak}" -le 64 ] || status=1 ;;
                    svg1) [ "${differing}" -le 2 ] || status=1 ;;
                    *) status=1 ;;
                esac
            fi
            printf '%-22s %-5s %6s bytes old %6s new: %s pixels differ, peak %s\n' "${name}" \
                "${reader}" "$(stat -c %s "${work}/old.${format}")" \
                "$(stat -c %s "${work}/new.${format}")" "${differing}" "${peak}"
        done
    done
done
exit "${status}"

#!/usr/bin/env bash
# The symbols of gs1_figures.txt drawn with every default by the program
# (PNG at 300 and 600 dpi, BMP, SVG, EPS and PDF), by Python (the same) and by
# JavaScript (SVG), the vector pictures drawn at 600 dpi by librsvg,
# Ghostscript and poppler, each read back by zbar or ZXing and measured
# from its pixels (read_picture figures) against GS1's figures: the quiet
# zones and the long bars in modules, the guards' descent of 5 modules,
# the bars' and the digits' heights in mm, the outer digits' width and the
# gap to the text. Python's and JavaScript's rows run when their package
# is given, and are said to be skipped otherwise:
#   gs1_figures.sh QUILLMARK READ_PICTURE
#   QUILLMARK_PYTHON=PYTHON (an interpreter that imports quillmark)
#   QUILLMARK_JS=DIR/index.js (the package, built)
set -uo pipefail
qm=$1
reader=$2
table=$(dirname "$0")/gs1_figures.txt
for tool in rsvg-convert gs pdftoppm convert; do
    command -v "${tool}" >/dev/null || { echo "SKIP: ${tool} is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
failures=0
checked=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The picture FILE as a PNG at its resolution: a PNG as it is, a BMP's
# pixels by ImageMagick, the vector formats drawn at 600 dpi.
raster() {
    local file=$1 out=$1.png
    case "${file}" in
        *.png) echo "${file}"; return ;;
        *.bmp) convert "${file}" -type grayscale "${out}" ;;
        *.svg) rsvg-convert --dpi-x 600 --dpi-y 600 -b white "${file}" -o "${out}" ;;
        *.eps) gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r600 -dEPSCrop \
            "-sOutputFile=${out}" "${file}" ;;
        *.pdf) pdftoppm -r 600 -gray -png -singlefile "${file}" "${out%.png}" ;;
    esac || return 1
    echo "${out}"
}

# The reading of a symbol: zbar's for EAN/UPC, ZXing's for ITF and GS1-128.
reading() {
    case "$1" in
        ean13) "${reader}" zbar EAN-13 "$2" ;;
        upca) "${reader}" zbar UPC-A "$2" ;;
        ean8) "${reader}" zbar EAN-8 "$2" ;;
        upce) "${reader}" zbar UPC-E "$2" ;;
        itf14) "${reader}" zxing ITF "$2" ;;
        gs1-128) "${reader}" zxing-gs1 "$2" ;;
    esac
}

# Whether a is within b +- t (numbers with decimals).
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { exit !(a >= b - t && a <= b + t) }'; }
within() { awk -v a="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(a >= lo && a <= hi) }'; }

# One picture against its row's figures: FRONT FORMAT DPI FILE and the row.
check() {
    local front=$1 format=$2 dpi=$3 file=$4 name=$5 text=$6 xdim=$7 ql=$8 qr=$9
    local long=${10} bars=${11} digits=${12} outer=${13}
    local what="${front} ${name} ${format}${dpi:+ at ${dpi} dpi}"
    local png
    png=$(raster "${file}") || { fail "${what}: not drawn back"; return; }
    checked=$((checked + 1))
    local got
    got=$(reading "${name}" "${png}")
    case "${name}" in
        gs1-128) [ "${got}" = "GS1 ]C101095011015300031726123110ABC123" ] ;;
        itf14) [ "${got}" = "ITF ${text}" ] ;;
        upca) [ "${got}" = "UPC-A ${text}" ] ;;
        *) [ "${got#* }" = "${text}" ] ;;
    esac || fail "${what}: reads '${got}'"
    local m
    m=$("${reader}" figures "${png}") || { fail "${what}: no bars measured"; return; }
    read -r _ _ _ module _ qleft _ qright _ height _ longs _ descent _ gap _ digit _ oheight _ owidth \
        _ tallest <<<"${m}"
    # The module in pixels: a PNG's on its grid (0.33 mm is 4 pixels at
    # 300 dpi), a vector picture's exact; a pixel of slack for every edge
    # found (two where a renderer's smoothing meets the threshold).
    local x slack=1.01
    local r=${dpi:-600}
    if [ "${format}" = png ] || [ "${format}" = bmp ]; then
        x=$(awk -v m="${xdim}" -v r="${r}" 'BEGIN { printf "%d", m * r / 25.4 + 0.5 }')
        [ "${module}" = "${x}" ] || fail "${what}: module ${module} pixels, not ${x}"
    else
        x=$(awk -v m="${xdim}" -v r="${r}" 'BEGIN { printf "%.3f", m * r / 25.4 }')
        slack=2.01
    fi
    local mm
    mm=$(awk -v r="${r}" 'BEGIN { printf "%.4f", 25.4 / r }')
    near "${qleft}" "$(awk -v q="${ql}" -v x="${x}" 'BEGIN { print q * x }')" "${slack}" ||
        fail "${what}: quiet zone before ${qleft} pixels, not ${ql} modules of ${x}"
    near "${qright}" "$(awk -v q="${qr}" -v x="${x}" 'BEGIN { print q * x }')" "${slack}" ||
        fail "${what}: quiet zone after ${qright} pixels, not ${qr} modules of ${x}"
    near "$(awk -v h="${height}" -v mm="${mm}" 'BEGIN { print h * mm }')" \
        "$(awk -v b="${bars}" -v m="${xdim}" -v n="${name}" \
            'BEGIN { print (n == "itf14" || n == "gs1-128") ? b : b * m / 0.33 }')" \
        "$(awk -v mm="${mm}" -v s="${slack}" 'BEGIN { print s * mm }')" ||
        fail "${what}: bars ${height} pixels high, not GS1's ${bars} mm at ${xdim} mm"
    if [ "${long}" != - ]; then
        [ "${longs}" = "${long}" ] || fail "${what}: ${longs} long bars, not ${long}"
        near "${descent}" "$(awk -v x="${x}" 'BEGIN { print 5 * x }')" "${slack}" ||
            fail "${what}: the guards descend ${descent} pixels, not 5 modules of ${x}"
    fi
    # The digits' ink a module off the bars, to a pixel; another line's
    # ink at least a module off, and at most the part of its em its face
    # keeps above its glyphs more (a third of the tallest glyph).
    local most
    most=$(awk -v x="${x}" -v s="${slack}" -v d="${digits}" -v t="${tallest}" \
        'BEGIN { print d == "-" ? x + t / 3 + s : x + s }')
    within "${gap}" "$(awk -v x="${x}" -v s="${slack}" 'BEGIN { print x - s }')" "${most}" ||
        fail "${what}: the text ${gap} pixels off the bars, not 1 module of ${x} (at most ${most})"
    if [ "${digits}" != - ]; then
        near "$(awk -v h="${digit}" -v mm="${mm}" 'BEGIN { print h * mm }')" \
            "$(awk -v d="${digits}" -v m="${xdim}" 'BEGIN { print d * m / 0.33 }')" \
            "$(awk -v mm="${mm}" -v s="${slack}" 'BEGIN { print s * mm }')" ||
            fail "${what}: digits ${digit} pixels high, not GS1's ${digits} mm at ${xdim} mm"
    fi
    # The text as large in every format as in the PNG at the same 600 dpi
    # (the vector formats' outlines once stopped at an em of 4.096 mm).
    if [ "${format}" = png ] && [ "${r}" = 600 ]; then
        png_tallest=${tallest}
    elif [ "${format}" != png ] && [ "${format}" != bmp ] && [ -n "${png_tallest:-}" ]; then
        near "${tallest}" "${png_tallest}" 3 ||
            fail "${what}: its tallest glyph ${tallest} pixels, the PNG's ${png_tallest}"
    fi
    if [ "${outer}" = yes ]; then
        { [ "${oheight}" -gt 0 ] && [ "${oheight}" -lt "${digit}" ] &&
            within "${owidth}" 1 "$(awk -v x="${x}" -v s="${slack}" 'BEGIN { print 4 * x + s }')"; } ||
            fail "${what}: outer digits ${owidth} wide and ${oheight} high, not smaller than ${digit} and at most 4 modules of ${x}"
    fi
}

python=${QUILLMARK_PYTHON:-}
js=${QUILLMARK_JS:-}
[ -n "${python}" ] || echo "SKIP python rows: QUILLMARK_PYTHON is not set"
[ -n "${js}" ] || echo "SKIP javascript rows: QUILLMARK_JS is not set"
rows=0
while IFS=$'\t' read -r name type text xdim ql qr long bars digits outer; do
    case "${name}" in '' | '#'*) continue ;; esac
    rows=$((rows + 1))
    png_tallest=
    row=("${name}" "${text}" "${xdim}" "${ql}" "${qr}" "${long}" "${bars}" "${digits}" "${outer}")
    for pic in png:300 png:600 bmp:300 svg: eps: pdf:; do
        format=${pic%:*} dpi=${pic#*:}
        file=${work}/${name}-program${dpi}.${format}
        if "${qm}" -t "${type}" ${dpi:+--dpi "${dpi}"} -o "${file}" "${text}" 2>"${work}/err"; then
            check program "${format}" "${dpi}" "${file}" "${row[@]}"
        else
            fail "program ${name} ${format}: $(cat "${work}/err")"
        fi
        # Python has no ITF-14 of its own: its interleaved 2 of 5 is the
        # program's -t itf.
        if [ -n "${python}" ] && [ "${name}" != itf14 ]; then
            file=${work}/${name}-python${dpi}.${format}
            if "${python}" -c 'import sys, quillmark
text, symbology, form, dpi, out = sys.argv[1:]
data = quillmark.render(text, symbology, format=form, **({"dpi": int(dpi)} if dpi else {}))
open(out, "wb").write(data)' "${text}" "${type}" "${format}" "${dpi}" "${file}" 2>"${work}/err"; then
                check python "${format}" "${dpi}" "${file}" "${row[@]}"
            else
                fail "python ${name} ${format}: $(cat "${work}/err")"
            fi
        fi
    done
    if [ -n "${js}" ] && [ "${name}" != itf14 ]; then
        file=${work}/${name}-javascript.svg
        if node --input-type=module -e "
const { render } = await import(process.argv[1]);
const { writeFileSync } = await import('node:fs');
writeFileSync(process.argv[4], render(process.argv[2], { symbology: process.argv[3] }));" \
            "${js}" "${text}" "${type}" "${file}" 2>"${work}/err"; then
            check javascript svg '' "${file}" "${row[@]}"
        else
            fail "javascript ${name} svg: $(cat "${work}/err")"
        fi
    fi
done <"${table}"
[ "${rows}" -eq 6 ] || fail "gs1_figures.txt has ${rows} rows, not 6"
echo "GS1 figures: ${checked} pictures of ${rows} symbols measured, ${failures} failures"
[ "${failures}" -eq 0 ] && [ "${checked}" -gt 0 ]

#!/usr/bin/env bash
# The quillmark program from the outside: command lines with their exit
# codes, messages and files. Every drawn file is read back by a real decoder
# (zbarimg), SVG after rsvg-convert, EPS after Ghostscript, WMF after
# libwmf's wmf2gd; sizes are read by ImageMagick's identify; the codes zbar
# cannot read are compared bar by bar with zint's --dump.
#   run.sh GROUP QUILLMARK [ZXING_READ]
set -uo pipefail
group=$1
qm=$2
# The complaints group's ZXing reader (quillmark_zxing_read).
zxread=${3:-}
# The readers come from scripts/packages/cli.txt; without them a local
# build skips the tests (exit 77) and says so.
for tool in zbarimg rsvg-convert gs wmf2gd identify convert pdfinfo qpdf zint; do
    command -v "${tool}" >/dev/null || { echo "SKIP: ${tool} is not installed"; exit 77; }
done
manual=$(cd "$(dirname "$0")/../../docs" && pwd)/quillmark.1
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
cd "${work}"
failures=0
passes=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { passes=$((passes + 1)); }

# small_fs DIR OPTIONS: for root, a tmpfs mounted on DIR (size=64k, and
# OPTIONS such as ro), unmounted again on the way out; false for others.
mounts=()
small_fs() {
    mkdir -p "$1"
    mount -t tmpfs -o "size=64k${2:+,$2}" tmpfs "$1" 2>/dev/null || return 1
    mounts+=("$(pwd)/$1")
    trap 'for m in "${mounts[@]}"; do umount "${m}"; done; rm -rf "${work}"' EXIT
}

# expect CODE 'stderr pattern' ARGS...: runs quillmark, checks the exit code
# and that standard error matches the pattern (grep -E; '' for empty).
expect() {
    local code=$1 pattern=$2
    shift 2
    "${qm}" "$@" >out.txt 2>err.txt
    local got=$?
    if [ "${got}" -ne "${code}" ]; then
        fail "quillmark $* exited ${got}, not ${code}: $(cat err.txt)"
        return
    fi
    if [ -z "${pattern}" ]; then
        [ -s err.txt ] && { fail "quillmark $* wrote to stderr: $(cat err.txt)"; return; }
    elif ! LC_ALL=C grep -Eaq -- "${pattern}" err.txt; then
        fail "quillmark $*: stderr '$(cat err.txt)' does not match '${pattern}'"
        return
    fi
    pass
}

# The picture a file shows, as PNG for the decoder.
raster() {
    local file=$1
    case "${file}" in
        *.svg) rsvg-convert --dpi-x 300 --dpi-y 300 "${file}" -o "${file}.png" 2>/dev/null ;;
        # At a printer's 600 dpi: at 300 the exact 0.33 mm module is 3.9
        # dots, which Ghostscript's fill rule widens to 5 in the bars.
        *.eps) gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r600 -dEPSCrop \
                   -sOutputFile="${file}.png" "${file}" ;;
        *.pdf) gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r600 \
                   -sOutputFile="${file}.png" "${file}" ;;
        *.wmf) wmf2gd --maxwidth=2400 --maxheight=2400 --maxpect -t png -o "${file}.png" \
                   "${file}" 2>/dev/null ;;
        *) cp "${file}" "${file}.png" ;;
    esac
}

decoded() {
    raster "$1" && zbarimg -q -Sean2.enable -Sean5.enable "$1.png" 2>/dev/null | sort | tr '\n' ' '
}

# The four states of an SVG's bars, one letter each: F(ull), A(scender),
# D(escender), T(racker).
svg_states() {
    grep -o 'M[0-9]* [0-9]*h[0-9]*v[0-9]*' "$1" | tr 'Mhv' '   ' | awk '
        { y[NR] = $2; e[NR] = $2 + $4; if (NR == 1 || $2 < top) top = $2; if (e[NR] > bottom) bottom = e[NR] }
        END { for (i = 1; i <= NR; i++) printf "%s", (y[i] == top ? (e[i] == bottom ? "F" : "A") : (e[i] == bottom ? "D" : "T")) }'
}
# The same from zint --dump of a four-state code: rows of hex, the ascenders,
# the trackers and the descenders, a bar at every other module.
zint_states() {
    zint --dump "$@" | tr -d ' ' | awk '
        BEGIN { for (i = 0; i < 16; i++) { h = sprintf("%X", i); b = ""; for (k = 3; k >= 0; k--) b = b (int(i / 2 ^ k) % 2); bits[h] = b } }
        { s = ""; for (i = 1; i <= length($0); i++) s = s bits[substr($0, i, 1)]; row[NR] = s }
        END { n = length(row[2]); for (i = 1; i <= n; i += 2) { if (substr(row[2], i, 1) != "1") break; a = substr(row[1], i, 1); d = substr(row[3], i, 1); printf "%s", (a == "1" ? (d == "1" ? "F" : "A") : (d == "1" ? "D" : "T")) } }'
}
# The modules of an SVG drawn one pixel per module, 1 a bar and 0 a space,
# from the first bar to the last.
svg_modules() {
    grep -o 'M[0-9]* [0-9]*h[0-9]*' "$1" | tr 'Mh' '  ' | awk '
        NR == 1 { at = $1 } { while (at < $1) { printf "0"; at++ } for (i = 0; i < $3; i++) printf "1"; at = $1 + $3 }'
}
# The same from zint --dump of a one-row symbol.
zint_modules() {
    zint --dump "$@" | tr -d ' ' | awk '
        BEGIN { for (i = 0; i < 16; i++) { h = sprintf("%X", i); b = ""; for (k = 3; k >= 0; k--) b = b (int(i / 2 ^ k) % 2); bits[h] = b } }
        { for (i = 1; i <= length($0); i++) printf "%s", bits[substr($0, i, 1)] }' | sed -E 's/^0+//; s/0+$//'
}

# expect_decoded 'zbar output' FILE ARGS...
expect_decoded() {
    local want=$1 file=$2
    shift 2
    expect 0 '' -o "${file}" "$@" || return
    local got
    got=$(decoded "${file}")
    [ "${got}" = "${want} " ] || fail "quillmark -o ${file} $*: decoded '${got}', not '${want}'"
}

# expect_size 'WxH' FILE ARGS...
expect_size() {
    local want=$1 file=$2
    shift 2
    expect 0 '' -o "${file}" "$@"
    local got
    got=$(identify -format '%wx%h' "${file}")
    [ "${got}" = "${want}" ] || fail "quillmark -o ${file} $*: ${got}, not ${want}"
}

case "${group}" in
formats)
    # Each format of several symbologies, in each orientation for PNG,
    # reads back as the text given (zbar shows EAN add-ons as a second
    # symbol and ITF check digits as data).
    for f in png svg eps pdf bmp wmf; do
        expect_decoded 'EAN-13:4006381333931' "a.${f}" 4006381333931
        expect_decoded 'CODE-128:Hello, world' "b.${f}" 'Hello, world'
        expect_decoded 'CODE-39:CODE-39' "c.${f}" -t code39 CODE-39
        expect_decoded 'I2/5:12345670' "d.${f}" -t itf 12345670
    done
    for r in 0 90 180 270; do
        expect_decoded 'EAN-13:4006381333931 EAN-2:12' "e${r}.png" --rotate "${r}" 4006381333931+12
        expect_decoded 'EAN-13:4006381333931 EAN-5:54495' "f${r}.svg" --rotate "${r}" 4006381333931+54495
        expect_decoded 'CODE-128:Rotated' "g${r}.eps" --rotate "${r}" Rotated
        # zbar reads UPC-A as the EAN-13 it is part of.
        expect_decoded 'EAN-13:0036000291452' "h${r}.bmp" --rotate "${r}" 036000291452
    done
    expect_decoded 'EAN-8:96385074' i.png 96385074 --mono
    expect_decoded 'EAN-13:9783866801929' j.png 3-86680-192-0
    expect_decoded 'I2/5:12345670' k.svg -t itf --narrow 2 --wide 5 12345670
    expect_decoded 'Codabar:A40156B' l.png A40156B
    expect_decoded 'EAN-13:4006381333931' m.png --check 400638133393
    expect_decoded 'I2/5:123457' n.png --check -t itf 12345
    # A 13-digit ISBN is its own EAN-13, the ISBN line above as given.
    expect_decoded 'EAN-13:9783161484100' isbn13.png 978-3-16-148410-0
    expect_decoded 'EAN-13:9791090636071' isbn979.png -t isbn '979 10 90636 07 1'
    expect 0 '' -o isbn13.svg 978-3-16-148410-0
    grep -q '>ISBN 978-3-16-148410-0<' isbn13.svg && pass || fail "no ISBN line in isbn13.svg"
    # Digits a user asks for as another symbology on purpose.
    expect_decoded 'I2/5:036000291453' itf12.png -t itf 036000291453
    # RM4SCC and Telepen carry their check characters unless told not to:
    # the bars of zint's symbols, SN34RD1A with K (38 bars) and ABC with 8.
    expect 0 '' -t rm4scc -o rm.svg SN34RD1A
    [ "$(svg_states rm.svg)" = "$(zint_states -b 70 -d SN34RD1A)" ] && [ "$(svg_states rm.svg | wc -c)" -eq 38 ] &&
        pass || fail "RM4SCC SN34RD1A: $(svg_states rm.svg), zint $(zint_states -b 70 -d SN34RD1A)"
    expect 0 '' -t telepen --xdim 1px --dpi 300 --text none -o tp.svg ABC
    [ "$(svg_modules tp.svg)" = "$(zint_modules -b 32 -d ABC)" ] && pass ||
        fail "Telepen ABC: $(svg_modules tp.svg), zint $(zint_modules -b 32 -d ABC)"
    expect 0 'RM4SCC is drawn without its check characters \(--no-check\): nothing in it is checked' \
        -t rm4scc --no-check -o rm0.svg SN34RD1A
    [ "$(svg_states rm0.svg | wc -c)" -eq 34 ] && pass || fail "RM4SCC --no-check: $(svg_states rm0.svg)"
    expect 0 'Telepen is drawn without its check characters' -t telepen --no-check -o tp0.svg ABC
    # zbar checks Code 93's C and K, which the program adds by default.
    expect_decoded 'CODE-93:CODE 93' c93.png -t code93 'CODE 93'
    expect_decoded 'CODE-128:red on yellow' o.png --color '#c00000' --background '#ffff80' 'red on yellow'
    expect_decoded 'CODE-128:no text' p.eps --text none 'no text'
    expect_decoded 'CODE-128:wide quiet' q.svg --quiet-zone 30 --text above 'wide quiet'
    # The default file name follows --format, in a batch too; PNG without it.
    for f in '' png svg eps pdf bmp wmf; do
        mkdir -p "def${f}"
        (cd "def${f}" && "${qm}" ${f:+--format "${f}"} 12345670 &&
            printf '1\n' | "${qm}" ${f:+--format "${f}"} -i -) 2>err.txt
        names=$(ls "def${f}" | tr '\n' ' ')
        [ "${names}" = "1.${f:-png} barcode.${f:-png} " ] &&
            [ "$(decoded "def${f}/barcode.${f:-png}")" = 'EAN-8:12345670 ' ] &&
            pass || fail "default names with --format ${f}: ${names} $(cat err.txt)"
    done
    # Colours as #RGB and #RRGGBB, each digit in its place.
    expect_decoded 'EAN-13:4006381333931' rgb.svg --color '#a03' --background '#fe0' 4006381333931
    grep -q 'fill="#aa0033"' rgb.svg && grep -q 'fill="#ffee00"' rgb.svg && pass ||
        fail "--color '#a03' --background '#fe0': $(grep -o 'fill="[^"]*"' rgb.svg | sort -u | tr '\n' ' ')"
    expect_decoded 'EAN-13:4006381333931' rgb.png --color '#123456' --background '#fedcba' 4006381333931
    [ "$(convert rgb.png -format '%[pixel:p{0,0}]' info:)" = 'srgb(254,220,186)' ] && pass ||
        fail "--background '#fedcba' in PNG: $(convert rgb.png -format '%[pixel:p{0,0}]' info:)"
    # Every colour name the program takes is CSS's: librsvg draws the name
    # itself, and the bars of the program's PNG and its SVG's fill are that.
    for name in black white red green blue grey gray; do
        printf '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="%s"/></svg>\n' \
            "${name}" >"css-${name}.svg"
        rsvg-convert "css-${name}.svg" -o "css-${name}.png"
        want=$(convert "css-${name}.png" -alpha off -depth 8 -format '%[hex:p{1,1}]' info: | tr 'A-F' 'a-f')
        paper=$([ "${name}" = white ] && echo black || echo white)
        paper_hex=$([ "${paper}" = white ] && echo ffffff || echo 000000)
        expect 0 '' -o "named-${name}.png" --text none --color "${name}" --background "${paper}" 4006381333931
        got=$(convert "named-${name}.png" -alpha off -depth 8 -unique-colors txt:- |
            grep -o '#[0-9A-Fa-f]\{6\}' | tr 'A-F' 'a-f' | grep -vx "#${paper_hex}" | tr '\n' ' ')
        [ "${got}" = "#${want} " ] && pass || fail "--color ${name} in PNG: ${got}, not CSS's #${want}"
        expect 0 '' -o "named-${name}.svg" --text none --color "${name}" --background "${paper}" 4006381333931
        got=$(grep -o 'fill="#[0-9a-f]*"' "named-${name}.svg" | grep -v "#${paper_hex}" | sort -u | tr '\n' ' ')
        [ "${got}" = "fill=\"#${want}\" " ] && pass || fail "--color ${name} in SVG: ${got}, not CSS's #${want}"
    done
    # CMYK: EPS and PDF print inks, Ghostscript's separation of cmyk(0,0,0,100)
    # black alone; the other colour's inks from its RGB (white: none, a
    # ground of none not drawn); PNG and SVG the inks' likeness.
    inks() { gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=inkcov -o - "$1" 2>/dev/null |
        awk '{ printf "%s", ($1 > 0) "" ($2 > 0) "" ($3 > 0) "" ($4 > 0) }'; }
    while IFS='|' read -r written want args; do
        for f in eps pdf; do
            # shellcheck disable=SC2086
            expect_decoded 'EAN-13:4006381333931' "cmyk.${f}" ${args} 4006381333931
            if [ "${f}" = eps ]; then text=$(cat cmyk.eps); else text=$(qpdf --stream-data=uncompress cmyk.pdf - | tr -d '\r'); fi
            op=$([ "${f}" = eps ] && echo setcmykcolor || echo k)
            grep -qF "${written} ${op}" <<<"${text}" && ! grep -qE 'setrgbcolor| rg$' <<<"${text}" && pass ||
                fail "${args} in ${f}: $(grep -E 'setcmykcolor|setrgbcolor| k$| rg$' <<<"${text}" | sort -u | tr '\n' ' ')"
            [ "$(inks "cmyk.${f}")" = "${want}" ] && pass || fail "${args} in ${f}: inks $(inks "cmyk.${f}"), not ${want}"
        done
    done <<'CASES'
0.0000 0.0000 0.0000 1.0000|0001|--color cmyk(0,0,0,100)
0.0000 0.0000 0.0000 1.0000|0001|--color cmyk(0,0,0,100) --background none
0.0000 0.0000 0.0000 1.0000|0001|--color cmyk(0,0,0,100) --background white
0.0000 0.0000 0.0000 0.0000|0001|--color cmyk(0,0,0,100) --background white
1.0000 0.7490 0.0000 0.2510|1101|--color cmyk(100,75,0,25.1)
0.0000 0.0000 0.2000 0.0000|0011|--background cmyk(0,0,20,0)
0.0000 0.0000 0.0000 1.0000|0011|--background cmyk(0,0,20,0)
CASES
    expect 0 '' -o cmyk.svg --color 'cmyk(100,0,0,50)' --background 'cmyk(0,0,0,0)' 4006381333931
    grep -q 'fill="#008080"' cmyk.svg && grep -q 'fill="#ffffff"' cmyk.svg && pass ||
        fail "cmyk(100,0,0,50) in SVG: $(grep -o 'fill="[^"]*"' cmyk.svg | sort -u | tr '\n' ' ')"
    for bad in 'cmyk(0,0,0)' 'cmyk(0,0,0,101)' 'cmyk(0,0,0,1,2)' 'cmyk(a,0,0,0)' 'cmyk(0,0,0,-1)' 'cmyk 0,0,0,0'; do
        expect 64 "^quillmark: --background takes .*cmyk\\(C,M,Y,K\\)" -o bad.eps --background "${bad}" 1
    done
    # A transparent background is transparent white: a reader that drops
    # the alpha channel still sees dark bars on white.
    for colours in 'black gray(255)' 'red srgb(255,255,255)'; do
        set -- ${colours}
        expect_decoded 'EAN-13:4006381333931' "none-$1.png" --background none --color "$1" 4006381333931
        convert "none-$1.png" -alpha off "none-$1-opaque.png"
        [ "$(convert "none-$1-opaque.png" -format '%[pixel:p{0,0}]' info:)" = "$2" ] &&
            [ "$(convert "none-$1.png" -alpha extract -format '%[pixel:p{0,0}]' info:)" = 'gray(0)' ] &&
            [ "$(decoded "none-$1-opaque.png")" = 'EAN-13:4006381333931 ' ] && pass ||
            fail "--background none --color $1: the paper without alpha is not white"
    done
    # A face with blanks is one PostScript name and one CSS family; quotes,
    # brackets and backslashes in it stay text in both (Ghostscript and
    # librsvg read the files, and would stop at what leaked out).
    for face in 'Liberation Mono'; do
        expect_decoded 'EAN-13:4006381333931' face.eps --font "${face}" 4006381333931
        expect_decoded 'EAN-13:4006381333931' face.svg --font "${face}" 4006381333931
        expect_decoded 'EAN-13:4006381333931' face.pdf --font "${face}" 4006381333931
        # The PDF carries the face it was drawn in, whole.
        pdffonts face.pdf | grep -qE ' TrueType +WinAnsi +yes no ' && pass ||
            fail "PDF font with --font ${face}: $(pdffonts face.pdf 2>&1)"
    done
    # A face that is not installed is refused, named, in every picture
    # format, and a bitmap face where outlines or a file to embed are
    # needed; the names fontconfig binds to a face draw that face's PNG.
    hostile="Mono) pop (\\ ' \"<&"
    for args in "png:No Such Face" "svg:No Such Face" "pdf:No Such Face" "png:${hostile}" \
        "eps:${hostile}" "svg:Terminus" "eps:Terminus" "pdf:Terminus"; do
        rm -f refused.*
        expect 3 'is not installed' -o "refused.${args%%:*}" --font "${args#*:}" 4006381333931
        grep -qF -- "the face \"${args#*:}\"" err.txt && [ ! -e "refused.${args%%:*}" ] && pass ||
            fail "--font ${args#*:}: not named, or a file left: $(cat err.txt)"
    done
    # A BMP refuses it as the PNG does; a WMF names it for its reader to
    # find, as it names any face.
    expect 3 'the face "No Such Face" is not installed; give another' -o refused.bmp --font 'No Such Face' 4006381333931
    [ ! -e refused.bmp ] && pass || fail "a BMP without its face was written"
    expect 0 '' -o named.wmf --font 'No Such Face' 4006381333931
    grep -qaF 'No Such Face' named.wmf && pass || fail "the WMF does not name its face"
    for args in "courier new:Liberation Mono" "Arial:Liberation Sans" "monospace:Liberation Mono" \
        "ocr b:OCR B" "liberation sans:Liberation Sans"; do
        "${qm}" -o byname.png --font "${args#*:}" 4006381333931 &&
            "${qm}" -o asked.png --font "${args%%:*}" 4006381333931 &&
            cmp -s byname.png asked.png && pass || fail "--font ${args%%:*} not drawn in ${args#*:}"
    done
    "${qm}" -o fallback.png --font 'Liberation Sans' 4006381333931 &&
        "${qm}" -o ocrb.png --font 'OCR B' 4006381333931 && ! cmp -s fallback.png ocrb.png &&
        pass || fail "OCR B drawn in the fallback face"
    # The texts are outlines of the face, which neither file names.
    ! grep -qF 'Mono) pop' face.eps && ! grep -q 'findfont' face.eps && pass ||
        fail "EPS names its face: $(grep -F 'Mono)' face.eps | head -1)"
    ! grep -qF 'Mono) pop' face.svg && grep -qF '<title>4</title></path>' face.svg && pass ||
        fail "SVG names its face or lacks its texts: $(grep -o '<title>[^<]*' face.svg | head -1)"
    # A face of bitmap strikes only (one bit a pixel, from
    # fonts-terminus-otb): AddressSanitizer watches that the glyph rows are
    # read by their pitch.
    if fc-match -f '%{file}' Terminus | grep -q terminus; then
        expect_decoded 'EAN-13:4006381333931' bitmap.png --font Terminus --font-height 16px 4006381333931
        expect_decoded 'CODE-128:Bitmap' bitmap90.png --font Terminus --font-height 16px --rotate 90 Bitmap
        # In Terminus, not in the fallback face.
        "${qm}" -o fallback16.png --font 'Liberation Sans' --font-height 16px 4006381333931 &&
            ! cmp -s bitmap.png fallback16.png && pass || fail "Terminus drawn in the fallback face"
    else
        fail "no Terminus face: install fonts-terminus-otb (scripts/packages/cli.txt)"
    fi
    # Standard output carries the SVG itself.
    "${qm}" -o - -t code128 stdout >s.svg 2>err.txt && head -c 5 s.svg | grep -q '<?xml' &&
        [ "$(decoded s.svg)" = 'CODE-128:stdout ' ] && pass || fail "-o - gave no SVG"
    # And the library's PNG, EPS and PDF bytes, as its files hold them.
    for f in png eps pdf; do
        "${qm}" -o - --format "${f}" -t code128 stdout >"s.${f}" 2>err.txt &&
            "${qm}" -o "file.${f}" -t code128 stdout && cmp -s "s.${f}" "file.${f}" &&
            [ "$(decoded "s.${f}")" = 'CODE-128:stdout ' ] && pass || fail "-o - --format ${f}: $(cat err.txt)"
    done
    ;;
sizes)
    # EAN-13: 95 modules and quiet zones of 11 and 7; 0.33 mm at 300 dpi
    # is 3.9 dots, so 4: 113 x 4 pixels.
    expect_size 452x236 ean.png --xdim 0.33mm --height 20mm 4006381333931
    expect 0 '' -o ean.svg --xdim 0.33mm --dpi 300 --height 20mm 4006381333931
    grep -q 'viewBox="0 0 452 236"' ean.svg && pass || fail "SVG view box: $(head -2 ean.svg)"
    # Code 128 of ABC: start, three characters and the check character of 11
    # modules, the stop of 13, 10 modules of quiet zone on each side: 88.
    # 0.5 mm at 600 dpi is 11.8 dots, so 12.
    expect_size 1056x472 c128.png --xdim 0.5mm --dpi 600 --height 20mm -t code128 ABC
    expect_size 88x100 c128px.png --xdim 1px --height 100px -t code128 ABC
    expect_size 100x88 c128rot.png --xdim 1px --height 100px --rotate 90 -t code128 ABC
    # Each side's quiet zone (Code 128 of ABC at a pixel a module: 68
    # modules of symbol, 10 of quiet zone a side by its standard): the
    # picture's length and where its first bar starts.
    while read -r size start args; do
        # shellcheck disable=SC2086
        expect 0 '' -o qz.svg --xdim 1px --height 50px --dpi 300 -t code128 ${args} ABC
        got="$(grep -o 'viewBox="0 0 [0-9]*' qz.svg | cut -d' ' -f3) $(grep -o 'd="M[0-9]*' qz.svg | head -1 | cut -c5-)"
        [ "${got}" = "${size} ${start}" ] && pass || fail "${args}: length and first bar ${got}, not ${size} ${start}"
    done <<'CASES'
88 10
78 0 --quiet-left 0
81 10 --quiet-right 3
75 2 --quiet-left 2 --quiet-right 5
82 7 --quiet-zone 7
77 7 --quiet-zone 7 --quiet-right 2
CASES
    # Without --height the standard's bars, in micrometres in an exact SVG:
    # GS1's 22.85 mm at 0.33 mm for EAN-13 and UPC-A, 18.23 mm for EAN-8;
    # 15% of Code 128's length of 68 modules but at least 6.35 mm; BMP and
    # WMF the same picture as PNG.
    while read -r bars args; do
        # shellcheck disable=SC2086
        expect 0 '' -o std.svg ${args}
        got=$(grep -o 'M[0-9]* [0-9]*h[0-9]*v[0-9]*' std.svg | sed 's/.*v//' | sort -n | head -1)
        [ "${got}" = "${bars}" ] && pass || fail "${args}: bars ${got} high, not ${bars}"
    done <<'CASES'
22850 4006381333931
22850 -t upca 036000291452
18230 96385074
6350 -t code128 ABC
CASES
    for f in png bmp wmf; do
        expect 0 '' -o "std.${f}" 4006381333931
    done
    [ "$(identify -format '%wx%h' std.bmp)" = 452x307 ] && [ "$(identify -format '%wx%h' std.png)" = 452x307 ] &&
        [ "$(od -An -tu2 -j6 -N8 std.wmf | tr -s ' ')" = ' 0 0 452 307' ] && pass ||
        fail "EAN-13's standard height: $(identify -format '%wx%h ' std.png std.bmp), WMF box $(od -An -tu2 -j6 -N8 std.wmf)"
    # Code 39 at --narrow 2: ten narrow elements, 20 modules, before and
    # after its 259 in a bitmap file too, 4 pixels each.
    expect_size 1196x201 narrow.bmp -t code39 --narrow 2 --wide 5 CODE-39
    # The digits in OCR B at GS1's height below the bars, in every format;
    # --quiet-marks puts ">" after EAN-13 (and "<" before EAN-8).
    expect 0 '' -o marks.pdf 4006381333931
    pdffonts marks.pdf 2>/dev/null | grep -q '^OCRB-Regular ' && pass || fail "EAN-13 not in OCR B: $(pdffonts marks.pdf)"
    expect 0 '' -o marks.svg --quiet-marks 4006381333931
    grep -q '<title>&gt;</title>' marks.svg && pass || fail "--quiet-marks drew no >"
    grep -q '<title>&lt;</title>' marks.svg && fail "EAN-13 has a < mark" || pass
    expect 0 '' -o plain.svg 4006381333931
    grep -q '<title>&gt;</title>' plain.svg && fail "a > mark without --quiet-marks" || pass
    expect 0 '' -o marks8.eps --quiet-marks 96385074
    grep -q '^% (<)$' marks8.eps && grep -q '^% (>)$' marks8.eps && pass ||
        fail "--quiet-marks: EAN-8 without its < and > marks"
    expect_decoded 'EAN-13:4006381333931' marks.png --quiet-marks 4006381333931
    # Code 128's text one centred line, or with --spread-text a character
    # under each symbol character.
    for spread in '' --spread-text; do
        # shellcheck disable=SC2086
        expect 0 '' -o line.svg -t code128 ${spread} CODE
        got=$(grep -c '<title>' line.svg)
        want=$([ -z "${spread}" ] && echo 1 || echo 4)
        [ "${got}" = "${want}" ] && pass || fail "code128 ${spread}: ${got} texts, not ${want}"
    done
    # The whole picture when the size is given, whatever the symbol.
    expect_size 591x236 size.png --size 50x20mm 4006381333931
    expect_size 600x300 sizein.png --size 1x0.5in --dpi 600 'Hello'
    expect_size 640x200 sizepx.png --size 640x200px -t itf 12345670
    expect_size 600x300 sizept.png --size 144x72pt 'Hello'
    # Pixels stay exact at any resolution, where a hundredth of a millimetre
    # is several of them.
    expect_size 601x203 sizehigh.png --dpi 10000 --size 601x203px -t code128 ABC
    expect_size 264x101 xdimhigh.png --dpi 10000 --xdim 3px --height 101px -t code128 ABC
    expect_size 591x236 size.bmp --size 50x20mm 4006381333931
    # EPS and SVG state their size in physical units: on the grid of
    # --dpi 300, 452 dots are 108.48 points and 38.27 mm.
    expect 0 '' -o ean.eps --xdim 0.33mm --dpi 300 --height 20mm 4006381333931
    grep -q '^%%HiResBoundingBox: 0 0 108.4800 56.6400$' ean.eps && pass ||
        fail "EPS bounding box: $(grep HiRes ean.eps)"
    grep -q 'width="38.2693mm" height="19.9813mm"' ean.svg && pass || fail "SVG size: $(head -2 ean.svg)"
    # Without --dpi the vector formats are the sizes given: 113 modules of
    # 0.33 mm are 37.29 mm (105.7039 points) by 20 mm (56.6929), every bar
    # a whole number of 0.33 mm.
    expect 0 '' -o exact.svg --height 20mm 4006381333931
    grep -q 'width="37.2900mm" height="20.0000mm" viewBox="0 0 37290 20000"' exact.svg && pass ||
        fail "exact SVG size: $(head -2 exact.svg | tail -1)"
    widths=$(grep -o 'h[0-9]*v' exact.svg | tr -d 'hv' | sort -un | tr '\n' ' ')
    [ "${widths}" = '330 660 990 1320 ' ] && pass || fail "exact SVG bar widths: ${widths}"
    expect 0 '' -o exact.eps --height 20mm 4006381333931
    grep -q '^%%HiResBoundingBox: 0 0 105.7039 56.6929$' exact.eps && pass ||
        fail "exact EPS bounding box: $(grep HiRes exact.eps)"
    expect 0 '' -o exact.pdf --height 20mm 4006381333931
    pdfinfo exact.pdf | grep -q '^Page size: *105.704 x 56.6929 pts' && pass ||
        fail "exact PDF page: $(pdfinfo exact.pdf | grep 'Page size')"
    expect 0 '' -o grid.pdf --dpi 300 --height 20mm 4006381333931
    pdfinfo grid.pdf | grep -q '^Page size: *108.48 x 56.64 pts' && pass ||
        fail "PDF page on the grid: $(pdfinfo grid.pdf | grep 'Page size')"
    # A raster picture that moves the module more than 5 % says so once,
    # with the exact modules on either side; the exit code stays 0.
    while IFS='|' read -r pattern args; do
        # shellcheck disable=SC2086
        expect 0 "${pattern}" -o warn.png ${args} 4006381333931
        [ "$(wc -l <err.txt)" -le 1 ] || fail "${args}: more than one line: $(cat err.txt)"
    done <<'CASES'
^quillmark: warning: a 0.33 mm module is 3 pixels at 203 dpi, 0.375 mm \(\+13.7 %\); exact here: 0.250 mm \(2 px\) or 0.375 mm \(3 px\)$|--dpi 203 --xdim 0.33mm
^quillmark: warning: a 0.2 mm module is 1 pixel at 96 dpi, 0.265 mm \(\+32.3 %\); exact here: 0.265 mm \(1 px\)$|--dpi 96 --xdim 0.2mm
a 0.3 mm module is 4 pixels at 300 dpi, 0.339 mm \(\+12.9 %\)|--xdim 0.3mm
CASES
    expect 0 'a 0.33 mm module is 3 pixels at 203 dpi' -o warn.bmp --dpi 203 --xdim 0.33mm 4006381333931
    # 3.9 dots drawn as 4 at 300 dpi: 0.3387 mm, +2.6 %, no warning; nor
    # for the vector formats, which are exact.
    expect 0 '' -o quiet.png --dpi 300 --xdim 0.33mm 4006381333931
    expect 0 '' -o quiet.svg --xdim 0.1mm 4006381333931
    expect 0 'warning' -i <(printf '12345670\n4006381333931\n') -o 'warn%n.png' --dpi 203 --xdim 0.33mm
    [ "$(grep -c warning err.txt)" -eq 1 ] && pass || fail "a batch warned $(grep -c warning err.txt) times"
    # Bar width reduction: at 600 dpi 0.05 mm is a dot off every bar of
    # 0.33 mm (8 dots), in an exact SVG 50 micrometres; still readable.
    expect_decoded 'EAN-13:4006381333931' bwr.png --dpi 600 --bwr 0.05mm 4006381333931
    expect 0 '' -o nobwr.png --dpi 600 4006381333931
    runs() {
        convert "$1" -crop "x1+0+100" -depth 8 gray:- | od -An -v -tu1 | tr -s ' ' '\n' | grep . | awk '
            { dark = $1 < 128 } dark && !was { start = NR } !dark && was { printf "%d:%d ", start - 1, NR - start } { was = dark }'
    }
    before=$(runs nobwr.png) after=$(runs bwr.png)
    [ -n "${before}" ] && [ "$(echo "${before}" | wc -w)" -eq 30 ] &&
        [ "$(echo "${after}" | tr ' :' '\n ' | awk 'NF { printf "%d:%d ", $1, $2 + 1 }')" = "${before}" ] && pass ||
        fail "--bwr 0.05mm at 600 dpi: bars ${after}, unreduced ${before}"
    expect 0 '' -o bwr.svg --bwr 0.05mm 4006381333931
    widths=$(grep -o 'h[0-9]*v' bwr.svg | tr -d 'hv' | sort -un | tr '\n' ' ')
    [ "${widths}" = '280 610 940 1270 ' ] && pass || fail "--bwr 0.05mm in SVG: bar widths ${widths}"
    for f in svg eps pdf; do
        expect_decoded 'EAN-13:4006381333931' "bwr.${f}" --bwr 0.05mm 4006381333931
    done
    expect 64 '--bwr must be less than the module width' -o bwr.png --bwr 0.33mm 4006381333931
    expect 64 '^quillmark: cannot draw "4006381333931": a bar reduction of 4 pixels leaves the narrowest bar no width at this module$' -o bwr.png --dpi 300 --bwr 0.3mm 4006381333931
    # BMP and WMF narrow the bars as PNG does.
    for f in bmp wmf; do
        expect_decoded 'EAN-13:4006381333931' "bwr.${f}" --dpi 600 --bwr 0.05mm 4006381333931
    done
    [ "$(runs bwr.bmp)" = "${after}" ] && pass || fail "--bwr 0.05mm in BMP: bars $(runs bwr.bmp), in PNG ${after}"
    # No length wraps round and no picture outgrows the bounds (32767
    # pixels a side, 2^25 in all): each is refused before anything is
    # drawn, and no file is left.
    while IFS='|' read -r pattern args; do
        # shellcheck disable=SC2086
        expect 64 "${pattern}" -o big.bmp ${args} 12345670
        [ ! -e big.bmp ] && pass || fail "${args}: a picture was written"
        rm -f big.bmp
    done <<'CASES'
--xdim comes to 4294967299 pixels|--xdim 4294967299px
--xdim comes to 42949672990 pixels|--xdim 4294967299 --dpi 254
--size comes to 17895697079 pixels|--size 4294967299X7pt
--size comes to 11811024 pixels|--size 1e6x20mm
--size comes to 1073676289 pixels; a picture has at most 33554432|--size 32767x32767px
--size comes to 32768 pixels|--size 32768x10px
--size comes to 33558528 pixels|--size 8193x4096px
--height comes to over 10.15 pixels|--height 1e300in
--font-height comes to 65536 pixels|--font-height 65536px
out of range|--xdim 1e400
needs a length, not "inf"|--height inf
needs a length, not "nan"|--xdim nan
must be greater than 0|--size -5x10mm
needs a number, not "0x10"|--xdim 0x10
needs a number, not "\+1"|--xdim=+1
takes a whole number from 1 to 256, not "4294967297"|-j 4294967297
takes a whole number from 0 to 1000, not "4294967296"|--quiet-zone 4294967296
takes a whole number from 1 to 100, not "\+2"|--narrow +2
--dpi takes a whole number from 10 to 10000, not "1e9"|--dpi 1e9
--dpi takes a whole number from 10 to 10000, not "25.4"|--dpi 25.4
CASES
    # The bounds computed from the symbol, the library's: Code 128 of
    # ABCDEFGHIJ is 165 modules with its quiet zones, so 200 pixels a module
    # is 33000 long, and 100 pixels a module 16500, by 20000 pixels high
    # over 2^28.
    limits='the picture is beyond the library.s limits: at 300 per inch its sides must come to 1 to 32767 pixels and it to at most 268435456 pixels in all'
    for f in png bmp wmf; do
        expect 64 "${limits}" -o "big.${f}" -t code128 --xdim 200px ABCDEFGHIJ
        expect 64 "${limits}" -o "big.${f}" -t code128 --xdim 100px --height 20000px ABCDEFGHIJ
    done
    [ ! -e big.png ] && [ ! -e big.bmp ] && [ ! -e big.wmf ] && pass || fail "a picture beyond the bounds was written"
    # The bounds themselves still draw (sizes from the files' headers:
    # ImageMagick's policy stops at 16384 pixels a side).
    expect 0 '' -o side.png --size 32767x64px -t code128 ABC
    [ "$(od -An -tu1 -j16 -N8 side.png | tr -s ' ')" = ' 0 0 127 255 0 0 0 64' ] && pass ||
        fail "side.png header: $(od -An -tu1 -j16 -N8 side.png)"
    expect 0 '' -o tall.bmp --size 1024x32767px -t code128 ABC
    [ "$(od -An -tu1 -j18 -N8 tall.bmp | tr -s ' ')" = ' 0 4 0 0 255 127 0 0' ] && pass ||
        fail "tall.bmp header: $(od -An -tu1 -j18 -N8 tall.bmp)"
    # PNG states its resolution; a picture is a two-colour palette of one
    # bit, and --mono one bit of grey.
    expect 0 '' -o dpi.png --dpi 600 12345670
    [ "$(identify -units PixelsPerInch -format '%x %y' dpi.png)" = '600 600' ] && pass ||
        fail "PNG resolution: $(identify -units PixelsPerInch -format '%x %y' dpi.png)"
    [ "$(identify -format '%[png:IHDR.bit-depth-orig] %[png:IHDR.color-type-orig]' dpi.png)" = '1 3' ] &&
        pass || fail "PNG not a one-bit palette"
    expect 0 '' -o mono.png --mono 12345670
    [ "$(identify -format '%[png:IHDR.bit-depth-orig] %[png:IHDR.color-type-orig]' mono.png)" = '1 0' ] && pass ||
        fail "PNG --mono depth not 1"
    ;;
batch)
    long=$(printf 'X%.0s' $(seq 300))
    printf '4006381333931\nHELLO-1\n\n%s\nabc\xff\n12345670\n' "${long}" >list.txt
    # Into a folder that is not there: every line is a file error.
    expect 2 'line 1: cannot create a file in out1' -i list.txt -o 'out1/%n-%t.png'
    mkdir -p out1 out8
    expect 1 'line 5: cannot encode .*Code 128 cannot encode byte 0xFF \(character 4\)' -i list.txt -o 'out1/%n-%t.png' -j 1
    grep -q 'line 4: the text is 300 characters long' err.txt && pass || fail "bad line 4: $(cat err.txt)"
    expect 1 'line 5:' -i list.txt -o 'out8/%n-%t.png' -j 8
    ls out1 | sort >names1.txt
    printf '1-4006381333931.png\n2-HELLO-1.png\n6-12345670.png\n' >want.txt
    cmp -s names1.txt want.txt && pass || fail "batch files: $(tr '\n' ' ' <names1.txt)"
    for f in $(cat want.txt); do cmp -s "out1/${f}" "out8/${f}" && pass || fail "-j 8 ${f} differs"; done
    [ "$(decoded out1/2-HELLO-1.png)" = 'CODE-39:HELLO-1 ' ] && pass || fail "batch line 2 unreadable"
    # %t keeps the first 100 characters of a text as the file's name.
    text150=$(printf 'T%.0s' $(seq 150))
    mkdir -p names
    expect 0 '' -i <(printf '%s\nshort\n' "${text150}") -o 'names/%t.svg'
    [ "$(ls names | tr '\n' ' ')" = "${text150:0:100}.svg short.svg " ] && pass ||
        fail "%t of 150 characters: $(ls names | tr '\n' ' ')"
    # Mixed failures: the batch exits with the worst of its lines, however
    # they are ordered.
    mkdir -p mixed/BLOCKED.svg
    for order in 'bad miss good' 'miss bad good' 'good miss bad' 'good bad'; do
        : >mixed.txt
        for line in ${order}; do
            case "${line}" in
                bad) printf '\xe9t\xe9\n' ;;
                miss) echo BLOCKED ;;
                good) echo 12345670 ;;
            esac >>mixed.txt
        done
        want=$([ "${order}" = 'good bad' ] && echo 1 || echo 2)
        expect "${want}" 'accepts the text: Code 128 cannot encode' -i mixed.txt -o 'mixed/%t.svg'
        [ "${want}" = 1 ] || grep -q 'mixed/BLOCKED.svg: it is a directory' err.txt && pass ||
            fail "mixed batch (${order}): $(cat err.txt)"
    done
    # Standard input, the default pattern, and a pattern that would
    # overwrite one file with every line.
    printf 'ONE\nTWO\n' | "${qm}" -i - -o 'in-%n.svg' 2>err.txt && [ -s in-1.svg ] && [ -s in-2.svg ] &&
        pass || fail "batch from standard input"
    expect 64 'needs %n or %t' -i list.txt -o same.png
    expect 2 'cannot read' -i missing.txt
    # Not on a terminal: no progress bar.
    expect 0 '' -i <(printf 'A1\nA2\n') -o 'p%n.png'
    # %% is a percent sign, so a%%n is one name for every line: refused
    # before any line is drawn. A single line may have a fixed name.
    expect 64 'line 2: with -i, -o needs %n or %t' -i list.txt -o 'a%%n.svg'
    [ -z "$(ls | grep '^a%')" ] && pass || fail "a%%n.svg drew: $(ls | grep '^a%')"
    expect 0 '' -i <(printf '\nONE\n\n') -o 'a%%n.svg'
    expect 0 '' -i <(printf 'ONE\nTWO\n') -o 'b%%%n.svg'
    [ "$(decoded 'a%n.svg')$(decoded 'b%1.svg')$(decoded 'b%2.svg')" = 'CODE-39:ONE CODE-39:ONE CODE-39:TWO ' ] &&
        pass || fail "%% in a pattern: $(ls | grep '%' | tr '\n' ' ')"
    # Two lines that come to one file name: the second is refused, the first
    # keeps its file.
    mkdir -p same
    expect 2 'line 3: same/item_1.svg is the file of line 1 already' \
        -i <(printf 'item/1\nITEM-1\nitem_1\n') -o 'same/%t.svg'
    names=$(ls same | tr '\n' ' ')
    [ "${names}" = 'ITEM-1.svg item_1.svg ' ] && [ "$(decoded same/item_1.svg)" = 'CODE-128:item/1 ' ] &&
        pass || fail "one name for two lines: ${names}"
    # A line is drawn as soon as it is read, whatever follows: the writer
    # waits for line 1's file before it closes the input.
    for jobs in 1 4; do
        mkdir -p "stream${jobs}"
        {
            echo 12345670
            for _ in $(seq 100); do [ -s "stream${jobs}/1.svg" ] && break; sleep 0.1; done
            [ -s "stream${jobs}/1.svg" ] && touch "stream${jobs}/seen"
        } | "${qm}" -i - -o "stream${jobs}/%n.svg" -j "${jobs}" 2>err.txt
        [ -e "stream${jobs}/seen" ] && pass || fail "-j ${jobs}: line 1 was not drawn before the input ended"
    done
    # A line longer than any symbol is reported by its number and skipped
    # to its newline (it is never held whole); a NUL is reported too.
    {
        head -c 3000000 /dev/zero | tr '\0' 'X'
        printf '\nAB\0C\n'
        head -c 5000 /dev/zero
        printf '\n4006381333931\n'
        # 4096 bytes and a carriage return: kept, the library refuses it.
        head -c 4096 /dev/zero | tr '\0' 'Y'
        printf '\r\n'
    } >long.txt
    mkdir -p long
    expect 1 'line 1: the line is longer than 4096 bytes' -i long.txt -o 'long/%n.svg'
    grep -q 'line 2: the line holds a NUL byte (byte 3)' err.txt && grep -q 'line 3: the line is longer' err.txt &&
        grep -q 'line 5: the text is 4096 characters long' err.txt &&
        [ "$(ls long | tr '\n' ' ')" = '4.svg ' ] && pass || fail "long lines: $(cat err.txt; ls long)"
    # The blanks around a line (spaces, tabs, the CR of a CRLF file) and a
    # byte-order mark before line 1 are not part of its text; a NUL among
    # them is still reported with its line's number.
    mkdir -p trim
    printf '\xef\xbb\xbf4006381333931\r\n \tHELLO-1 \t\r\n  \t \r\n\t12345670\n AB\0C \n' >trim.txt
    expect 1 'line 5: the line holds a NUL byte' -i trim.txt -o 'trim/%n-%t.png'
    [ "$(ls trim | tr '\n' ' ')" = '1-4006381333931.png 2-HELLO-1.png 4-12345670.png ' ] &&
        [ "$(decoded trim/1-4006381333931.png)$(decoded trim/2-HELLO-1.png)$(decoded trim/4-12345670.png)" = \
            'EAN-13:4006381333931 CODE-39:HELLO-1 EAN-8:12345670 ' ] && pass || fail "trimmed batch: $(ls trim)"
    # Interrupted, a batch finishes the files in hand, leaves no temporary
    # and exits 128 + the signal; the input never ends (yes), so nothing
    # but the signal stops it. Both the program's writers (SVG) and the
    # library's (BMP), one thread and several.
    for run in 'INT svg 1' 'TERM bmp 1' 'INT png 4' 'TERM bmp 4'; do
        set -- ${run}
        dir="sig-$1-$2-$3"
        mkdir -p "${dir}"
        yes 4006381333931 | env --default-signal=INT,TERM timeout --preserve-status -s "$1" 1 \
            "${qm}" -i - -o "${dir}/%n.$2" -j "$3" --size 2000x1000px 2>err.txt
        code=$?
        want=$([ "$1" = INT ] && echo 130 || echo 143)
        [ "${code}" -eq "${want}" ] && grep -q "stopped by SIG$1" err.txt && pass ||
            fail "SIG$1 ($2, -j $3): exit ${code}, $(cat err.txt)"
        [ -z "$(ls -A "${dir}" | grep -v "^[0-9]*\.$2\$")" ] && pass ||
            fail "SIG$1 ($2, -j $3) left: $(ls -A "${dir}" | grep -v "^[0-9]*\.$2\$" | head -3)"
        cp "${dir}/1.$2" "${dir}.$2"
        [ "$(md5sum "${dir}"/* | cut -c1-32 | sort -u)" = "$(md5sum <"${dir}.$2" | cut -c1-32)" ] &&
            [ "$(decoded "${dir}.$2")" = 'EAN-13:4006381333931 ' ] && pass ||
            fail "SIG$1 ($2, -j $3): the files are not all the same whole picture"
    done
    # A thread the system refuses is exit 3 with a message. RLIMIT_NPROC
    # does not bind root, so as root the program runs as nobody, from a copy
    # of it and its library that nobody can reach: a build tree may lie in a
    # directory only root enters (/root on a fresh machine).
    as_limited=(prlimit --nproc=1 --)
    limited_qm=${qm}
    limited_env=()
    if [ "$(id -u)" -eq 0 ]; then
        as_limited=(setpriv --reuid=65534 --regid=65534 --clear-groups "${as_limited[@]}")
        reachable=$(mktemp -d /tmp/quillmark-nobody.XXXXXX)
        trap 'rm -rf "${work}" "${reachable}"' EXIT
        library=$(ldd "${qm}" | awk '$1 ~ /^libquillmark\.so/ { print $3 }')
        cp "${qm}" "${library}" "${reachable}/"
        chmod 755 "${reachable}"
        limited_qm=${reachable}/$(basename "${qm}")
        limited_env=(env "LD_LIBRARY_PATH=${reachable}")
    fi
    # LeakSanitizer's own thread at exit would be refused too.
    ASAN_OPTIONS=${ASAN_OPTIONS:+${ASAN_OPTIONS}:}detect_leaks=0 "${as_limited[@]}" \
        "${limited_env[@]}" "${limited_qm}" -i - -o /nonexistent/%n.svg -j 4 <list.txt \
        >out.txt 2>err.txt
    code=$?
    [ "${code}" -eq 3 ] && grep -q 'cannot start drawing thread 1 of 4' err.txt && pass ||
        fail "a refused thread: exit ${code}, $(cat err.txt)"
    # A full disk stops the batch at its first line that does not fit, with
    # one message for it and the count of files written, each whole.
    if small_fs full; then
        # The last line cannot be encoded: reached, it would say so.
        { seq 1000 1249; printf 'abc\xff\n'; } >many.txt
        for j in 1 4; do
            rm -f full/*
            expect 2 'stopped at line [0-9]+ \(No space left on device\); [0-9]+ files were written' \
                -i many.txt -o 'full/%n.png' -t code128 -j "${j}"
            written=$(ls full | wc -l)
            [ "$(grep -c 'No space left on device' err.txt)" -eq 2 ] && pass ||
                fail "-j ${j}: not one line's message and the summary: $(head -c 300 err.txt)"
            ! grep -q 'cannot encode' err.txt && pass || fail "-j ${j}: the batch went on to its last line"
            grep -q "; ${written} files were written" err.txt && pass ||
                fail "-j ${j}: ${written} files, but $(tail -1 err.txt)"
            [ "${written}" -gt 0 ] && [ -z "$(ls -A full | grep -v '^[0-9]*\.png$')" ] && pass ||
                fail "-j ${j}: $(ls -A full | tr '\n' ' ')"
            last=$(ls full | sort -n | tail -1)
            [ "$(zbarimg -q "full/${last}")" = "CODE-128:$((999 + ${last%.png}))" ] && pass ||
                fail "-j ${j}: the last file written, ${last}, is not whole"
        done
    else
        echo "note: not root, the full disk is not tried"
    fi
    ;;
errors)
    expect 64 'unknown option --frobnicate' --frobnicate 123
    expect 64 'unknown symbology "aztec"' -t aztec 123
    expect 64 'cannot tell the format' -o label.jpg 123
    expect 64 'no text given'
    expect 64 '--rotate takes 0, 90, 180 or 270' --rotate 45 123
    expect 64 'give --xdim or --size, not both' --xdim 1mm --size 10x10 123
    expect 64 'unknown unit' --xdim 3furlong 123
    # BMP and WMF go to standard output as the other formats do.
    for f in bmp wmf; do
        "${qm}" -o - --format "${f}" 12345670 >"out.${f}" 2>err.txt &&
            [ "$(identify -format '%m' "out.${f}")" = "$([ "${f}" = bmp ] && echo BMP3 || echo WMF)" ] &&
            [ "$(decoded "out.${f}")" = 'EAN-8:12345670 ' ] && pass ||
            fail "-o - --format ${f}: $(cat err.txt)"
    done
    expect 1 'EAN-13: the check digit .2. is wrong, the right one is .1.' -t ean13 4006381333932
    # Without -t a retail number with a wrong check digit is refused, never
    # drawn as interleaved 2 of 5 or Code 39, and no file is written. The
    # advice draws: taken, zbar reads the digits back as given.
    while IFS='|' read -r text pattern advice read; do
        expect 1 "${pattern}; give -t ${advice} \\(or another symbology\\) to draw these digits" -o wrong.png "${text}"
        [ ! -e wrong.png ] && pass || { fail "${text} was drawn"; rm -f wrong.png; }
        expect_decoded "${read}" advised.png -t "${advice}" "${text}"
    done <<'CASES'
4006381333932|EAN-13: the check digit '2' is wrong, the right one is '1'|code128|CODE-128:4006381333932
036000291453|UPC-A: the check digit '3' is wrong, the right one is '2'|itf|I2/5:036000291453
400638133393|UPC-A: the check digit '3' is wrong, the right one is '0'|itf|I2/5:400638133393
96385075|EAN-8: the check digit '5' is wrong, the right one is '4'|itf|I2/5:96385075
4006381333932+12|EAN-13: the check digit '2' is wrong, the right one is '1'|code128|CODE-128:4006381333932+12
4006381333932 54495|EAN-13: the check digit '2' is wrong, the right one is '1'|code128|CODE-128:4006381333932 54495
12345678901234|EAN-14: the check digit '4' is wrong, the right one is '1'|itf|I2/5:12345678901234
00638804006388 12|EAN-14: an add-on follows an EAN-13, EAN-8, UPC-A or UPC-E, not 14 digits; the EAN-13 of these digits with the add-on is 0638804006388 12|code128|CODE-128:00638804006388 12
04006381333931 12|EAN-14: an add-on follows an EAN-13, EAN-8, UPC-A or UPC-E, not 14 digits; the EAN-13 of these digits with the add-on is 4006381333931 12|code128|CODE-128:04006381333931 12
CASES
    # The EAN-13 that a GTIN-14 opening with 0 is, with its add-on, as the
    # refusal gives it.
    expect_decoded 'EAN-13:0638804006388 EAN-2:12' advised.png '0638804006388 12'
    expect_decoded 'EAN-13:4006381333931 EAN-2:12' advised.png '4006381333931 12'
    expect 1 "ISBN: the check digit '1' is wrong, the right one is '0'" 978-3-16-148410-1
    expect 1 "ISBN: the check digit '1' is wrong, the right one is '0'" -t isbn 978-3-16-148410-1
    expect 1 'EAN-13 takes 13 digits \(12 or 13 digits when its check digit is added\); this text has 11' \
        -t ean13 40063813339
    expect 1 'Code 39 cannot encode .a. \(character 2\)' -t code39 Xabc
    expect 1 'Interleaved 2 of 5 takes an even number of digits' -t itf 12345
    expect 1 'Postnet takes 5, 9 or 11 digits; this text has 4' -t postnet 1234
    expect 1 'none of EAN/UPC, ISBN, .* accepts the text: Code 128 cannot encode byte 0xE9 \(character 1\); give -t and a symbology' $'\xe9t\xe9'
    expect 1 'too small' --size 5x5mm 'Hello, world'
    expect 1 'too low for its text' --height 2px 4006381333931
    # Pictures no scanner or reader could read are refused with the
    # library's reason (exit 64, as any bad option), and no file is left;
    # the same sentences as the Python and JavaScript packages give.
    while IFS='|' read -r file pattern args; do
        # shellcheck disable=SC2086
        expect 64 "^quillmark: cannot draw \"4006381333931\": ${pattern}\$" -o "${file}" ${args} 4006381333931
        [ ! -e "${file}" ] && pass || { fail "${args}: ${file} was written"; rm -f "${file}"; }
    done <<'CASES'
refused.png|the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0% \(in a monochrome PNG each colour is black or white by its lightness\), and a symbol needs 20% or more|--mono --color grey
refused.png|the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0%, and a symbol needs 20% or more|--color white
refused.svg|the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0%, and a symbol needs 20% or more|--color #fff --background #fff
refused.png|the bars and the ground are too alike for a scanner: their reflectances, 80% and 100%, differ by 19%, and a symbol needs 20% or more|--color #e8e8e8
refused.png|the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0% \(laid over white where translucent\), and a symbol needs 20% or more|--color white --background none
refused.eps|the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0% \(as their CMYK inks print on white\), and a symbol needs 20% or more|--color cmyk(0,0,0,0)
refused.pdf|the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0% \(as their CMYK inks print on white\), and a symbol needs 20% or more|--color cmyk(0,0,0,0)
refused.png|a text 1 pixel high cannot draw a digit: a PNG's text needs 6 pixels or more, or none at all|--font-height 1px
refused.png|a text 1 pixel high cannot draw a digit: a PNG's text needs 6 pixels or more, or none at all|--font-height 0.1mm
refused.svg|a text 0.10 mm high is too small to read: it needs 0.50 mm or more, or none at all|--font-height 0.1mm
CASES
    expect 64 '^quillmark: cannot draw "15400141288763": a bearer frame needs the symbology.s quiet zones inside it, 10 modules before the bars and 10 after, or it joins the bars and nothing decodes; the quiet zones given are 0 and 0$' \
        -o refused.png -t itf14 --bearer frame --quiet-zone 0 15400141288763
    [ ! -e refused.png ] && pass || fail "a framed ITF-14 without quiet zones was written"
    # Just inside each rule the symbol is drawn, and zbar reads it: 231
    # grey on white (20.1%), 127 grey black in one bit, the smallest PNG
    # text, the standard quiet zones in a frame.
    expect_decoded 'EAN-13:4006381333931' faint.png --color '#e7e7e7' 4006381333931
    expect_decoded 'EAN-13:4006381333931' dark.png --mono --color '#7f7f7f' 4006381333931
    expect_decoded 'EAN-13:4006381333931' text6.png --font-height 6px 4006381333931
    expect_decoded 'I2/5:15400141288763' framed.png -t itf14 --bearer frame 15400141288763
    expect 0 '' -o light.png --color white --background black 4006381333931
    expect 0 '' -o none.png --font-height 1px --text none 4006381333931
    # A nonzero length that rounds to no unit of the picture is refused,
    # not drawn as the least or as nothing; the unit is named.
    while IFS='|' read -r pattern args; do
        # shellcheck disable=SC2086
        expect 64 "^quillmark: ${pattern}\$" ${args} 4006381333931
    done <<'CASES'
--bwr 0.04mm rounds to 0 pixels at 300 dpi; give at least 0.0424mm \(half a pixel\)|-o r.png --bwr 0.04mm
--bwr 0.04mm rounds to 0 pixels at 300 dpi; give at least 0.0424mm \(half a pixel\)|-o r.svg --dpi 300 --bwr 0.04mm
--bwr 0.0004mm rounds to 0 micrometres, the unit SVG, EPS and PDF take it in; give at least 0.0005mm|-o r.svg --bwr 0.0004mm
--xdim 1e-9mm rounds to 0 micrometres, the unit SVG, EPS and PDF take it in; give at least 0.0005mm|-o r.svg --xdim 1e-9mm
--xdim 0.1mm rounds to 0 pixels at 96 dpi; give at least 0.1323mm \(half a pixel\)|-o r.png --dpi 96 --xdim 0.1mm
--height 0.004mm rounds to 0 hundredths of a millimetre, the unit SVG, EPS and PDF take it in; give at least 0.005mm|-o r.pdf --height 0.004mm
--font-height 0.001in rounds to 0 pixels at 300 dpi; give at least 0.0424mm \(half a pixel\)|-o r.png --font-height 0.001in
--size 0.001mm rounds to 0 pixels at 300 dpi; give at least 0.0424mm \(half a pixel\)|-o r.png --size 10x0.001mm
--height 0.04mm rounds to 0 pixels at 300 dpi; give at least 0.0424mm \(half a pixel\)|-o r.wmf --height 0.04mm
CASES
    # Half a pixel is one, and a reduction of one narrows every bar.
    expect 0 '' -o r1.png --bwr 0.0424mm 4006381333931
    expect 0 '' -o r0.png 4006381333931
    cmp -s r0.png r1.png && fail "--bwr 0.0424mm at 300 dpi changed nothing" || pass
    # A refused text leaves an existing file as it was.
    echo previous >keep.png
    expect 1 'check digit' -o keep.png -t ean13 4006381333932
    [ "$(cat keep.png)" = previous ] && pass || fail "keep.png was changed"
    expect 2 'cannot create a file in' -o keep.png/inside.png 123
    expect 2 'cannot create a file in keep.png: it is not a directory' -o keep.png/inside.bmp 123
    [ -z "$(ls -A | grep '\.tmp$')" ] && pass || fail "a temporary file was left: $(ls -A)"
    # No face for the PNG text at all.
    printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s/fc</cachedir></fontconfig>\n' \
        "${work}" >fonts.conf
    FONTCONFIG_FILE=${work}/fonts.conf expect 3 'out of resources' -o nofont.png 123456
    [ ! -e nofont.png ] && pass || fail "a picture without its text was written"
    FONTCONFIG_FILE=${work}/fonts.conf expect 0 '' -o nofont.png --text none 123456
    # Each of the library's refusals as its exit code: the symbol cannot be
    # drawn (1), the file cannot be written (2), a face fontconfig knows
    # but FreeType cannot load (3: its file emptied behind the cache's
    # back), a picture beyond the library's limits (64).
    mkdir -p broken/fonts broken/cache
    cp "$(fc-match -f '%{file}' 'Liberation Mono')" broken/fonts/mono.ttf
    printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
        "${work}/broken/fonts" "${work}/broken/cache" >broken/fonts.conf
    FONTCONFIG_FILE=${work}/broken/fonts.conf fc-cache "${work}/broken/fonts"
    : >broken/fonts/mono.ttf
    while IFS='|' read -r code pattern args; do
        for f in png svg eps; do
            [ "${f}" != png ] && [ "${code}" -eq 3 ] && continue
            # SVG and EPS at their exact sizes have the vector limits.
            [ "${f}" != png ] && [ "${code}" -eq 64 ] && continue
            # shellcheck disable=SC2086
            FONTCONFIG_FILE=${work}/broken/fonts.conf expect "${code}" "${pattern}" -o "${args%% *}.${f}" ${args#* }
        done
    done <<'CASES'
1|too low for its text|low --height 2px 4006381333931
1|the picture is too small|small --size 5x5mm --dpi 300 Hello
2|cannot create a file in nowhere: there is no such directory|nowhere/x --text none 4006381333931
3|out of resources while drawing|font 4006381333931
64|the picture is beyond the library.s limits|long -t code128 --xdim 200px ABCDEFGHIJ
CASES
    [ -z "$(ls | grep -E '^(low|small|font|long)\.')" ] && pass || fail "a refused picture was written"
    # A full or closed standard output is a file error with a message,
    # whatever was to be written, never success.
    for args in --list --help --version '--detect 4006381333931' '--isbn-to-ean 3-86680-192-0' \
        '-o - 12345670'; do
        for to in full closed; do
            # shellcheck disable=SC2086
            if [ "${to}" = full ]; then "${qm}" ${args} >/dev/full 2>err.txt; else "${qm}" ${args} >&- 2>err.txt; fi
            code=$?
            [ "${code}" -eq 2 ] && grep -q 'cannot write to standard output' err.txt && pass ||
                fail "quillmark ${args} into a ${to} standard output: exit ${code}, '$(cat err.txt)'"
        done
    done
    # Each file error with the system's reason, in every format.
    mkfifo fifo.png
    ln -s missing/x.png dangling.png
    ln -s loop.png loop.png
    mkdir -p folder.png
    long=$(printf 'n%.0s' $(seq 256)).png
    mounted=
    small_fs rofs ro && mounted=rofs/x.png
    small_fs fullfs && : >fullfs/filler && { cat /dev/zero >fullfs/filler; } 2>/dev/null
    [ -n "${mounted}" ] && mounted="${mounted} fullfs/x.png" || echo "note: not root, no full or read-only disk"
    for path in fifo.png dangling.png loop.png folder.png "${long}" ${mounted}; do
        case "${path}" in
            fifo.png) reason='Operation not supported' ;;
            dangling.png) reason='No such file or directory' ;;
            loop.png) reason='Too many levels of symbolic links' ;;
            folder.png) reason='it is a directory' ;;
            rofs/*) reason='Read-only file system' ;;
            fullfs/*) reason='No space left on device' ;;
            *) reason='File name too long' ;;
        esac
        for f in png svg eps pdf bmp wmf; do
            expect 2 "^quillmark: cannot write ${path:0:20}[^:]*: ${reason}\$" --format "${f}" -o "${path}" 123456
        done
    done
    [ -z "$(ls -A rofs fullfs 2>/dev/null | grep -v -e filler -e : -e '^$')" ] && pass ||
        fail "files were left: $(ls -A rofs fullfs)"
    ;;
queries)
    check_out() {
        local want=$1
        shift
        expect 0 '' "$@"
        [ "$(cat out.txt)" = "${want}" ] && pass || fail "quillmark $*: '$(cat out.txt)', not '${want}'"
    }
    # The detection's own order: an add-on composite, not Code 39.
    check_out 'EAN-13 with a 2-digit add-on (ean13+2): 4006381333931+12' --detect 4006381333931+12
    check_out 'EAN-13 (ean13): 4006381333931' --detect 400638133393 --check
    check_out 'ISBN (isbn): 3-86680-192-0' --detect 3-86680-192-0
    check_out 'ISBN (isbn): 978-3-16-148410-0' --detect 978-3-16-148410-0
    check_out 'Interleaved 2 of 5 (itf): 12345678901231' --detect 12345678901231
    # Digits in brackets and a blank are a text, not an element string.
    check_out 'Code 128 (code128): (1999) vintage' --detect '(1999) vintage'
    # ITF-14 as drawn: the GTIN-14 with its check digit added.
    check_out 'Interleaved 2 of 5 (itf): 09501101530003' -t itf14 --detect 0950110153000
    check_out 'RM4SCC (rm4scc): SN34RD1A and its check characters (in the bars only)' -t rm4scc --detect SN34RD1A
    check_out '9783161484100' --isbn-to-ean 978-3-16-148410-0
    # The conversions' failures in English, whatever the library says.
    expect 1 'cannot convert "9791090636071" to an ISBN: a 979 ISBN has no ten-character form' \
        --ean-to-isbn 9791090636071
    expect 1 'to an ISBN: only EAN-13 numbers beginning with 978' --ean-to-isbn 4006381333931
    expect 1 'to an ISBN: it is not an EAN-13 of 13 digits' --ean-to-isbn 978080442957
    # No German reaches the user.
    for args in --list --help '--ean-to-isbn 9791090636071' '--ean-to-isbn 123' '--isbn-to-ean 1' \
        '--detect 123456' '--detect HELLO' '-t itf --detect 123'; do
        # shellcheck disable=SC2086
        "${qm}" ${args} >german.txt 2>&1
        ! LC_ALL=C grep -Eaq 'aus [59]|maxtrix|Keine|Zusatz|g.ltige|Pharma Zentral' german.txt && pass ||
            fail "quillmark ${args}: $(cat german.txt)"
    done
    ! LC_ALL=C grep -Eaq 'aus [59]|maxtrix|Keine|Zusatz|isbn\+2' "${manual}" && pass || fail "German or isbn+2 in the manual page"
    check_out 'Interleaved 2 of 5 (itf): 123456' --detect 123456
    check_out 'Code 39 (code39): HELLO 39' --detect 'HELLO 39'
    check_out 'Code 128 (code128): Hello' --detect Hello
    check_out '9783866801929' --isbn-to-ean 3-86680-192-0
    expect 1 'cannot convert "3-86680-192-1" to an EAN-13' --isbn-to-ean 3-86680-192-1
    # The ISBN-10 without hyphens: its groups are the ISBN Agency's ranges,
    # not fixed places (3-86680-192-0, not 3-866801-92-0).
    check_out '3866801920' --ean-to-isbn 9783866801929
    expect 1 "to an EAN-13: the check character '1' is wrong, the right one is '0'" \
        --isbn-to-ean 3-86680-192-1
    expect 0 '' --version
    grep -Eq '^quillmark [0-9]+\.[0-9]+\.[0-9]+$' out.txt && pass || fail "--version: $(cat out.txt)"
    expect 0 '' --help
    grep -q 'Exit status' out.txt && pass || fail "--help lacks the exit codes"
    # Every listed example draws as its own symbology.
    expect 0 '' --list
    tail -n +2 out.txt >list.txt
    while read -r alias type _; do
        example=$(grep -E "^${alias//+/\\+} " list.txt | sed -E 's/^(\S+\s+){2}.{30} //')
        "${qm}" -t "${alias}" --detect "${example}" >det.txt 2>&1 &&
            grep -q "(${alias})" det.txt && pass || fail "--list example of ${alias}: $(cat det.txt)"
        [ "${type}" != "" ] || fail "no type for ${alias}"
    done <list.txt
    [ "$(wc -l <list.txt)" -eq 34 ] && pass || fail "--list shows $(wc -l <list.txt) symbologies"
    # Every option --help shows is in the manual page.
    "${qm}" --help >help.txt
    for option in $(grep -oE -- '(^| )--[a-z-]+' help.txt | sort -u); do
        grep -qF -- "$(printf '%s' "${option}" | sed 's/-/\\-/g')" "${manual}" && pass ||
            fail "${option} is not in the manual page"
    done
    ;;
gs1)
    # Element strings drawn in every picture format and read back by zbar,
    # FNC1 between fields as the group separator.
    gs=$'\x1d'
    for format in png svg eps; do
        expect_decoded "CODE-128:01095011015300031726123110ABC123" "a.${format}" \
            -t gs1-128 '(01)09501101530003(17)261231(10)ABC123'
        expect_decoded "CODE-128:10AB(1)${gs}0109501101530003" "b.${format}" \
            -t ean128 '[10]AB(1)[01]09501101530003'
    done
    # The printed line, not the encoded bytes.
    expect 0 '' -o a.svg -t gs1-128 '(10)ABC123(01)09501101530003'
    grep -q '>(10) ABC123 (01) 09501101530003<' a.svg && pass || fail "GS1 line: $(grep -o '<text[^<]*<' a.svg)"
    # -t ean128 encodes any other text as given.
    expect_decoded "CODE-128:0101234567890128" c.png -t ean128 0101234567890128
    while IFS='|' read -r elements message; do
        expect 1 "^quillmark: cannot encode \"\\${elements:0:1}?.*\": ${message}\$" \
            -o r.png -t gs1-128 "${elements}"
        [ -e r.png ] && fail "a refused element string left r.png"
    done <<'TABLE'
(01)09501101530004|GS1 \(01\): the check digit '4' is wrong, the right one is '3'
(17)261331|GS1 \(17\): 261331 is not a date \(YYMMDD\)
(10)ABCDEFGHIJKLMNOPQRSTU|GS1 \(10\): at most 20 characters, this has 21
(99999)1|GS1: unknown application identifier \(99999\)
0109501101530003|GS1: an element string starts with an application identifier in brackets, such as \(01\)
TABLE
    # BMP and WMF are laid out by the library as PNG is, the line included.
    for format in bmp wmf; do
        expect_decoded 'CODE-128:0109501101530003' "a.${format}" -t gs1-128 '(01)09501101530003'
    done

    # ITF-14: the check digit added or checked, bearer bars or a frame, in
    # every format.
    for format in png svg eps bmp wmf; do
        for bearer in bars frame none; do
            expect_decoded "I2/5:09501101530003" "i-${bearer}.${format}" -t itf14 \
                --bearer "${bearer}" 0950110153000
        done
    done
    # 0.635 mm modules, 8 pixels at 300 dpi: 10 + 135 + 10 modules (start
    # 4, seven pairs of 18, stop 5 with wide elements of 3); a frame adds
    # two sides of twice the module (16 pixels).
    expect_size 1240x236 s.png -t itf14 --bearer bars --height 20mm 09501101530003
    expect_size 1272x236 f.png -t itf14 --bearer frame --height 20mm 09501101530003
    # At --narrow 2 the quiet zones are ten narrow elements, 20 modules, and
    # the frame stands clear of the bars: 8 * (20 + 241 + 20) pixels and its
    # two sides of twice the narrow element (32 pixels).
    expect_size 2312x236 n.png -t itf14 --narrow 2 --wide 5 --bearer frame --height 20mm \
        09501101530003
    expect_decoded "I2/5:09501101530003" n.png -t itf14 --narrow 2 --wide 5 --bearer frame \
        --height 20mm 09501101530003
    expect 1 "the check digit '4' is wrong, the right one is '3'" -o r.png -t itf14 09501101530004
    expect 1 'ITF-14 takes a GTIN-14 of 13 digits' -o r.png -t itf14 123
    expect 64 '--bearer takes bars, frame or none' -o r.png -t itf14 --bearer box 09501101530003
    ;;
complaints)
    # What users reported against an earlier release, typed again as they
    # typed it: the exit code, what standard error says, and what a reader
    # makes of the picture (ZXing; GS1 as ZXing passes an element string
    # on, ]C1 and the group separator 0x1D after a variable field), or what
    # the query prints. No refused text leaves a file.
    #   CODE|STDERR|READER|READING|ARGS ('' an empty argument)
    # READER: zx:FORMAT (ZXing reads c.png), out (standard output), - (none).
    gs=$'\x1d'
    : >said.txt
    while IFS='|' read -r code pattern reader reading line; do
        [ -z "${code}" ] || [ "${code:0:1}" = '#' ] && continue
        read -ra args <<<"${line}"
        for i in "${!args[@]}"; do [ "${args[i]}" = "''" ] && args[i]=''; done
        rm -f c.png
        expect "${code}" "${pattern}" "${args[@]}"
        cat err.txt >>said.txt
        case "${reader}" in
            zx:*)
                got=$("${zxread}" "${reader#zx:}" c.png 2>&1 | tr '\n' ' ')
                [ "${got}" = "${reading//\\x1d/${gs}} " ] && pass ||
                    fail "quillmark ${line}: ZXing read '$(printf '%s' "${got}" | cat -v)', not '${reading}'" ;;
            out)
                [ "$(cat out.txt)" = "${reading}" ] && pass || fail "quillmark ${line}: printed '$(cat out.txt)'" ;;
        esac
        [ "${code}" -eq 0 ] || [ ! -e c.png ] && pass || fail "quillmark ${line}: refused, but c.png was written"
    done <<'TABLE'
# GS1-128 from an element string, the brackets not in the data; without -t too.
0||zx:GS1|GS1:]C101095011015300031726123110ABC123|-t gs1-128 -o c.png (01)09501101530003(17)261231(10)ABC123
0||zx:GS1|GS1:]C101095011015300031726123110ABC123|-t gs1-128 -o c.png [01]09501101530003[17]261231[10]ABC123
0||zx:GS1|GS1:]C101095011015300031726123110ABC123|-o c.png (01)09501101530003(17)261231(10)ABC123
0||zx:GS1|GS1:]C110ABC123\x1d0109501101530003|-o c.png [10]ABC123[01]09501101530003
1|GS1 \(01\): the check digit '4' is wrong, the right one is '3'$|-||-t gs1-128 -o c.png (01)09501101530004(17)261231
1|GS1 \(17\): 261331 is not a date \(YYMMDD\)$|-||-t gs1-128 -o c.png (01)09501101530003(17)261331
1|GS1 \(10\): at most 20 characters, this has 21$|-||-t gs1-128 -o c.png (10)ABCDEFGHIJKLMNOPQRSTU
1|GS1: unknown application identifier \(99999\)$|-||-t gs1-128 -o c.png (01)09501101530003(99999)1
1|GS1 \(17\): 261331 is not a date \(YYMMDD\); give -t code128 to encode the text as it stands|-||-o c.png (17)261331
# Countries of processing in whole codes of three digits.
0||zx:GS1|GS1:]C10109501101530003425276528040|-t gs1-128 -o c.png (01)09501101530003(425)276528040
1|GS1 \(423\): 3, 6, 9, 12 or 15 digits, this has 4|-||-o c.png (01)09501101530003(423)2765
1|GS1 \(426\): 3 digits, this has 6|-||-o c.png (01)09501101530003(426)276528
# What --detect says of an element string, and of brackets that are not one.
0||out|GS1-128 (gs1-128): (01) 09501101530003 (17) 261231|--detect (01)09501101530003(17)261231
1|GS1 \(01\): the check digit '4' is wrong, the right one is '3'; give -t code128|out||--detect (01)09501101530004
0||out|Code 128 (code128): (99999)1|--detect (99999)1
# Identifiers of GS1's syntax dictionary; an identifier's shape with data
# after it, of an identifier it lacks, is refused, not drawn with its brackets.
# Drawn, with a warning of the requisite another symbol of the label may hold.
0|warning: "\(8200\)http://example.com": GS1 \(8200\): needs \(01\) beside it on the item$|zx:GS1|GS1:]C18200http://example.com|-o c.png (8200)http://example.com
0|GS1 \(4321\): needs \(00\) beside it on the item$|zx:GS1|GS1:]C1010950110153000343211\x1d7240P-7|-o c.png (01)09501101530003(4321)1(7240)P-7
# Refused so with --gs1-strict; identifiers that exclude each other either way.
1|cannot encode "\(02\)09501101530003": GS1 \(02\): needs \(37\) beside it on the item$|-||--gs1-strict -o c.png (02)09501101530003
1|GS1 \(420\): may not be used with \(421\); give -t code128|-||-o c.png (420)12345(421)2761234
1|cannot encode "\(420\)12345\(421\)2761234": GS1 \(420\): may not be used with \(421\)$|-||-t gs1-128 -o c.png (420)12345(421)2761234
# A label's element strings checked together: the SSCC label's three.
0||out||--gs1-check (00)095011010000000018 (02)09501101530003(37)12 (10)ABC(15)261231
0|^quillmark: warning: GS1 \(37\): needs \(00\) beside it on the item$|out||--gs1-check (02)09501101530003(37)12 (10)ABC(15)261231
1|^quillmark: GS1 \(37\): needs \(00\) beside it on the item$|out||--gs1-strict --gs1-check (02)09501101530003(37)12 (10)ABC(15)261231
1|^quillmark: GS1 \(420\): may not be used with \(421\)$|out||--gs1-check (00)095011010000000018(420)12345 (421)2761234
1|^quillmark: GS1 \(17\): 261331 is not a date \(YYMMDD\)$|out||--gs1-check (01)09501101530003 (17)261331
64|no text given|-||--gs1-check
# GS1 Digital Link, the standard's example both ways.
0||out|https://id.gs1.org/01/09506000134352/10/ABC123?17=261231|--to-digital-link (01)09506000134352(17)261231(10)ABC123
0||out|https://example.com/p/01/09506000134352|--to-digital-link (01)09506000134352 --domain https://example.com/p/
0||out|(01)09506000134352(10)ABC123(17)261231|--from-digital-link https://id.gs1.org/01/9506000134352/10/ABC123?17=261231
1|cannot convert "https://id.gs1.org/01/09506000134352/21/1/10/A": GS1 Digital Link \(01\): its qualifiers go in the order|out||--from-digital-link https://id.gs1.org/01/09506000134352/21/1/10/A
1|GS1 \(17\): 261331 is not a date \(YYMMDD\)$|out||--to-digital-link (01)09506000134352(17)261331
1|GS1: unknown application identifier \(1999\); give -t code128 to encode the text as it stands$|-||-o c.png (1999)vintage
1|GS1: unknown application identifier \(9999\); give -t code128|out||--detect [9999]x
# A retail number with a wrong check digit is refused, never another symbology.
1|EAN-13: the check digit '2' is wrong, the right one is '1'; give -t code128 \(or another symbology\) to draw these digits as something else|-||-o c.png 4006381333932
1|UPC-A: the check digit '3' is wrong, the right one is '2'; give -t itf \(or another symbology\)|-||-o c.png 036000291453
1|UPC-A: the check digit '3' is wrong, the right one is '0'; give -t itf \(or another symbology\)|-||-o c.png 400638133393
0||zx:ITF|ITF:036000291453|-t itf -o c.png 036000291453
# ISBN as its EAN-13; a 979 ISBN has no ten-character form.
0||zx:EAN-13|EAN-13:9783161484100|-t isbn -o c.png 978-3-16-148410-0
0||zx:EAN-13|EAN-13:9791090636071|-t isbn -o c.png 979-10-90636-07-1
1|cannot convert "9791234567896" to an ISBN: a 979 ISBN has no ten-character form$|out||--ean-to-isbn 9791234567896
# An empty text draws no empty symbol.
1|cannot encode an empty text|-||-t code128 -o c.png ''
1|cannot encode an empty text|-||-t itf -o c.png ''
1|cannot encode an empty text|-||-o c.png ''
1|cannot encode an empty text|out||--detect ''
TABLE
    # The ISBN line above the bars: first in reading order, before the digits.
    expect 0 '' -t isbn -o i.pdf 978-3-16-148410-0
    [ "$(pdftotext -layout i.pdf - | grep -v '^ *$' | head -1 | tr -s ' ')" = ' ISBN 978-3-16-148410-0' ] ||
        [ "$(pdftotext -layout i.pdf - | grep -v '^ *$' | head -1 | tr -s ' ')" = 'ISBN 978-3-16-148410-0' ] &&
        pass || fail "ISBN line: $(pdftotext -layout i.pdf - | cat -v)"
    for source in "$(dirname "${manual}")/../README.md" "${manual}"; do
        [ -s "${source}" ] && ! grep -q 'isbn+2' "${source}" && pass || fail "isbn+2 in ${source}"
    done
    "${qm}" --help >help.txt && ! grep -q 'isbn+2' help.txt && pass || fail "isbn+2 in --help"
    # Telepen and RM4SCC with their check characters, bar for bar as zint
    # draws them (SN34RD1A and its K: 38 bars); --no-check leaves them off
    # and says that nothing is checked.
    expect 0 '' -t rm4scc -o rm.svg SN34RD1A
    [ "$(svg_states rm.svg)" = "$(zint_states -b 70 -d SN34RD1A)" ] && [ "$(svg_states rm.svg | wc -c)" -eq 38 ] &&
        pass || fail "RM4SCC SN34RD1A: $(svg_states rm.svg), zint $(zint_states -b 70 -d SN34RD1A)"
    expect 0 '' -t telepen --xdim 1px --dpi 300 --text none -o tp.svg 'Telepen 1'
    [ "$(svg_modules tp.svg)" = "$(zint_modules -b 32 -d 'Telepen 1')" ] && pass ||
        fail "Telepen: $(svg_modules tp.svg), zint $(zint_modules -b 32 -d 'Telepen 1')"
    expect 0 'RM4SCC is drawn without its check characters \(--no-check\): nothing in it is checked' \
        -t rm4scc --no-check -o rm0.svg SN34RD1A
    [ "$(svg_states rm0.svg | wc -c)" -eq 34 ] && pass || fail "RM4SCC --no-check: $(svg_states rm0.svg)"
    expect 0 'Telepen is drawn without its check characters \(--no-check\): nothing in it is checked' \
        -t telepen --no-check --xdim 1px --dpi 300 --text none -o tp0.svg 'Telepen 1'
    [ "$(svg_modules tp0.svg)" != "$(svg_modules tp.svg)" ] && pass || fail "Telepen --no-check kept its check"
    # A batch as a user's label list: a byte-order mark, a trailing blank
    # on an EAN-13, blank lines skipped but counted, a NUL and an
    # over-long line named by their numbers.
    mkdir -p labels
    long=$(printf '9%.0s' $(seq 5000))
    printf '\xef\xbb\xbf4006381333931 \n\n  \nHELLO\nAB\0C\n%s\n036000291452\n' "${long}" >labels.txt
    expect 1 'line 5: the line holds a NUL byte' -i labels.txt -o 'labels/%n.png'
    cat err.txt >>said.txt
    grep -q 'line 6: the line is longer than 4096' err.txt && pass || fail "over-long line: $(cat err.txt)"
    [ "$(ls labels | tr '\n' ' ')" = '1.png 4.png 7.png ' ] && pass || fail "batch files: $(ls labels | tr '\n' ' ')"
    [ "$("${zxread}" EAN-13 labels/1.png)" = 'EAN-13:4006381333931' ] && pass ||
        fail "batch line 1: ZXing read '$("${zxread}" EAN-13 labels/1.png)'"
    [ "$("${zxread}" UPC-A labels/7.png)" = 'UPC-A:036000291452' ] && pass ||
        fail "batch line 7: ZXing read '$("${zxread}" UPC-A labels/7.png)'"
    # No German in what the program says: every --list entry, its example
    # detected, and every refusal above.
    "${qm}" --list >said-list.txt
    tail -n +2 said-list.txt | while read -r alias _; do
        example=$(grep -E "^${alias//+/\\+} " said-list.txt | sed -E 's/^(\S+\s+){2}.{30} //')
        "${qm}" -t "${alias}" --detect "${example}" 2>&1
        "${qm}" -t "${alias}" --detect '' 2>&1
        "${qm}" -t "${alias}" --detect $'\x01' 2>&1
    done >>said.txt
    [ "$(grep -c . said.txt)" -gt 100 ] && pass || fail "too few of the program's words to look at"
    cat said-list.txt help.txt >>said.txt
    ! LC_ALL=C grep -Eaiq '\baus [0-9]|maxtrix|keine|zusatz|g.ltig|pr.fziffer|ziffer|stellen|falsch|nicht' said.txt &&
        pass || fail "German in the program's words: $(LC_ALL=C grep -Eai '\baus [0-9]|maxtrix|keine|zusatz|g.ltig|pr.fziffer|ziffer|stellen|falsch|nicht' said.txt | head -3)"
    ;;
hostile)
    # Texts, names and lines meant to drive the user's terminal: every byte
    # a terminal obeys is shown as \xHH, on standard error and in what
    # --detect prints; a UTF-8 letter stays as it is.
    evil=$'\e]0;pwned\a\e[2J'
    others=$'\xc2\x9b1m \x9b2J \xe2\x80\xaeRTL \x7f \xc3\xa9'
    printf '%s\n' "${evil}${others}" >evil-list.txt
    mkdir -p evil
    while IFS='|' read -r code where args; do
        eval "set -- ${args}"
        "${qm}" "$@" >out.txt 2>err.txt
        got=$?
        cat out.txt err.txt >said.txt
        [ "${got}" -eq "${code}" ] || { fail "${where}: exit ${got}, not ${code}: $(cat -v said.txt)"; continue; }
        # Controls but the newline, DEL, the C1 controls (raw or as UTF-8)
        # and the right-to-left override.
        LC_ALL=C perl -ne 'exit 1 if /[\x00-\x09\x0B-\x1F\x7F\x9B]|\xE2\x80\xAE/' said.txt &&
            LC_ALL=C grep -Fq '\x1B]0;pwned\x07\x1B[2' said.txt && pass ||
            fail "${where}: raw controls or no \\x1B in: $(cat -v said.txt)"
        case "${where}" in *text*)
            LC_ALL=C grep -Fq '\xC2\x9B1m \x9B2J \xE2\x80\xAERTL \x7F é' said.txt && pass ||
                fail "${where}: C1, DEL, override or é not as \\xHH and é: $(cat -v said.txt)" ;;
        esac
    done <<'ROWS'
1|the text refused|-t ean13 -o evil/a.svg "${evil}${others}"
0|--detect's answer|--detect "${evil}"
1|the text of a batch line|-t ean13 -i evil-list.txt -o 'evil/%n.svg'
1|the text converted|--isbn-to-ean "${evil}${others}"
64|a symbology's name|-t "qr${evil}" 12345670
64|an option's value|--xdim "3${evil}mm" 12345670
2|an output file's folder|-o "${evil}/a.svg" 12345670
2|an input file|-i "${evil}.txt" -o 'evil/%n.svg'
ROWS

    # A reader that has gone away: the picture, the lists and the answers on
    # standard output are exit 2 with the system's reason, not death by
    # SIGPIPE (141). The pipe's reader is closed before the program starts
    # (perl is part of every Debian), so no race decides.
    closed() {
        local fd=$1
        shift
        perl -e 'my $fd = shift; pipe(my $r, my $w) or die; close $r;
                 open(($fd == 1 ? \*STDOUT : \*STDERR), ">&", $w) or die; exec @ARGV or die' "${fd}" "$@"
    }
    while IFS='|' read -r what args; do
        eval "set -- ${args}"
        closed 1 "${qm}" "$@" 2>err.txt
        got=$?
        [ "${got}" -eq 2 ] && grep -q '^quillmark: cannot write to standard output: Broken pipe$' err.txt &&
            pass || fail "${what} into a closed pipe: exit ${got}, $(cat err.txt)"
    done <<'ROWS'
an SVG|-o - 12345670
a PNG|--format png -o - 4006381333931
--list|--list
--help|--help
--version|--version
--detect|--detect 4006381333931
--isbn-to-ean|--isbn-to-ean 3-86680-192-0
ROWS
    # A batch's report of a bad line into a closed pipe on standard error:
    # the batch goes on, and the report it could not give is a file error.
    mkdir -p closed-err
    printf '12345670\n\xff\n4006381333931\n' >closed-err.txt
    closed 2 "${qm}" -i closed-err.txt -o 'closed-err/%n.svg' >out.txt
    got=$?
    [ "${got}" -eq 2 ] && [ "$(ls closed-err | tr '\n' ' ')" = '1.svg 3.svg ' ] && pass ||
        fail "a batch report into a closed pipe: exit ${got}, files $(ls closed-err | tr '\n' ' ')"

    # The progress bar on a real terminal (script(1) gives the program a
    # pseudo-terminal, stty its width): redrawn at most ten times a second
    # and once at the end, never wider than the terminal short of its last
    # column. The bound on the bytes follows the time the batch took, so a
    # slow machine only widens it.
    seq 1 20000 | sed 's/^/A/' >bar-list.txt
    while IFS='|' read -r lines width setting; do
        rm -rf bar
        mkdir bar
        start=$(date +%s%N)
        head -n "${lines}" bar-list.txt >bar-input.txt
        script -q -e -c "stty ${setting}; exec '${qm}' -i bar-input.txt -o 'bar/%n.svg' -j 4" /dev/null \
            </dev/null >bar.out 2>&1
        got=$?
        took=$(($(date +%s%N) - start))
        bytes=$(wc -c <bar.out)
        # A redraw is a carriage return, the line and the erase to its end.
        most=$(((took / 100000000 + 3) * (width + 4)))
        longest=$(tr '\r' '\n' <bar.out | sed 's/\x1b\[K//g' | awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }')
        last=$(tr '\r' '\n' <bar.out | sed 's/\x1b\[K//g' | grep . | tail -1)
        [ "${got}" -eq 0 ] && [ "$(ls bar | wc -l)" -eq "${lines}" ] && pass ||
            fail "bar (${setting}): exit ${got}, $(ls bar | wc -l) files"
        [ "${bytes}" -le "${most}" ] && pass ||
            fail "bar (${setting}): ${bytes} bytes to the terminal in $((took / 1000000)) ms, more than ${most}"
        [ "${longest}" -le $((width - 1)) ] && pass ||
            fail "bar (${setting}): a line of ${longest} columns on a terminal of ${width}"
        [[ "${last}" == *"${lines} drawn"* ]] && pass || fail "bar (${setting}): it ends with '${last}'"
    done <<'ROWS'
20000|40|cols 40
2000|25|cols 0; export COLUMNS=25
2000|100|cols 100
ROWS
    # A bad line's report takes a line of its own: the bar is cleared
    # before it and drawn again after.
    rm -rf bar
    mkdir bar
    { seq 1 3000 | sed 's/^/A/'; printf '\xff\n'; seq 3002 6000 | sed 's/^/A/'; } >bar-input.txt
    script -q -e -c "stty cols 80; exec '${qm}' -i bar-input.txt -o 'bar/%n.svg' -j 4" /dev/null \
        </dev/null >bar.out 2>&1
    tr '\r' '\n' <bar.out | sed 's/\x1b\[K//g' | grep -q '^quillmark: line 3001: cannot encode "\\xFF"' &&
        [ "$(tr '\r' '\n' <bar.out | sed 's/\x1b\[K//g' | grep . | tail -1 | grep -o '[0-9]* drawn')" = '6000 drawn' ] &&
        pass || fail "a report under the bar: $(tr '\r' '\n' <bar.out | grep -a -C1 'line 3001' | cat -v)"

    # %t never leaves the pattern's folder nor makes a hidden file: a slash
    # is _, a name that would start with a dot starts with _. Each file
    # holds its own line's text, read back by zbar.
    mkdir -p names-dir/out
    cd names-dir
    printf '%s\n' '..' '.' '.hidden' '/' '../x' '../../up' '/etc/q' 'a/../b' '~/y' >names.txt
    touch before-mark
    for pattern in 'out/%t' 'out/%t.svg'; do
        rm -rf out
        mkdir out
        "${qm}" -i names.txt -o "${pattern}" --format svg 2>err.txt
        got=$?
        ext=${pattern#out/%t}
        want="$(printf '%s\n' _.. _. _.hidden _ _.._x _.._.._up _etc_q a_.._b __y | sed "s/\$/${ext}/" | LC_ALL=C sort | tr '\n' ' ')"
        have="$(ls -A out | LC_ALL=C sort | tr '\n' ' ')"
        [ "${got}" -eq 0 ] && [ "${have}" = "${want}" ] && pass ||
            fail "%t names (${pattern}): exit ${got}, '${have}', not '${want}': $(cat err.txt)"
        outside=$(find .. -newer before-mark ! -path '../names-dir' ! -path '../names-dir/out' ! -path '../names-dir/out/*' \
            ! -name err.txt -print)
        [ -z "${outside}" ] && pass || fail "%t names (${pattern}) wrote outside out/: ${outside}"
    done
    while read -r text name; do
        [ "$(decoded "out/${name}" | sed 's/^[^:]*://')" = "${text} " ] && pass ||
            fail "out/${name} reads '$(decoded "out/${name}")', not '${text}'"
    done <<'ROWS'
.. _...svg
.hidden _.hidden.svg
../x _.._x.svg
/etc/q _etc_q.svg
ROWS
    cd ..

    # A name met again in a regular file is told from a hash met again by
    # reading the earlier line again, by its number, past the blank lines,
    # the byte-order mark, the blanks and the CRLF around it: the second
    # line is refused and the first keeps its file.
    mkdir -p again
    {
        printf '\xef\xbb\xbf  ITEM/1 \r\n'
        seq 2 1500 | sed 's/^/l/'
        printf '\n\n\t  \nITEM/7\r\n'
        seq 1505 2999 | sed 's/^/m/'
        printf 'ITEM_1\nITEM 7\n'
    } >again.txt
    expect 2 'line 3000: again/ITEM_1.svg is the file of line 1 already' -t code39 -i again.txt -o 'again/%t.svg'
    grep -q 'line 3001: again/ITEM_7.svg is the file of line 1504 already' err.txt &&
        [ "$(ls again | tr '\n' ' ')" = 'ITEM_1.svg ITEM_7.svg ' ] &&
        [ "$(decoded again/ITEM_1.svg)$(decoded again/ITEM_7.svg)" = 'CODE-39:ITEM/1 CODE-39:ITEM/7 ' ] &&
        pass || fail "names met again: $(ls again | tr '\n' ' '), $(grep -v 'cannot encode' err.txt)"
    # Names met again after the table of names has doubled three times.
    expect 2 'line 20001: grown/ITEM_7_LABEL.svg is the file of line 7 already' -t gs1-128 \
        -i <(seq 1 20000 | sed 's|.*|ITEM/&/LABEL|'; printf 'ITEM_%s_LABEL\n' 7 3001 19999 4096) \
        -o 'grown/%t.svg'
    [ "$(grep -c 'is the file of line' err.txt)" -eq 4 ] &&
        grep -q 'line 20003: grown/ITEM_19999_LABEL.svg is the file of line 19999 already' err.txt &&
        pass || fail "names after the table grew: $(grep 'is the file of line' err.txt)"
    # Two names of one hash (found by Pollard's rho over texts of 16 hex
    # digits, hashing each as the path c/TEXT.svg; another hash needs
    # another pair): from a file both are drawn,
    # each holding its own text; from a pipe, which cannot be read again,
    # the hash decides and the second is refused.
    printf '1e701dfa919e4026\n316bdf6b9ec2fe65\n' >collide.txt
    mkdir -p c
    expect 0 '' -t code128 -i collide.txt -o 'c/%t.svg'
    [ "$(decoded c/1e701dfa919e4026.svg)$(decoded c/316bdf6b9ec2fe65.svg)" = \
        'CODE-128:1e701dfa919e4026 CODE-128:316bdf6b9ec2fe65 ' ] && pass ||
        fail "one hash, two names: $(ls c | tr '\n' ' ')"
    rm -rf c
    mkdir c
    expect 2 'line 2: c/316bdf6b9ec2fe65.svg is the file of line 1 already' -t code128 \
        -i <(cat collide.txt) -o 'c/%t.svg'
    [ "$(ls c)" = 1e701dfa919e4026.svg ] && pass || fail "one hash from a pipe: $(ls c | tr '\n' ' ')"
    ;;
manynames)
    # A batch with %t keeps its file names as hashes, 128 MiB at most: 6
    # million names (lines every symbology refuses, so that nothing is
    # written) fit under a limit of 320 MiB of address space that their
    # names alone would pass; the line past the most is refused with the
    # reason and the batch stops. A sanitizer's shadow memory outgrows any
    # such limit, and its checks make six million lines slow: there the
    # group is skipped.
    # The loader's list read whole: grep -q leaving a pipe early would fail
    # it under pipefail, and the group would run.
    if grep -Eq 'lib(a|t)san' <<<"$(ldd "${qm}")"; then
        echo "SKIP: no limit on the address space holds a sanitizer's shadow memory"
        exit 77
    fi
    limit=(prlimit --as=$((320 * 1024 * 1024)) --)
    mkdir -p many
    seq 1000000001 1006291457 | sed 's/.*/ITEM-&-LABEL/' |
        "${limit[@]}" "${qm}" -t gs1-128 -i - -o 'many/%t.svg' 2>err.txt
    got=$?
    refused=$(grep -c 'cannot encode "ITEM-' err.txt)
    [ "${got}" -eq 3 ] && [ "${refused}" -eq 6291456 ] &&
        [ "$(tail -1 err.txt)" = 'quillmark: line 6291457: a batch with %t keeps at most 6291456 file names to tell that no two lines share one; the lines from here on are not drawn (split the list, or give -o a pattern with %n and no %t)' ] &&
        pass || fail "6291457 names: exit ${got}, ${refused} lines refused, then $(grep -v 'cannot encode' err.txt | head -3)"
    ;;
words)
    # The shared table of option words (tests/picture_words.tsv), which the
    # library's, Python's and JavaScript's tests read too: each word given
    # as the program's option draws, or is refused with the library's
    # sentence naming the option as typed. The program writes BMP and WMF
    # too, so its --format is not the library's; --mono and the other
    # switches take no value. A picture is drawn only where the case says
    # it is taken.
    cases=${manual%/docs/quillmark.1}/tests/picture_words.tsv
    tried=0
    while IFS=$'\t' read -r setup name value want; do
        case "${setup}" in '#'*|'') continue ;; esac
        case "${name}" in
            format) continue ;;
            mono|quiet-marks|spread-text) [ -z "${value}" ] || continue ;;
        esac
        args=(-o w.png)
        for word in ${setup}; do
            case "${word}" in
                -) ;;
                format=*) args=(-o "w.${word#format=}") ;;
                *) args+=("--${word%%=*}" "${word#*=}") ;;
            esac
        done
        if [ -z "${value}" ]; then args+=("--${name}"); else args+=("--${name}" "${value}"); fi
        tried=$((tried + 1))
        if [ "${want%% *}" = refused ]; then
            sentence=${want#refused }
            sentence=${sentence//\{name\}/--${name}}
            "${qm}" "${args[@]}" 4006381333931 >out.txt 2>err.txt
            got=$?
            [ "${got}" -eq 64 ] && [ "$(head -1 err.txt)" = "quillmark: ${sentence}" ] && pass ||
                fail "${args[*]}: exit ${got}, '$(cat err.txt)', not 64 and 'quillmark: ${sentence}'"
        else
            # Taken: drawn (without text, which a small module makes too
            # small to read), a warning of the module's pixels allowed.
            "${qm}" "${args[@]}" --text none 4006381333931 >out.txt 2>err.txt
            got=$?
            [ "${got}" -eq 0 ] && ! grep -qv '^quillmark: warning: ' err.txt && pass ||
                fail "${args[*]}: exit ${got}, '$(cat err.txt)', not 0"
        fi
        rm -f w.png w.svg
    done <"${cases}"
    [ "${tried}" -gt 50 ] && pass || fail "only ${tried} cases of ${cases} tried"
    # The colours reach the picture as the library read them: a CSS name
    # in the SVG, and an opacity that makes black too faint to scan refused
    # for it (drawn opaque, it would be taken).
    expect 0 '' -o navy.svg --color navy --text none 4006381333931
    grep -q 'fill="#000080"' navy.svg && pass || fail "--color navy: $(grep -o 'fill="[^"]*"' navy.svg | sort -u | tr '\n' ' ')"
    expect 64 'differ by 16% \(laid over white where translucent\)' -o faint.png --color '#00000014' 4006381333931
    [ ! -e faint.png ] && pass || fail "a translucent colour too faint to scan was drawn"
    ;;
matrix)
    # The two-dimensional symbologies, named with -t alone: every format
    # read back by zbar as the text drawn, the options' effect seen by the
    # decoder and the picture's size, and the refusals said.
    url='https://id.gs1.org/01/09506000134352/10/ABC123?17=261231'
    for f in png svg eps pdf bmp wmf; do
        expect 0 '' -t qr -o "q.${f}" "${url}"
        [ "$(decoded "q.${f}")" = "QR-Code:${url} " ] && pass || fail "-t qr .${f}: $(decoded "q.${f}")"
        expect 0 '' -t qr --rotate 90 -o "r.${f}" HELLO
        [ "$(decoded "r.${f}")" = "QR-Code:HELLO " ] && pass || fail "--rotate 90 .${f}: $(decoded "r.${f}")"
    done
    # Version 1 with the quiet zone of 4: 29 modules of 4 pixels at 300 dpi.
    expect 0 '' -t qr --xdim 4px -o v1.png HELLO
    [ "$(identify -format '%wx%h' v1.png)" = "116x116" ] && pass || fail "v1.png is $(identify -format '%wx%h' v1.png)"
    # Version 10 asked for: 57 modules.
    expect 0 '' -t qr --symbol-size 10 --xdim 4px -o v10.png HELLO
    [ "$(identify -format '%wx%h' v10.png)" = "260x260" ] && pass || fail "v10.png is $(identify -format '%wx%h' v10.png)"
    [ "$(decoded v10.png)" = "QR-Code:HELLO " ] && pass || fail "v10.png: $(decoded v10.png)"
    # UTF-8 through its ECI, and the text below.
    expect 0 '' -t qr --eci utf8 --text below -o u.png 'Grüße 日本'
    [ "$(decoded u.png)" = "QR-Code:Grüße 日本 " ] && pass || fail "u.png: $(decoded u.png)"
    expect 0 '' -t gs1-qr -o g.png '(01)09501101530003(17)261231'
    [ "$(decoded g.png)" = "QR-Code:010950110153000317261231 " ] && pass || fail "g.png: $(decoded g.png)"
    # Refused, with the library's reasons.
    expect 64 'quillmark: --ecc takes L, M, Q or H' -t qr --ecc X HELLO
    expect 1 'version 1 at error correction level H' -t qr --ecc H --symbol-size 1 -o no.png 123456789012345678901234567890
    [ ! -e no.png ] && pass || fail "a symbol too small for its text was drawn"
    expect 1 'check digit' -t gs1-qr -o no.png '(01)09501101530004'
    expect 1 'no symbology accepts' -t qr,code128 -o no.png $'gr\xfc'
    # Never picked by the program's detection.
    "${qm}" --detect 'https://example.com/' >det.txt 2>&1
    grep -q 'QR' det.txt && fail "--detect picked QR Code: $(cat det.txt)" || pass
    "${qm}" --help >help.txt
    grep -q -- '--ecc LEVEL' help.txt && grep -q -- '--symbol-size N' help.txt && grep -q 'gs1-datamatrix' help.txt && pass || fail "--help lacks the two-dimensional options"
    ;;
*)
    echo "unknown group ${group}"
    exit 2
    ;;
esac

echo "${group}: ${passes} passed, ${failures} failed"
[ "${failures}" -eq 0 ]

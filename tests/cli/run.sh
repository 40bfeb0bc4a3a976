#!/usr/bin/env bash
# The quillmark program from the outside: command lines with their exit
# codes, messages and files. Every drawn file is read back by a real decoder
# (zbarimg), SVG after rsvg-convert, EPS after Ghostscript, WMF after
# libwmf's wmf2gd; sizes are read by ImageMagick's identify; the codes zbar
# cannot read are compared bar by bar with zint's --dump.
#   run.sh GROUP QUILLMARK
set -uo pipefail
group=$1
qm=$2
# The readers come from scripts/packages/cli.txt; without them a local
# build skips the tests (exit 77) and says so.
for tool in zbarimg rsvg-convert gs wmf2gd identify zint; do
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
        *.eps) gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r300 -dEPSCrop \
                   -sOutputFile="${file}.png" "${file}" ;;
        *.pdf) gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r300 \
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
    expect 0 '' -t telepen --xdim 1px --text none -o tp.svg ABC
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
    for face in 'Liberation Mono' "Mono) pop (\\ ' \"<&"; do
        expect_decoded 'EAN-13:4006381333931' face.eps --font "${face}" 4006381333931
        expect_decoded 'EAN-13:4006381333931' face.svg --font "${face}" 4006381333931
        expect_decoded 'EAN-13:4006381333931' face.pdf --font "${face}" 4006381333931
        # The PDF carries the face it was drawn in, whole.
        pdffonts face.pdf | grep -qE ' TrueType +WinAnsi +yes no ' && pass ||
            fail "PDF font with --font ${face}: $(pdffonts face.pdf 2>&1)"
    done
    grep -qF "(Mono\\) pop \\(\\\\ ' \"<&) cvn findfont" face.eps && pass ||
        fail "EPS font name: $(grep findfont face.eps)"
    # CSS escapes (\5c, \27) inside XML's: librsvg read the face back above.
    grep -qF "font-family=\"&apos;Mono) pop (\\5c  \\27  &quot;&lt;&amp;&apos;, monospace\"" face.svg && pass ||
        fail "SVG font name: $(grep -o 'font-family="[^"]*"' face.svg | head -1)"
    # A face of bitmap strikes only (one bit a pixel, from
    # fonts-terminus-otb): AddressSanitizer watches that the glyph rows are
    # read by their pitch.
    if fc-match -f '%{file}' Terminus | grep -q terminus; then
        expect_decoded 'EAN-13:4006381333931' bitmap.png --font Terminus --font-height 16px 4006381333931
        expect_decoded 'CODE-128:Bitmap' bitmap90.png --font Terminus --font-height 16px --rotate 90 Bitmap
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
    expect 0 '' -o ean.svg --xdim 0.33mm --height 20mm 4006381333931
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
        expect 0 '' -o qz.svg --xdim 1px --height 50px -t code128 ${args} ABC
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
    # Without --height the standard's bars at the module of 4 pixels: GS1's
    # 69.24 modules for EAN-13 and UPC-A (277 pixels), 55.24 for EAN-8
    # (221); 15% of Code 128's length of 68 modules but at least 6.35 mm
    # (75 pixels); BMP the 20 mm it always had.
    while read -r bars args; do
        # shellcheck disable=SC2086
        expect 0 '' -o std.svg ${args}
        got=$(grep -o 'M[0-9]* [0-9]*h[0-9]*v[0-9]*' std.svg | sed 's/.*v//' | sort -n | head -1)
        [ "${got}" = "${bars}" ] && pass || fail "${args}: bars ${got} high, not ${bars}"
    done <<'CASES'
277 4006381333931
277 -t upca 036000291452
221 96385074
75 -t code128 ABC
CASES
    expect_size 452x236 std.bmp 4006381333931
    # The digits in OCR B at GS1's height below the bars, in every format;
    # --quiet-marks puts ">" after EAN-13 (and "<" before EAN-8).
    expect 0 '' -o marks.svg --quiet-marks 4006381333931
    grep -q "font-family=\"&apos;OCR B&apos;" marks.svg && pass || fail "EAN-13 not in OCR B"
    grep -q '>&gt;</text>' marks.svg && pass || fail "--quiet-marks drew no >"
    grep -q '>&lt;</text>' marks.svg && fail "EAN-13 has a < mark" || pass
    expect 0 '' -o plain.svg 4006381333931
    grep -q '&gt;</text>' plain.svg && fail "a > mark without --quiet-marks" || pass
    expect 0 '' -o marks8.eps --quiet-marks 96385074
    grep -q '^gsave.*(<) dup' marks8.eps && grep -q '^gsave.*(>) dup' marks8.eps && pass ||
        fail "--quiet-marks: EAN-8 without its < and > marks"
    expect_decoded 'EAN-13:4006381333931' marks.png --quiet-marks 4006381333931
    # Code 128's text one centred line, or with --spread-text a character
    # under each symbol character.
    for spread in '' --spread-text; do
        # shellcheck disable=SC2086
        expect 0 '' -o line.svg -t code128 ${spread} CODE
        got=$(grep -c '<text ' line.svg)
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
    # EPS and SVG state their size in physical units: 452 dots at 300 dpi
    # are 108.48 points and 38.27 mm.
    expect 0 '' -o ean.eps --xdim 0.33mm --height 20mm 4006381333931
    grep -q '^%%HiResBoundingBox: 0 0 108.4800 56.6400$' ean.eps && pass ||
        fail "EPS bounding box: $(grep HiRes ean.eps)"
    grep -q 'width="38.2693mm" height="19.9813mm"' ean.svg && pass || fail "SVG size: $(head -2 ean.svg)"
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
    # The bounds computed from the symbol: Code 128 of ABCDEFGHIJ is 165
    # modules with its quiet zones, so 200 pixels a module is 33000 long,
    # and 20 pixels a module 3300, by 20000 pixels high over 2^25.
    expect 64 'would be 33000 pixels long, over the 32767' -o big.png -t code128 --xdim 200px ABCDEFGHIJ
    expect 64 'would be 33000 pixels long' -o big.bmp -t code128 --xdim 200px ABCDEFGHIJ
    for f in png bmp; do
        expect 64 'would be 3300 by 20000 pixels, over 33554432 in all' -o "big.${f}" -t code128 \
            --xdim 20px --height 20000px ABCDEFGHIJ
    done
    [ ! -e big.png ] && [ ! -e big.bmp ] && pass || fail "a picture beyond the bounds was written"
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
    ;;
errors)
    expect 64 'unknown option --frobnicate' --frobnicate 123
    expect 64 'unknown symbology "qr"' -t qr 123
    expect 64 'cannot tell the format' -o label.jpg 123
    expect 64 'no text given'
    expect 64 '--rotate takes 0, 90, 180 or 270' --rotate 45 123
    expect 64 'give --xdim or --size, not both' --xdim 1mm --size 10x10 123
    expect 64 'unknown unit' --xdim 3furlong 123
    expect 64 'BMP and WMF are written to files only' -o - --format bmp 123
    expect 1 'EAN-13: the check digit .2. is wrong, the right one is .1.' -t ean13 4006381333932
    # Without -t a retail number with a wrong check digit is refused, never
    # drawn as interleaved 2 of 5 or Code 39, and no file is written.
    while IFS='|' read -r text pattern; do
        expect 1 "${pattern}; give -t itf \\(or another symbology\\) to draw these digits" -o wrong.png "${text}"
        [ ! -e wrong.png ] && pass || { fail "${text} was drawn"; rm -f wrong.png; }
    done <<'CASES'
4006381333932|EAN-13: the check digit '2' is wrong, the right one is '1'
036000291453|UPC-A: the check digit '3' is wrong, the right one is '2'
400638133393|UPC-A: the check digit '3' is wrong, the right one is '0'
96385075|EAN-8: the check digit '5' is wrong, the right one is '4'
4006381333932+12|EAN-13: the check digit '2' is wrong, the right one is '1'
4006381333932 54495|EAN-13: the check digit '2' is wrong, the right one is '1'
12345678901234|EAN-14: the check digit '4' is wrong, the right one is '1'
CASES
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
            # shellcheck disable=SC2086
            FONTCONFIG_FILE=${work}/broken/fonts.conf expect "${code}" "${pattern}" -o "${args%% *}.${f}" ${args#* }
        done
    done <<'CASES'
1|too low for its text|low --height 2px 4006381333931
1|the picture is too small|small --size 5x5mm Hello
2|cannot create a file in nowhere: there is no such directory|nowhere/x --text none 4006381333931
3|out of resources while drawing|font 4006381333931
64|would be 33000 pixels long, over the 32767|long -t code128 --xdim 200px ABCDEFGHIJ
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
    expect 0 '' --ean-to-isbn 9783866801929
    grep -q '^3-' out.txt && pass || fail "--ean-to-isbn gave '$(cat out.txt)'"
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
    expect 64 'GS1-128 is drawn in PNG, SVG and EPS only' -o a.bmp -t gs1-128 '(01)09501101530003'

    # ITF-14: the check digit added or checked, bearer bars or a frame, in
    # every format.
    for format in png svg eps; do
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
    expect 1 "the check digit '4' is wrong, the right one is '3'" -o r.png -t itf14 09501101530004
    expect 1 'ITF-14 takes a GTIN-14 of 13 digits' -o r.png -t itf14 123
    expect 64 'ITF-14 is drawn in PNG, SVG and EPS only' -o r.wmf -t itf14 09501101530003
    expect 64 '--bearer takes bars, frame or none' -o r.png -t itf14 --bearer box 09501101530003
    ;;
*)
    echo "unknown group ${group}"
    exit 2
    ;;
esac

echo "${group}: ${passes} passed, ${failures} failed"
[ "${failures}" -eq 0 ]

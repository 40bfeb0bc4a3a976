#!/usr/bin/env bash
# The quillmark program from the outside: command lines with their exit
# codes, messages and files. Every drawn file is read back by a real decoder
# (zbarimg), SVG after rsvg-convert, EPS after Ghostscript, WMF after
# libwmf's wmf2gd; sizes are read by ImageMagick's identify.
#   run.sh GROUP QUILLMARK
set -uo pipefail
group=$1
qm=$2
# The readers come from scripts/packages/cli.txt; without them a local
# build skips the tests (exit 77) and says so.
for tool in zbarimg rsvg-convert gs wmf2gd identify; do
    command -v "${tool}" >/dev/null || { echo "SKIP: ${tool} is not installed"; exit 77; }
done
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
        *.wmf) wmf2gd --maxwidth=2400 --maxheight=2400 --maxpect -t png -o "${file}.png" \
                   "${file}" 2>/dev/null ;;
        *) cp "${file}" "${file}.png" ;;
    esac
}

decoded() {
    raster "$1" && zbarimg -q -Sean2.enable -Sean5.enable "$1.png" 2>/dev/null | sort | tr '\n' ' '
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
    for f in png svg eps bmp wmf; do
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
    expect_decoded 'CODE-128:red on yellow' o.png --color '#c00000' --background '#ffff80' 'red on yellow'
    expect_decoded 'CODE-128:no text' p.eps --text none 'no text'
    expect_decoded 'CODE-128:wide quiet' q.svg --quiet-zone 30 --text above 'wide quiet'
    # Standard output carries the SVG itself.
    "${qm}" -o - -t code128 stdout >s.svg 2>err.txt && head -c 5 s.svg | grep -q '<?xml' &&
        [ "$(decoded s.svg)" = 'CODE-128:stdout ' ] && pass || fail "-o - gave no SVG"
    ;;
sizes)
    # EAN-13: 95 modules and quiet zones of 11 and 7; 0.33 mm at 300 dpi
    # is 3.9 dots, so 4: 113 x 4 pixels.
    expect_size 452x236 ean.png --xdim 0.33mm 4006381333931
    expect 0 '' -o ean.svg --xdim 0.33mm 4006381333931
    grep -q 'viewBox="0 0 452 236"' ean.svg && pass || fail "SVG view box: $(head -2 ean.svg)"
    # Code 128 of ABC: start, three characters and the check character of 11
    # modules, the stop of 13, 10 modules of quiet zone on each side: 88.
    # 0.5 mm at 600 dpi is 11.8 dots, so 12.
    expect_size 1056x472 c128.png --xdim 0.5mm --dpi 600 -t code128 ABC
    expect_size 88x100 c128px.png --xdim 1px --height 100px -t code128 ABC
    expect_size 100x88 c128rot.png --xdim 1px --height 100px --rotate 90 -t code128 ABC
    # The whole picture when the size is given, whatever the symbol.
    expect_size 591x236 size.png --size 50x20mm 4006381333931
    expect_size 600x300 sizein.png --size 1x0.5in --dpi 600 'Hello'
    expect_size 640x200 sizepx.png --size 640x200px -t itf 12345670
    expect_size 591x236 size.bmp --size 50x20mm 4006381333931
    # EPS and SVG state their size in physical units: 452 dots at 300 dpi
    # are 108.48 points and 38.27 mm.
    expect 0 '' -o ean.eps --xdim 0.33mm 4006381333931
    grep -q '^%%HiResBoundingBox: 0 0 108.4800 56.6400$' ean.eps && pass ||
        fail "EPS bounding box: $(grep HiRes ean.eps)"
    grep -q 'width="38.27mm" height="19.98mm"' ean.svg && pass || fail "SVG size: $(head -2 ean.svg)"
    # PNG states its resolution, and --mono writes one bit per pixel.
    expect 0 '' -o dpi.png --dpi 600 12345670
    [ "$(identify -units PixelsPerInch -format '%x %y' dpi.png)" = '600 600' ] && pass ||
        fail "PNG resolution: $(identify -units PixelsPerInch -format '%x %y' dpi.png)"
    [ "$(identify -format '%[png:IHDR.bit-depth-orig]' dpi.png)" = 8 ] && pass || fail "PNG depth not 8"
    expect 0 '' -o mono.png --mono 12345670
    [ "$(identify -format '%[png:IHDR.bit-depth-orig]' mono.png)" = 1 ] && pass ||
        fail "PNG --mono depth not 1"
    ;;
batch)
    long=$(printf 'X%.0s' $(seq 300))
    printf '4006381333931\nHELLO-1\n\n%s\nabc\xff\n12345670\n' "${long}" >list.txt
    # Into a folder that is not there: every line is a file error.
    expect 2 'line 1: cannot create a file in out1' -i list.txt -o 'out1/%n-%t.png'
    mkdir -p out1 out8
    expect 1 'line 5: no symbology accepts' -i list.txt -o 'out1/%n-%t.png' -j 1
    grep -q 'line 4: the text is 300 characters long' err.txt && pass || fail "bad line 4: $(cat err.txt)"
    expect 1 'line 5:' -i list.txt -o 'out8/%n-%t.png' -j 8
    ls out1 | sort >names1.txt
    printf '1-4006381333931.png\n2-HELLO-1.png\n6-12345670.png\n' >want.txt
    cmp -s names1.txt want.txt && pass || fail "batch files: $(tr '\n' ' ' <names1.txt)"
    for f in $(cat want.txt); do cmp -s "out1/${f}" "out8/${f}" && pass || fail "-j 8 ${f} differs"; done
    [ "$(decoded out1/2-HELLO-1.png)" = 'CODE-39:HELLO-1 ' ] && pass || fail "batch line 2 unreadable"
    # Standard input, the default pattern, and a pattern that would
    # overwrite one file with every line.
    printf 'ONE\nTWO\n' | "${qm}" -i - -o 'in-%n.svg' 2>err.txt && [ -s in-1.svg ] && [ -s in-2.svg ] &&
        pass || fail "batch from standard input"
    expect 64 'needs %n or %t' -i list.txt -o same.png
    expect 2 'cannot read' -i missing.txt
    # Not on a terminal: no progress bar.
    expect 0 '' -i <(printf 'A1\nA2\n') -o 'p%n.png'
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
    expect 1 'EAN-13 takes 13 digits \(12 or 13 digits when its check digit is added\); this text has 11' \
        -t ean13 40063813339
    expect 1 'Code 39 cannot encode .a. \(character 2\)' -t code39 Xabc
    expect 1 'Interleaved 2 of 5 takes an even number of digits' -t itf 12345
    expect 1 'Postnet takes 5, 9 or 11 digits; this text has 4' -t postnet 1234
    expect 1 'no symbology accepts .* \(tried EAN/UPC' $'\xe9t\xe9'
    expect 1 'too small' --size 5x5mm 'Hello, world'
    expect 1 'too low for its text' --height 2px 4006381333931
    # A refused text leaves an existing file as it was.
    echo previous >keep.png
    expect 1 'check digit' -o keep.png -t ean13 4006381333932
    [ "$(cat keep.png)" = previous ] && pass || fail "keep.png was changed"
    expect 2 'cannot create a file in' -o keep.png/inside.png 123
    expect 2 'cannot write' -o keep.png/inside.bmp 123
    [ -z "$(ls -A | grep '\.tmp$')" ] && pass || fail "a temporary file was left: $(ls -A)"
    # No face for the PNG text at all.
    printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s/fc</cachedir></fontconfig>\n' \
        "${work}" >fonts.conf
    FONTCONFIG_FILE=${work}/fonts.conf expect 3 'no font found' -o nofont.png 123456
    FONTCONFIG_FILE=${work}/fonts.conf expect 0 '' -o nofont.png --text none 123456
    ;;
queries)
    check_out() {
        local want=$1
        shift
        expect 0 '' "$@"
        [ "$(cat out.txt)" = "${want}" ] && pass || fail "quillmark $*: '$(cat out.txt)', not '${want}'"
    }
    # The detection's own order: an add-on composite, not Code 39.
    check_out 'EAN 13+Addon EAN2 (ean13+2): 4006381333931+12' --detect 4006381333931+12
    check_out 'EAN 13 (ean13): 4006381333931' --detect 400638133393 --check
    check_out 'ISBN (isbn): 3-86680-192-0' --detect 3-86680-192-0
    check_out '2 aus 5 interleaved (itf): 123456' --detect 123456
    check_out '3 aus 9 (code39): HELLO 39' --detect 'HELLO 39'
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
        example=$(grep -E "^${alias//+/\\+} " list.txt | sed -E 's/^(\S+\s+){2}.{24} //')
        "${qm}" -t "${alias}" --detect "${example}" >det.txt 2>&1 &&
            grep -q "(${alias})" det.txt && pass || fail "--list example of ${alias}: $(cat det.txt)"
        [ "${type}" != "" ] || fail "no type for ${alias}"
    done <list.txt
    [ "$(wc -l <list.txt)" -eq 34 ] && pass || fail "--list shows $(wc -l <list.txt) symbologies"
    ;;
*)
    echo "unknown group ${group}"
    exit 2
    ;;
esac

echo "${group}: ${passes} passed, ${failures} failed"
[ "${failures}" -eq 0 ]

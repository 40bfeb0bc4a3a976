#!/usr/bin/env bash
# One label as a whole process: the shared objects it loads, as the dynamic
# loader reports them (LD_DEBUG=files), and the face it remembers between
# processes. A label without text loads no font machinery; one whose face a
# process before has remembered loads FreeType but not fontconfig, and is
# the same file, byte for byte, as one drawn through fontconfig.
#   quick_start.sh QUILLMARK STATIC_CXX_RUNTIME(ON|OFF)
set -euo pipefail
qm=$1
static_runtime=$2
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
cd "${work}"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The shared objects the command's process started, by file name.
loaded() {
    LD_DEBUG=files "$@" 2>&1 >/dev/null | sed -n 's/.*calling init: //p' | xargs -r -n1 basename
}

# WHAT must not load (a pattern of names) and must load, for one command.
check() {
    local what=$1 absent=$2 present=$3
    shift 3
    local names
    names=$(loaded "$@")
    if [ -n "${absent}" ] && grep -Eq "${absent}" <<<"${names}"; then
        fail "${what}: loaded $(grep -E "${absent}" <<<"${names}" | tr '\n' ' ')"
    fi
    if [ -n "${present}" ] && ! grep -Eq "${present}" <<<"${names}"; then
        fail "${what}: did not load ${present} ($(tr '\n' ' ' <<<"${names}"))"
    fi
}

fonts='^lib(fontconfig|freetype|expat|png16|brotli)'
runtime=''
[ "${static_runtime}" = ON ] && runtime='|^lib(stdc\+\+|gcc_s)'
for format in png svg eps; do
    export QUILLMARK_FACE_CACHE=${work}/faces-${format}
    check "${format} without text" "${fonts}${runtime}" '^libquillmark' \
        "${qm}" --check -t ean13 --text none -o "none.${format}" 400638133393
    # The first with text asks fontconfig and remembers its choice.
    check "${format}, first with text" "${runtime#|}" '^libfontconfig' \
        "${qm}" --check -t ean13 -o "first.${format}" 400638133393
    check "${format}, remembered face" "^lib(fontconfig|expat)${runtime}" '^libfreetype' \
        "${qm}" --check -t ean13 -o "quick.${format}" 400638133393
    QUILLMARK_FACE_CACHE='' "${qm}" --check -t ean13 -o "asked.${format}" 400638133393
    cmp -s "quick.${format}" "asked.${format}" ||
        fail "${format}: the remembered face drew another file than fontconfig's"
    cmp -s "first.${format}" "asked.${format}" || fail "${format}: the first file differs"
done
[ -n "$(ls faces-png)" ] || fail "no face was remembered"

# A configuration changed since is read again, and its choice drawn.
sed 's#<alias binding="same"><family>Courier New</family><accept><family>Liberation Mono#<alias binding="same"><family>Courier New</family><accept><family>Liberation Serif#' \
    "${FONTCONFIG_FILE}" >fonts.conf
export FONTCONFIG_FILE=${work}/fonts.conf
check "another configuration" '' '^libfontconfig' \
    "${qm}" --check -t code128 --font 'Courier New' -o serif.png Label
check "that configuration again" '^libfontconfig' '' \
    "${qm}" --check -t code128 --font 'Courier New' -o serif.png Label
sed -i 's#Liberation Serif#Liberation Mono#' fonts.conf
touch -d '+2 seconds' fonts.conf
check "the configuration edited" '' '^libfontconfig' \
    "${qm}" --check -t code128 --font 'Courier New' -o mono.png Label
QUILLMARK_FACE_CACHE='' "${qm}" --check -t code128 --font 'Courier New' -o asked.png Label
cmp -s mono.png asked.png || fail "the edited configuration's face was not drawn"
cmp -s serif.png mono.png && fail "the edit changed nothing: the case proves nothing"

[ "${failures}" -eq 0 ] || exit 1
echo "quick start: all passed"

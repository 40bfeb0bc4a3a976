#!/usr/bin/env bash
# Nothing below the exports calls an export. The export layer is the files
# under src/api/ (the parameter block, the registry, type detection and
# the exported wrappers) and under src/windows/ (BarToHdc and the file and
# clipboard exports); no other file under src/ calls a function that
# include/quillmark.h declares QUILLMARK_API. Such a file may define an
# export (its definition names it on the line that says QUILLMARK_API) and
# name one in a comment or a string: a call is an export's name followed by
# "(" anywhere else, comments and strings left out.
set -euo pipefail
source_dir=$1
header="${source_dir}/include/quillmark.h"
names=$(grep -v '^[[:space:]]*#' "${header}" |
        sed -n 's/.*QUILLMARK_API[^(]*[[:space:]*]\([A-Za-z_][A-Za-z0-9_]*\)[[:space:]]*(.*/\1/p' |
        sort -u)
[ -n "${names}" ] || { echo "no QUILLMARK_API function in ${header}"; exit 1; }
pattern="\\b($(echo "${names}" | paste -sd'|'))\\s*\\("
status=0
while IFS= read -r -d '' file; do
    case "${file#"${source_dir}"/}" in
        src/api/* | src/windows/*) continue ;;
    esac
    # Comments and strings blanked, lines kept, then every line that names
    # an export before "(" and does not define it.
    calls=$(perl -0777 -pe 's{/\*.*?\*/}{$& =~ tr/\n//cdr}gse; s{//[^\n]*}{}g;
                            s{"(?:\\.|[^"\\\n])*"}{""}g' "${file}" |
            grep -nP "${pattern}" | grep -v 'QUILLMARK_API' || true)
    if [ -n "${calls}" ]; then
        echo "${file#"${source_dir}"/} calls an export:"
        echo "${calls}" | sed 's/^/  line /'
        status=1
    fi
done < <(find "${source_dir}/src" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z)
[ "${status}" -ne 0 ] || echo "no file below the exports calls one of $(echo "${names}" | wc -l) exports"
exit "${status}"

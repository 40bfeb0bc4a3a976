#!/usr/bin/env bash
# Every relative link and image of every Markdown file (markdown_files.sh)
# resolves: the file or folder it names exists, and an anchor (#section,
# or FILE.md#section) is a heading of that file, as GitHub spells a
# heading's anchor (lower case, ASCII punctuation dropped, blanks as
# hyphens, a repeated heading with -1, -2, ...; a heading with other
# punctuation, a dash or a sign, is spelt otherwise there, so keep such
# marks out of headings that are linked), or an <a id> or <a name> of it.
# Links with a scheme (https:, mailto:) are left alone, and so is what
# stands in code: fenced blocks and `code spans`.
#   links.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

# The text of a file outside its fenced blocks, and without its code spans
# unless asked to keep them (a heading's anchor keeps their words).
prose() {
    awk -v keep="${2:-}" '
        /^ *(```|~~~)/ { fenced = !fenced; next }
        fenced { next }
        !keep { gsub(/`[^`]*`/, "") }
        { print }
    ' "$1"
}

# The anchors a file has, one a line.
anchors() {
    prose "$1" keep | awk '
        /^#+[ \t]/ {
            text = $0
            sub(/^#+[ \t]+/, "", text)
            sub(/[ \t]+#*[ \t]*$/, "", text)
            # Link markup keeps its words: [words](target) counts as words.
            while (match(text, /\[[^]]*\]\([^)]*\)/)) {
                inner = substr(text, RSTART + 1, RLENGTH - 2)
                sub(/\]\(.*/, "", inner)
                text = substr(text, 1, RSTART - 1) inner substr(text, RSTART + RLENGTH)
            }
            slug = tolower(text)
            gsub(/[][!"#$%&'"'"'()*+,.\/:;<=>?@\\^`{|}~]/, "", slug)
            gsub(/[ \t]/, "-", slug)
            if (slug in seen) { n = ++seen[slug]; slug = slug "-" n } else seen[slug] = 0
            print slug
        }
        {
            line = $0
            while (match(line, /<a (id|name)="[^"]*"/)) {
                found = substr(line, RSTART, RLENGTH)
                sub(/^<a (id|name)="/, "", found)
                print substr(found, 1, length(found) - 1)
                line = substr(line, RSTART + RLENGTH)
            }
        }
    '
}

# LINE TARGET for every link and image of a file: [text](target),
# ![alt](target "title"), <img src="target">, [label]: target.
targets() {
    prose "$1" | awk '
        {
            line = $0
            while (match(line, /\]\([^)]*\)/)) {
                target = substr(line, RSTART + 2, RLENGTH - 3)
                sub(/^</, "", target); sub(/>.*$/, "", target)
                sub(/[ \t].*$/, "", target)
                print NR, target
                line = substr(line, RSTART + RLENGTH)
            }
            line = $0
            while (match(line, /<img[^>]* src="[^"]*"/)) {
                target = substr(line, RSTART, RLENGTH)
                sub(/^.* src="/, "", target)
                print NR, substr(target, 1, length(target) - 1)
                line = substr(line, RSTART + RLENGTH)
            }
            if (match($0, /^ {0,3}\[[^]]+\]:[ \t]+[^ \t]+/)) {
                target = $0
                sub(/^ *\[[^]]+\]:[ \t]+/, "", target)
                sub(/[ \t].*$/, "", target)
                print NR, target
            }
        }
    '
}

failures=0
checked=0
while read -r markdown; do
    directory=$(dirname "${source_dir}/${markdown}")
    while read -r line target; do
        [ -n "${target}" ] || continue
        case "${target}" in [a-zA-Z]*:*) continue ;; esac
        path=${target%%#*}
        anchor=""
        [ "${path}" = "${target}" ] || anchor=${target#*#}
        case "${path}" in
            "") file=${source_dir}/${markdown} ;;
            /*) file=${source_dir}${path} ;;
            *) file=${directory}/${path} ;;
        esac
        checked=$((checked + 1))
        if [ ! -e "${file}" ]; then
            echo "FAIL: ${markdown} line ${line}: ${target}: no ${path}"
            failures=$((failures + 1))
        elif [ -n "${anchor}" ] && { [ ! -f "${file}" ] || ! anchors "${file}" | grep -qxF -- "${anchor}"; }; then
            echo "FAIL: ${markdown} line ${line}: ${target}: no heading or anchor '${anchor}' in ${path:-${markdown}}"
            failures=$((failures + 1))
        fi
    done < <(targets "${source_dir}/${markdown}")
done < <(bash "${here}/markdown_files.sh" "${source_dir}")
[ "${checked}" -gt 0 ] || { echo "FAIL: no relative link found"; failures=$((failures + 1)); }
echo "${checked} relative links and images, ${failures} broken"
[ "${failures}" -eq 0 ]

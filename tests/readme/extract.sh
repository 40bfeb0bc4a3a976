#!/usr/bin/env bash
# Writes the ```sh, ```c, ```python and ```js blocks of a Markdown file into
# a directory, one file a block (001.sh, 002.c, 003.python, 004.js, ...),
# and prints one line per block:
#   FILE LINE MARK [REASON]
# LINE is the line of its opening fence; MARK and REASON what the line
# before the fence says in a comment <!-- readme-test: MARK REASON -->
# (set-up: the fresh stage runs it; skip: no test runs it, and the reason
# says why; gallery: the block that draws the gallery, run like an unmarked
# one and read back by tests/gallery/; service: a session of quillmark
# serve, which tests/serve/ runs on a free port), or - for none. A block fenced by
# another name of one of these languages (bash, shell, console, py,
# python3, javascript, mjs, node) is refused, so that none goes untested by
# its fence's name alone.
#   extract.sh MARKDOWN DIRECTORY
set -euo pipefail
markdown=$1
out=$2
mkdir -p "${out}"
awk -v out="${out}" '
    function close_block() { close(file); inside = 0 }
    inside && /^ *```[[:space:]]*$/ { close_block(); next }
    inside {
        # A block inside a list item: its lines lose the indent of the fence.
        line = $0
        if (substr(line, 1, indent) ~ /^ *$/) line = substr(line, indent + 1)
        print line > file
        next
    }
    # Any other block (cmake, a listing) is passed over whole.
    other && /^ *```[[:space:]]*$/ { other = 0; next }
    other { next }
    /^ *```(sh|c|python|js)[[:space:]]*$/ {
        language = $0
        indent = match(language, /```/) - 1
        sub(/^ *```/, "", language)
        sub(/[[:space:]]*$/, "", language)
        count++
        file = sprintf("%s/%03d.%s", out, count, language)
        printf "" > file
        printf "%03d.%s %d %s\n", count, language, NR, (mark_line && mark_line == NR - 1 ? mark : "-")
        inside = NR
        next
    }
    /^ *```(bash|shell|console|py|python3|javascript|mjs|node)[[:space:]]*$/ {
        printf "extract.sh: line %d: fence shell blocks as sh, Python as python, JavaScript as js\n", NR > "/dev/stderr"
        failed = 1
    }
    /^ *```/ { other = 1; next }
    /^ *<!-- readme-test: [a-z-]+/ {
        mark = $3
        reason = $0
        sub(/^ *<!-- readme-test: [a-z-]+[[:space:]]*/, "", reason)
        sub(/[[:space:]]*-->[[:space:]]*$/, "", reason)
        if (reason != "") mark = mark " " reason
        mark_line = NR
    }
    END {
        if (inside) {
            printf "extract.sh: the block at line %d has no closing fence\n", inside > "/dev/stderr"
            exit 1
        }
        exit failed
    }
' "${markdown}"

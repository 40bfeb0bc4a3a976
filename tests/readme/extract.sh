#!/usr/bin/env bash
# Writes the ```sh and ```c blocks of a Markdown file into a directory, one
# file a block (001.sh, 002.c, ...), and prints one line per block:
#   FILE LINE MARK
# LINE is the line of its opening fence, MARK what the line before the fence
# says in a comment <!-- readme-test: MARK ... --> (set-up: the fresh stage
# runs it; skip: no test runs it, and the comment says why), or - for none.
#   extract.sh MARKDOWN DIRECTORY
set -euo pipefail
markdown=$1
out=$2
mkdir -p "${out}"
awk -v out="${out}" '
    function close_block() { close(file); inside = 0 }
    inside && /^```[[:space:]]*$/ { close_block(); next }
    inside { print > file; next }
    /^```(sh|c)[[:space:]]*$/ {
        language = $0
        sub(/^```/, "", language)
        sub(/[[:space:]]*$/, "", language)
        count++
        file = sprintf("%s/%03d.%s", out, count, language)
        printf "" > file
        printf "%03d.%s %d %s\n", count, language, NR, (mark_line == NR - 1 ? mark : "-")
        inside = 1
        next
    }
    /^<!-- readme-test: [a-z-]+/ {
        mark = $3
        mark_line = NR
    }
    END {
        if (inside) {
            printf "extract.sh: the block at line %d has no closing fence\n", NR > "/dev/stderr"
            exit 1
        }
    }
' "${markdown}"

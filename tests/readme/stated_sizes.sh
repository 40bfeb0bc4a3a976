#!/usr/bin/env bash
# The sizes the Markdown files state, against what the build made: every
# "N KB gzipped" in any of them (markdown_files.sh) is the WebAssembly's
# size, gzipped at level 9 by Node's zlib as js/build.mjs measures it, and must be within
# 5 % (at least 2 KB) of it, so that the figure a reader is given is
# today's. The web stage runs this (js/test/docs.test.mjs) once the
# WebAssembly is built; a run that finds no stated size fails, so that the
# figure cannot go missing unnoticed.
#   stated_sizes.sh SOURCE_DIR WASM_FILE
set -euo pipefail
source_dir=$(cd "$1" && pwd)
wasm=$2
here=$(cd "$(dirname "$0")" && pwd)
[ -f "${wasm}" ] || { echo "FAIL: no ${wasm} (npm run build)"; exit 1; }
bytes=$(node -e 'const { gzipSync } = require("node:zlib");
    console.log(gzipSync(require("node:fs").readFileSync(process.argv[1]), { level: 9 }).length)' "${wasm}")
failures=0
found=0
while read -r markdown; do
    while IFS=: read -r line stated; do
        [ -n "${line}" ] || continue
        found=$((found + 1))
        # Whole kilobytes of 1024 bytes; the tolerance in bytes.
        difference=$((stated * 1024 - bytes))
        tolerance=$((bytes / 20 > 2048 ? bytes / 20 : 2048))
        if [ "${difference#-}" -le "${tolerance}" ]; then
            echo "${markdown} line ${line}: ${stated} KB gzipped, the build's ${bytes} bytes"
        else
            echo "FAIL: ${markdown} line ${line} states ${stated} KB gzipped; the WebAssembly is ${bytes} bytes ($(((bytes + 512) / 1024)) KB) gzipped"
            failures=$((failures + 1))
        fi
    done < <(grep -no '[0-9][0-9]* KB gzipped' "${source_dir}/${markdown}" | sed 's/ KB gzipped$//')
done < <(bash "${here}/markdown_files.sh" "${source_dir}")
[ "${found}" -gt 0 ] || { echo "FAIL: no Markdown file states the WebAssembly's gzipped size"; failures=$((failures + 1)); }
[ "${failures}" -eq 0 ]

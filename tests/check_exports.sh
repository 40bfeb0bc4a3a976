#!/usr/bin/env bash
# The shared library exports exactly the functions of the export list, and
# nothing of its internals or of the Win32 subset it carries.
set -euo pipefail
library=$1
def=$2
expected=$(sed -n 's/^[[:space:]]*\(Bar[A-Za-z0-9]*\)@[0-9]*.*/\1/p' "${def}" | sort)
actual=$(nm -D --defined-only "${library}" | awk '$2 ~ /^[TDBRVWiu]$/ {print $3}' | sed 's/@.*//' | sort)
if [ "${expected}" != "${actual}" ]; then
    echo "exports differ from ${def}:"
    diff <(echo "${expected}") <(echo "${actual}") || true
    exit 1
fi
echo "exports: $(echo "${actual}" | wc -l) functions, as listed"

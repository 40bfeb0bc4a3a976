#!/usr/bin/env bash
# One version everywhere: the header's, which the build takes as its own,
# is the one the program prints and the one the manual page, the Python
# package and the npm package state.
set -euo pipefail
source_dir=$1
program=$2
header=$(sed -n 's/^#define QUILLMARK_VERSION "\([0-9.]*\)"$/\1/p' "${source_dir}/include/quillmark.h")
[ -n "${header}" ] || { echo "no QUILLMARK_VERSION in the header"; exit 1; }
status=0
check() {
    if [ "$2" != "${header}" ]; then
        echo "$1 says '$2', the header ${header}"
        status=1
    fi
}
check "quillmark --version" "$("${program}" --version | sed -n '1s/^quillmark //p')"
check "the manual page" "$(sed -n '1s/^\.TH .*"quillmark \([0-9.]*\)".*/\1/p' "${source_dir}/docs/quillmark.1")"
check "python/pyproject.toml" "$(sed -n 's/^version = "\(.*\)"$/\1/p' "${source_dir}/python/pyproject.toml")"
check "js/package.json" "$(sed -n 's/^  "version": "\(.*\)",$/\1/p' "${source_dir}/js/package.json")"
[ "${status}" -ne 0 ] || echo "version ${header} everywhere"
exit "${status}"

#!/usr/bin/env bash
# One version and one description everywhere: the header's version, which
# the build takes as its own, is the one the program prints and the one the
# manual page, the Python package, the npm package, the pkg-config file and
# the CMake package state; the project()'s description is the one the
# Python package, the npm package and the pkg-config file give. No
# metadata names a licence: none has been chosen.
#   check_versions.sh SOURCE_DIR PROGRAM [BUILD_DIR]
set -euo pipefail
source_dir=$1
program=$2
build=${3:-$(cd "$(dirname "${program}")/.." && pwd)}
header=$(sed -n 's/^#define QUILLMARK_VERSION "\([0-9.]*\)"$/\1/p' "${source_dir}/include/quillmark.h")
[ -n "${header}" ] || { echo "no QUILLMARK_VERSION in the header"; exit 1; }
description=$(sed -n 's/^ *DESCRIPTION "\([^"]*\)".*/\1/p' "${source_dir}/CMakeLists.txt")
[ -n "${description}" ] || { echo "no DESCRIPTION in the project() of CMakeLists.txt"; exit 1; }
status=0
check() {
    if [ "$2" != "$3" ]; then
        echo "$1 says '$2', not '$3'"
        status=1
    fi
}
check "quillmark --version" "$("${program}" --version | sed -n '1s/^quillmark //p')" "${header}"
check "the manual page" "$(sed -n '1s/^\.TH .*"quillmark \([0-9.]*\)".*/\1/p' "${source_dir}/docs/quillmark.1")" "${header}"
check "python/pyproject.toml" "$(sed -n 's/^version = "\(.*\)"$/\1/p' "${source_dir}/python/pyproject.toml")" "${header}"
check "js/package.json" "$(sed -n 's/^  "version": "\(.*\)",$/\1/p' "${source_dir}/js/package.json")" "${header}"
# The CMake package and the .pc file as the build wrote them (when it
# installs: a build with QUILLMARK_INSTALL off writes neither).
if [ -f "${build}/quillmark.pc" ]; then
    check "quillmark.pc" "$(sed -n 's/^Version: //p' "${build}/quillmark.pc")" "${header}"
    check "quillmark.pc's Description" "$(sed -n 's/^Description: //p' "${build}/quillmark.pc")" "${description}"
    check "QuillmarkConfigVersion.cmake" \
        "$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "${build}/QuillmarkConfigVersion.cmake")" "${header}"
    check "QuillmarkConfig.cmake's Quillmark_DESCRIPTION" \
        "$(sed -n 's/^set(Quillmark_DESCRIPTION "\(.*\)")$/\1/p' "${build}/QuillmarkConfig.cmake")" "${description}"
else
    echo "no quillmark.pc in ${build}: a build that installs nothing"
fi
describe() {
    [ "$2" = "${description}" ] || { echo "$1 describes it as '$2', CMakeLists.txt as '${description}'"; status=1; }
}
describe "python/pyproject.toml" "$(sed -n 's/^description = "\(.*\)"$/\1/p' "${source_dir}/python/pyproject.toml")"
describe "js/package.json" "$(sed -n 's/^  "description": "\(.*\)",$/\1/p' "${source_dir}/js/package.json")"
if grep -niE '^ *(license|"license")|licen[cs]e *=|License ::' "${source_dir}/python/pyproject.toml" \
    "${source_dir}/js/package.json" "${source_dir}/cmake/quillmark.pc.in"; then
    echo "a licence is claimed above, and none has been chosen"
    status=1
fi
[ "${status}" -ne 0 ] || echo "version ${header} and one description everywhere, no licence claimed"
exit "${status}"

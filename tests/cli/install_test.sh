#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs a small C
# program against it twice: with pkg-config and with find_package.
#   install_test.sh BUILD_DIR CONSUMER_SOURCE C_COMPILER [FLAGS]
set -euo pipefail
build=$1
consumer=$2
cc=$3
flags=${4:-}
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
prefix=${work}/prefix

cmake --install "${build}" --prefix "${prefix}" >"${work}/install.log"
for f in include/quillmark.h bin/quillmark share/man/man1/quillmark.1; do
    [ -e "${prefix}/${f}" ] || { echo "not installed: ${f}"; exit 1; }
done
library=$(find "${prefix}" -name 'libquillmark.so.*.*.*' | head -1)
[ -n "${library}" ] || { echo "no versioned libquillmark.so"; exit 1; }
soname=$(readelf -d "${library}" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')
[ "${soname}" = libquillmark.so.0 ] || { echo "SONAME ${soname}"; exit 1; }
libdir=$(dirname "${library}")

# The installed program finds its library on its own.
"${prefix}/bin/quillmark" -o "${work}/installed.svg" 4006381333931
grep -q '<path' "${work}/installed.svg"

# pkg-config.
export PKG_CONFIG_PATH=${libdir}/pkgconfig
# shellcheck disable=SC2046
# shellcheck disable=SC2086
"${cc}" -std=c99 -Wall -Werror ${flags} -o "${work}/with-pkg-config" "${consumer}/consumer.c" \
    $(pkg-config --cflags --libs quillmark)
LD_LIBRARY_PATH=${libdir} "${work}/with-pkg-config"

# find_package(Quillmark).
cmake -S "${consumer}" -B "${work}/consumer-build" -DCMAKE_PREFIX_PATH="${prefix}" \
    -DCMAKE_C_COMPILER="${cc}" -DCMAKE_C_FLAGS="${flags}" >"${work}/configure.log"
cmake --build "${work}/consumer-build" >"${work}/build.log"
"${work}/consumer-build/consumer"
echo "installed, linked with pkg-config and find_package, and run"

#!/usr/bin/env bash
# The WebAssembly build of the library's core (QUILLMARK_CORE_ONLY, with
# Debian's emscripten), the JavaScript package over it in js/ and the
# preview page in web/: the package's tests in Node, the page's in headless
# Chromium, then the speed beside bwip-js and JsBarcode. Installs what it
# needs first (as root on Debian 12: scripts/packages/web.txt, and npm's
# packages from js/package-lock.json, from npm's cache when it has them).
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/install-deps.sh build web
if ! command -v npm >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends npm
fi

# The program, which the package's tests ask for the same symbols.
cmake -S . -B build-web-program -DCMAKE_BUILD_TYPE=Release -DQUILLMARK_BUILD_TESTS=OFF \
    -DQUILLMARK_BUILD_BENCH=OFF -DQUILLMARK_BUILD_EXAMPLES=OFF -DQUILLMARK_INSTALL=OFF >/dev/null
cmake --build build-web-program --target quillmark_cli -j4 >/dev/null
export QUILLMARK_PROGRAM="${PWD}/build-web-program/cli/quillmark" QUILLMARK_REQUIRE_PROGRAM=1

cd js
npm ci --prefer-offline --no-audit --no-fund
npm run build
npm test
npm run bench

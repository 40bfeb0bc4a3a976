#!/usr/bin/env bash
# The format check, then a Release build with warnings as errors and every
# CTest test: the unit tests, the oracle tests (zbar, ZXing, zint), the
# program's command lines, the fuzz targets' replays and the threads test.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/test.d/suite.sh

scripts/install-deps.sh build core cli windows-backends
scripts/check-format.sh
run_suite plain -DCMAKE_BUILD_TYPE=Release

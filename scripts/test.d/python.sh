#!/usr/bin/env bash
# The Python package: a wheel and an sdist made by python3-build (the wheel
# built from the sdist alone, so that the sdist is known to carry every
# source it needs), the wheel installed into a fresh venv and its tests run
# there; then the README's install command into a second venv, imported.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

scripts/install-deps.sh build python
# Debian's interpreter by its path: a python3 earlier on PATH (pyenv's, for
# one) sees none of Debian's modules (setuptools, pybind11's build, pytest,
# Pillow).
python=/usr/bin/python3
build="${root}/build-python"
rm -rf "${build}"
mkdir -p "${build}"

"${python}" -m build --no-isolation --outdir "${build}/dist" "${root}/python"
# The program, which the tests ask for the same symbols and words.
cmake -S "${root}" -B "${build}/program" -DCMAKE_BUILD_TYPE=Release -DQUILLMARK_BUILD_TESTS=OFF \
    -DQUILLMARK_BUILD_BENCH=OFF -DQUILLMARK_BUILD_EXAMPLES=OFF -DQUILLMARK_INSTALL=OFF >/dev/null
cmake --build "${build}/program" --target quillmark_cli -j4 >/dev/null
export QUILLMARK_PROGRAM="${build}/program/cli/quillmark" QUILLMARK_REQUIRE_PROGRAM=1
# The system's site packages give the venv Debian's pytest and Pillow.
"${python}" -m venv --system-site-packages "${build}/venv"
"${build}/venv/bin/pip" install --no-index --no-deps "${build}"/dist/quillmark-*.whl
# From the tests' folder, so that the package imported is the installed
# one and not the source folder beside them.
(cd "${root}/python/tests" &&
    "${build}/venv/bin/python" -m pytest -q -p no:cacheprovider --basetemp "${build}/pytest")

"${python}" -m venv --system-site-packages "${build}/readme-venv"
"${build}/readme-venv/bin/pip" install --no-build-isolation "${root}/python"
(cd "${build}" && "${build}/readme-venv/bin/python" -c \
    'import quillmark; assert quillmark.render("4006381333931")[:4] == b"\x89PNG"')
echo "python: the wheel, the sdist and the README's install all work"

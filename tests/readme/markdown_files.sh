#!/usr/bin/env bash
# Lists the checkout's Markdown files, one path a line relative to the
# checkout, README.md first and the rest in C order: every *.md but those
# of git's own folder, npm's and pip's installs and the build folders, so
# that a file added under docs/, bench/, js/ or python/ is tested without
# being named anywhere.
#   markdown_files.sh SOURCE_DIR
set -euo pipefail
cd "$1"
[ -f README.md ] && echo README.md
find . \( -name .git -o -name node_modules -o -name 'build' -o -name 'build-*' -o -name dist \
    -o -name .venv -o -name '*.egg-info' -o -name libquillmark \) -prune -o \
    -type f -name '*.md' -print | sed 's|^\./||' | grep -vx README.md | LC_ALL=C sort

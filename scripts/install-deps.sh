#!/usr/bin/env bash
# Installs every Debian package the build and the tests need: the union of
# the lists in scripts/packages/, or of the lists named (without .txt). Run
# as root on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."

lists=()
if [ "$#" -eq 0 ]; then
    lists=(scripts/packages/*.txt)
else
    for name in "$@"; do lists+=("scripts/packages/${name}.txt"); done
fi
mapfile -t packages < <(cat "${lists[@]}" | sed -e 's/#.*//' -e '/^\s*$/d' | sort -u)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -eq 0 ]; then
    echo "install-deps: everything is installed"
    exit 0
fi

# A package of another architecture (name:arch) is seen by apt only once
# that architecture is enabled.
enabled=$(dpkg --print-architecture; dpkg --print-foreign-architectures)
for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
    grep -qx "${arch}" <<<"${enabled}" || dpkg --add-architecture "${arch}"
done

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"

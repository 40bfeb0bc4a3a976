#!/usr/bin/env bash
# Load figures of quillmark serve beside bwip-js's request handler on Node,
# and of the two HTTP libraries measured for the service (Boost.Beast and
# cpp-httplib, each answering one EAN-13 PNG of the library), in one run:
# wrk at 64 connections for each, every server on 4 cores of its own, wrk on
# 4 others, all on 127.0.0.1. Prints a Markdown table.
#   bench/serve.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-plain}" && pwd)
seconds=${2:-10}
qm=${build}/cli/quillmark
for tool in wrk node curl g++ taskset; do
    command -v "${tool}" >/dev/null || { echo "serve.sh: ${tool} is not installed" >&2; exit 1; }
done
[ -d js/node_modules/bwip-js ] || (cd js && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "${pid}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "${work}"
}
trap cleanup EXIT

# Cores: the servers on 0-3, wrk on 4-7 (or the last four of a smaller machine).
servers=0-3
clients=4-7
[ "$(nproc)" -ge 8 ] || { echo "serve.sh: needs 8 cores" >&2; exit 1; }

for peer in beast httplib; do
    libraries=(-lquillmark)
    [ "${peer}" = httplib ] && libraries+=(-lcpp-httplib)
    g++ -std=c++20 -O2 -I include -I "${build}" -o "${work}/${peer}" "bench/serve_peers/${peer}_png.cpp" \
        -L "${build}" "${libraries[@]}" -Wl,-rpath,"${build}" -pthread
done

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_for() {
    for _ in $(seq 100); do curl -s -o /dev/null "$1" && return 0; sleep 0.05; done
    echo "serve.sh: nothing answers $1" >&2
    exit 1
}

# One wrk run: requests/s, p50, p99, errors.
load() {
    local out
    out=$(taskset -c "${clients}" wrk -t4 -c64 -d"${seconds}s" --latency "$1")
    local rps p50 p99 bad
    rps=$(awk '/^Requests\/sec/ {printf "%.0f", $2}' <<<"${out}")
    p50=$(awk '$1 == "50%" {print $2}' <<<"${out}")
    p99=$(awk '$1 == "99%" {print $2}' <<<"${out}")
    bad=$(grep -E 'Non-2xx|Socket errors' <<<"${out}" | tr -s ' ' | tr '\n' ';' || true)
    echo "${rps}|${p50}|${p99}|${bad:-none}"
}

row() { echo "| $1 | $2 | $(load "$3" | sed 's/|/ | /g') |"; }

port=$(free_port)
taskset -c "${servers}" "${qm}" serve --listen "127.0.0.1:${port}" -j4 --no-access-log 2>/dev/null &
pids+=($!)
bport=$(free_port)
taskset -c "${servers}" node bench/serve_peers/bwipjs.js "${bport}" 4 &
pids+=($!)
# The symbology named, as bwip-js is told its bcid.
ean="text=5901234123457&symbology=ean13"
bwip="bcid=ean13&text=5901234123457&includetext&scale=4&backgroundcolor=FFFFFF"
wait_for "http://127.0.0.1:${port}/healthz"
wait_for "http://127.0.0.1:${bport}/?${bwip}"
# A warm-up of each, then the rows.
taskset -c "${clients}" wrk -t4 -c64 -d2s "http://127.0.0.1:${port}/render?${ean}" >/dev/null
taskset -c "${clients}" wrk -t4 -c64 -d2s "http://127.0.0.1:${bport}/?${bwip}" >/dev/null

echo "| server | label | requests/s | p50 | p99 | errors |"
echo "|---|---|---|---|---|---|"
row "quillmark serve -j4" "EAN-13 PNG" "http://127.0.0.1:${port}/render?${ean}"
row "bwip-js request handler, 4 Node workers" "EAN-13 PNG" "http://127.0.0.1:${bport}/?${bwip}"
row "quillmark serve -j4" "EAN-13 SVG" "http://127.0.0.1:${port}/render?${ean}&format=svg"
row "bwip-js toSVG, 4 Node workers" "EAN-13 SVG" "http://127.0.0.1:${bport}/svg?${bwip}"
for pid in "${pids[@]}"; do kill "${pid}"; done
wait 2>/dev/null || true
pids=()

for peer in beast httplib; do
    pport=$(free_port)
    taskset -c "${servers}" "${work}/${peer}" "${pport}" 4 &
    pids+=($!)
    wait_for "http://127.0.0.1:${pport}/render"
    row "${peer} (the library's PNG only), 4 threads" "EAN-13 PNG" "http://127.0.0.1:${pport}/render"
    kill "${pids[-1]}"
    wait "${pids[-1]}" 2>/dev/null || true
    unset 'pids[-1]'
done

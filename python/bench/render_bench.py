"""10 000 EAN-13 PNG labels drawn to memory from Python and through the C
interface (render_bench_c, the same labels and options), in 1 and 4
threads, with their text and without; the best of a few rounds.

    python3 python/bench/render_bench.py [--c build-python/bench/render_bench_c]
        [--count 10000] [--rounds 3]

Run it with the interpreter the package is installed in; without --c only
the Python side is measured. render_bench_c is a target of python/'s CMake
project (see python/README.md).
"""

from __future__ import annotations

import argparse
import subprocess
import time
from concurrent.futures import ThreadPoolExecutor

import quillmark


def label(i: int) -> str:
    """The i-th label: 400638100000 + i and its check digit, as the C side."""
    text = str(400638100000 + i)
    total = sum(int(c) * (1 if k % 2 == 0 else 3) for k, c in enumerate(text))
    return text + str((10 - total % 10) % 10)


def python_side(labels: list, threads: int, text: str) -> tuple:
    position = None if text == "text" else "none"

    def chunk_of(chunk: list) -> int:
        return sum(len(quillmark.render(t, "ean13", text=position)) for t in chunk)

    start = time.perf_counter()
    if threads == 1:
        made = chunk_of(labels)
    else:
        with ThreadPoolExecutor(max_workers=threads) as pool:
            # One chunk a thread keeps the pool's own overhead out of the figure.
            made = sum(pool.map(chunk_of, [labels[i::threads] for i in range(threads)]))
    return time.perf_counter() - start, made


def c_side(program: str, count: int, threads: int, text: str) -> tuple:
    command = [program, str(count), str(threads)] + ([] if text == "text" else ["none"])
    out = subprocess.run(command, check=True, capture_output=True, text=True)
    seconds, made = out.stdout.split()
    return float(seconds), int(made)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--c", help="the render_bench_c program")
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    labels = [label(i) for i in range(args.count)]
    print(f"{args.count} EAN-13 PNG labels to memory, best of {args.rounds}")
    print(f"{'side':8} {'text':5} {'threads':>7} {'seconds':>9} {'labels/s':>10} {'us/label':>9} {'MB':>7}")
    for text in ("text", "none"):
        for side in ("python", "c"):
            if side == "c" and not args.c:
                continue
            for threads in (1, 4):
                runs = [
                    python_side(labels, threads, text)
                    if side == "python"
                    else c_side(args.c, args.count, threads, text)
                    for _ in range(args.rounds)
                ]
                seconds, made = min(runs)
                print(
                    f"{side:8} {text:5} {threads:>7} {seconds:>9.3f} {args.count / seconds:>10.0f} "
                    f"{seconds / args.count * 1e6:>9.1f} {made / 1e6:>7.2f}"
                )


if __name__ == "__main__":
    main()

"""Whole processes timed side by side: two commands run in turn, A then B,
PAIRS times after a few rounds of warming up, each timed from its spawn to
its exit as the caller waits for it. Prints each command's median wall time
and CPU time (user and system, from the kernel's own count) and the ratio of
A's median to B's, and of the medians of the pairs' own ratios.

    python3 bench/process_pairs.py [--pairs 30] [--warmup 5] NAME :: A... :: B...

Pin the run to one core with taskset, so that both commands meet the same
core and caches; the commands run without a shell.
"""

from __future__ import annotations

import argparse
import os
import statistics
import sys
import time


def timed(argv: list) -> tuple:
    """Wall and CPU seconds of one run of argv, which must succeed."""
    start = time.perf_counter()
    pid = os.posix_spawnp(argv[0], argv, os.environ)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"process_pairs: {' '.join(argv)} failed")
    return wall, usage.ru_utime + usage.ru_stime


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pairs", type=int, default=30)
    parser.add_argument("--warmup", type=int, default=5)
    parser.add_argument("name")
    argv = sys.argv[1:]
    if argv.count("::") != 2:
        parser.error("give the two commands as :: A... :: B...")
    first = argv.index("::")
    second = argv.index("::", first + 1)
    args = parser.parse_args(argv[:first])
    a, b = argv[first + 1 : second], argv[second + 1 :]
    if not a or not b:
        parser.error("give the two commands as :: A... :: B...")
    for _ in range(args.warmup):
        timed(a)
        timed(b)
    runs = [(timed(a), timed(b)) for _ in range(args.pairs)]
    wall_a = statistics.median(r[0][0] for r in runs)
    wall_b = statistics.median(r[1][0] for r in runs)
    cpu_a = statistics.median(r[0][1] for r in runs)
    cpu_b = statistics.median(r[1][1] for r in runs)
    pair_ratio = statistics.median(r[0][0] / r[1][0] for r in runs)
    print(
        f"| {args.name} | {wall_a * 1e3:.2f} ms | {wall_b * 1e3:.2f} ms | {wall_a / wall_b:.2f} "
        f"| {pair_ratio:.2f} | {cpu_a * 1e3:.2f} ms | {cpu_b * 1e3:.2f} ms |"
    )


if __name__ == "__main__":
    main()

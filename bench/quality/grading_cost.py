#!/usr/bin/env python3
"""What print-quality grading adds to a decoded picture's time: the
command-line reader over the corpus (every picture, or every STEP-th), one
thread, with and without --quality, side by side in one run, ROUNDS rounds
each; the smallest sum of the per-file times of the pictures that decode.

    python3 bench/quality/grading_cost.py [--step N] [--rounds N] [CLI [CORPUS]]
"""
import argparse
import glob
import json
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def read(cli, files, extra):
    done = subprocess.run([cli, "-j", "--threads", "1", "--all"] + extra + files, capture_output=True, check=False)
    return {r["file"]: r for r in map(json.loads, done.stdout.decode().splitlines()) if "file" in r}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("cli", nargs="?", default=os.path.join(ROOT, "build", "ecc200"))
    parser.add_argument("corpus", nargs="?", default=os.path.join(ROOT, "build", "bench-corpus"))
    parser.add_argument("--step", type=int, default=1)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    files = sorted(glob.glob(os.path.join(args.corpus, "*.bmp")))[::args.step]
    rounds = [(read(args.cli, files, []), read(args.cli, files, ["--quality"])) for _ in range(args.rounds)]
    decoded = [f for f in files if rounds[0][0][f]["decoded"]]
    plain = min(sum(r[0][f]["ms"] for f in decoded) for r in rounds)
    graded = min(sum(r[1][f]["ms"] for f in decoded) for r in rounds)
    symbols = [s for f in decoded for s in rounds[0][1][f]["symbols"]]
    measured = sum(1 for s in symbols if s["quality"] and s["quality"]["measured"])
    print("| pictures | decoded | symbols | measured | ms without | ms with --quality | ratio |")
    print("|---|---|---|---|---|---|---|")
    print("| %d | %d | %d | %d | %d | %d | %.3f |" % (len(files), len(decoded), len(symbols), measured, plain, graded,
                                                     graded / plain if plain else float("nan")))


if __name__ == "__main__":
    main()

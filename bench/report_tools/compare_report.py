#!/usr/bin/env python3
"""Time ratios of two measured builds (bench/compare): the best of the rounds
per picture and path, summed per category and path.

  compare_report.py ROUNDS_DIR BASE_NAME HEAD_NAME THREADS
"""
import collections
import csv
import glob
import os
import sys

PATHS = ["bmp128", "bmpadaptive", "picture", "bitmap"]


def best_times(pattern):
    best, outcome, category = {}, {}, {}
    for path in sorted(glob.glob(pattern)):
        with open(path, newline="") as f:
            for r in csv.DictReader(f, delimiter="\t"):
                key = (r["name"], r["path"])
                t = float(r["search_ms"])
                best[key] = min(best.get(key, t), t)
                outcome[key] = (r["decoded"], r["correct"])
                category[key] = r["category"]
    return best, outcome, category


def main():
    rounds_dir, base_name, head_name, threads = sys.argv[1:5]
    base, base_out, category = best_times(os.path.join(rounds_dir, "base-*.tsv"))
    head, head_out, _ = best_times(os.path.join(rounds_dir, "head-*.tsv"))
    n_rounds = len(glob.glob(os.path.join(rounds_dir, "base-*.tsv")))
    keys = sorted(set(base) & set(head))
    print(f"# Exact path: {head_name} against {base_name}\n")
    print(f"Same corpus, both builds measured in one run, picture by picture one after the "
          f"other, {n_rounds} round(s); "
          f"per picture and path the best of the rounds; search time only; "
          f"working tree with threads = {threads} (0: the decode loop). "
          "Ratio = after / before (below 1 is faster).\n")
    changed = [k for k in keys if base_out[k] != head_out[k]]
    print(f"Outcomes that differ (decoded, correct): {len(changed)}"
          + ("" if not changed else ": " + ", ".join(f"{n} {p}" for n, p in changed[:20])) + "\n")
    sums = collections.defaultdict(lambda: [0.0, 0.0])
    for k in keys:
        for group in (category[k], "all"):
            for path in (k[1], "all"):
                s = sums[(group, path)]
                s[0] += base[k]
                s[1] += head[k]
    cats = sorted({category[k] for k in keys}) + ["all"]
    print("| category | " + " | ".join(f"{p} before / after s (ratio)" for p in PATHS + ["all"]) + " |")
    print("|---|" + "---|" * (len(PATHS) + 1))
    for c in cats:
        cells = []
        for p in PATHS + ["all"]:
            b, h = sums[(c, p)]
            cells.append(f"{b / 1000:.2f} / {h / 1000:.2f} ({h / b:.2f})" if b > 0 else "–")
        print(f"| {c} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()

"""Summarises bench/compare_full's rounds: per category, the pictures the full
reader reads correctly before and after, and the summed time (the best of the
rounds per picture), with the strategies that read the first symbol after."""
import collections
import csv
import glob
import os
import sys

STRATEGIES = {0: "exact", 0x01: "margin", 0x02: "smooth", 0x04: "contrast", 0x08: "upscale",
              0x10: "mirror", 0x20: "invert", 0x40: "timing-grid", 0x80: "wide-angle",
              0x100: "pattern-fit", 0x200: "damaged"}


def rows(path):
    with open(path, newline="") as f:
        return [r for r in csv.reader(f, delimiter="\t") if r]


def best(rounds_dir, side):
    out = {}
    for path in sorted(glob.glob(os.path.join(rounds_dir, f"{side}.*.tsv"))):
        for r in rows(path):
            name, decoded, correct, ms = r[0], int(r[1]), int(r[2]), float(r[3])
            strategy = int(r[4]) if len(r) > 4 else None
            prev = out.get(name)
            if prev is None or ms < prev["ms"]:
                out[name] = {"decoded": decoded, "correct": correct, "ms": ms, "strategy": strategy,
                             "everCorrect": correct or (prev or {}).get("everCorrect", 0)}
            elif correct:
                prev["everCorrect"] = 1
    return out


def main():
    manifest_path, rounds_dir, base_sha, threads = sys.argv[1:5]
    manifest = {r[0]: r[1] for r in rows(manifest_path)}
    before, after = best(rounds_dir, "base"), best(rounds_dir, "after")
    exact = {r[0]: r for r in rows(os.path.join(rounds_dir, "exact.tsv"))}
    walls = collections.defaultdict(list)
    for side, _, seconds in rows(os.path.join(rounds_dir, "walltimes.tsv")):
        walls[side].append(float(seconds))
    cats = []
    for name, cat in manifest.items():
        if cat not in cats:
            cats.append(cat)
    print(f"# Full reader: {base_sha} (before) against the working tree (after), threads {threads}\n")
    print("| category | n | exact path correct | before correct | after correct | before ms | after ms | after / before | after: read by |")
    print("|---|---|---|---|---|---|---|---|---|")
    tot = collections.Counter()
    lost = []
    for cat in cats + ["all"]:
        names = [n for n, c in manifest.items() if c == cat or cat == "all"]
        bc = sum(before[n]["correct"] for n in names if n in before)
        ac = sum(after[n]["correct"] for n in names if n in after)
        ec = sum(int(exact[n][2]) for n in names if n in exact)
        bms = sum(before[n]["ms"] for n in names if n in before)
        ams = sum(after[n]["ms"] for n in names if n in after)
        by = collections.Counter(STRATEGIES.get(after[n]["strategy"], str(after[n]["strategy"]))
                                 for n in names if n in after and after[n]["correct"])
        print(f"| {cat} | {len(names)} | {ec} | {bc} | {ac} | {bms:.0f} | {ams:.0f} | "
              f"{ams / bms if bms else 0:.2f} | {', '.join(f'{k} {v}' for k, v in by.most_common())} |")
        if cat != "all":
            lost += [n for n in names if n in before and before[n]["correct"] and not after.get(n, {}).get("correct")]
    print()
    for side in ["base", "after", "exact", "zxing"]:
        if walls.get(side):
            print(f"- wall time {side}: {min(walls[side]):.2f} s (rounds: {', '.join(f'{s:.2f}' for s in walls[side])})")
    if lost:
        print(f"\nread before, not after (best round): {', '.join(lost)}")
        never = [n for n in lost if not after[n]["everCorrect"]]
        print(f"never read after in any round: {', '.join(never) if never else 'none'}")


main()

#!/usr/bin/env python3
"""Writes the benchmark report (Markdown and PNG plots) from the tables that
bench/report measured.

  make_report.py RESULTS_DIR OUTPUT_DIR

RESULTS_DIR holds manifest.txt, exact.tsv (ecc200_golden measure), memory.tsv
(ecc200_golden memory lines), walltimes.tsv (what, seconds), exports.tsv
(ecc200_bench_reader exact), and where they ran zxing.txt (ZXingReader's
output) and full.tsv (ecc200_bench_reader full).
"""
import collections
import csv
import os
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

PATHS = ["bmp128", "bmpadaptive", "picture", "bitmap"]
PATH_TITLES = {
    "bmp128": "BMP file, threshold 128",
    "bmpadaptive": "BMP file, adaptive",
    "picture": "picture file",
    "bitmap": "bitmap",
}
CATEGORIES = ["clean", "rotated", "perspective", "blur", "noise", "jpeg", "lowcontrast",
              "inverted", "coloured", "smallmodule", "quietpixel", "large", "damage", "nosymbol"]


def read_tsv(path, header=True, names=None):
    if not os.path.exists(path):
        return []
    with open(path, newline="") as f:
        if header:
            return list(csv.DictReader(f, delimiter="\t"))
        return [dict(zip(names, row)) for row in csv.reader(f, delimiter="\t") if row]


def read_manifest(path):
    names = ["name", "category", "bmp", "picture", "width", "height", "expected", "hash"]
    return {r["name"]: r for r in read_tsv(path, header=False, names=names)}


def percentile(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    k = (len(values) - 1) * p / 100.0
    lo, hi = int(k), min(int(k) + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (k - lo)


def read_zxing(path, manifest):
    """Per picture file name: decoded (any DataMatrix), correct (bytes equal the expected)."""
    by_file = {r["picture"]: r for r in manifest.values()}
    results, current = {}, None
    if not os.path.exists(path):
        return None
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("File:"):
                current = os.path.basename(line.split(":", 1)[1].strip())
                results[current] = {"decoded": 0, "correct": 0}
            elif line.startswith("Bytes:") and current is not None:
                got = "".join(line.split(":", 1)[1].split()).lower()
                results[current]["decoded"] = 1
                expected = by_file.get(current, {}).get("expected", "-")
                if got == expected:
                    results[current]["correct"] = 1
    return {by_file[k]["name"]: v for k, v in results.items() if k in by_file}


def fmt(x, digits=1):
    return "–" if x != x else f"{x:.{digits}f}"


def main():
    results_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    manifest = read_manifest(os.path.join(results_dir, "manifest.txt"))
    exact = read_tsv(os.path.join(results_dir, "exact.tsv"))
    memory = read_tsv(os.path.join(results_dir, "memory.tsv"), header=False,
                      names=["name", "path", "decoded", "before", "after", "per_pixel"])
    walls = {r["what"]: float(r["seconds"]) for r in read_tsv(os.path.join(results_dir, "walltimes.tsv"))}
    exports = read_tsv(os.path.join(results_dir, "exports.tsv"), header=False,
                       names=["name", "decoded", "correct", "ms"])
    full = read_tsv(os.path.join(results_dir, "full.tsv"), header=False,
                    names=["name", "decoded", "correct", "ms"])
    zxing = read_zxing(os.path.join(results_dir, "zxing.txt"), manifest)
    info = {r["what"]: r.get("note", "") for r in read_tsv(os.path.join(results_dir, "walltimes.tsv"))}

    cats = [c for c in CATEGORIES if any(r["category"] == c for r in manifest.values())]
    count = collections.Counter(r["category"] for r in manifest.values())
    by = collections.defaultdict(list)
    for r in exact:
        by[(r["category"], r["path"])].append(r)

    lines = []
    w = lines.append
    w("# ecc200 benchmark report\n")
    w(f"Corpus: {len(manifest)} pictures in {len(cats)} categories "
      "(bench/corpus, seed 1). Exact path: the five exports' search, driven per export path "
      "through the same loaders and decode loop (or the seed search on the threads the Run line names), one picture at a time, "
      "an unreachable time limit.\n")
    machine = os.path.join(results_dir, "machine.txt")
    if os.path.exists(machine):
        with open(machine) as f:
            w("Run: " + "; ".join(line.strip() for line in f if line.strip()) + ".\n")
    if "measure" in walls:
        w(f"Whole corpus, four paths, one process, {info.get('measure', '')}: "
          f"**{walls['measure']:.1f} s** wall time.\n")

    w("## Decode rate per category\n")
    w("Correct decodes (bytes equal the encoded message) / pictures. "
      "`nosymbol` pictures count a decode as wrong.\n")
    head = ["category", "n"] + PATHS
    if zxing is not None:
        head.append("ZXingReader")
    if full:
        head.append("full reader")
    w("| " + " | ".join(head) + " |")
    w("|" + "---|" * len(head))
    exports_by = {r["name"]: r for r in exports}
    full_by = {r["name"]: r for r in full}
    rate_table = {}
    for c in cats + ["all"]:
        names = [n for n, m in manifest.items() if c == "all" or m["category"] == c]
        row = [c, str(len(names))]
        for p in PATHS:
            rows = [r for r in exact if (c == "all" or r["category"] == c) and r["path"] == p]
            good = sum(int(r["correct"]) for r in rows)
            rate_table[(c, p)] = good / max(1, len(rows))
            row.append(f"{good}")
        if zxing is not None:
            good = sum(zxing.get(n, {}).get("correct", 0) for n in names)
            rate_table[(c, "zxing")] = good / max(1, len(names))
            row.append(f"{good}")
        if full:
            good = sum(int(full_by[n]["correct"]) for n in names if n in full_by)
            rate_table[(c, "full")] = good / max(1, len(names))
            row.append(f"{good}")
        w("| " + " | ".join(row) + " |")
    wrong = [r for r in exact if r["decoded"] == "1" and r["correct"] == "0"]
    w(f"\nWrong decodes on the exact path (decoded, other bytes): {len(wrong)}"
      + ("" if not wrong else ": " + ", ".join(f"{r['name']} {r['path']}" for r in wrong)) + ".\n")

    # Pictures that decode on some paths only.
    paths_of = collections.defaultdict(set)
    for r in exact:
        if r["correct"] == "1":
            paths_of[r["name"]].add(r["path"])
    partial = sorted(n for n, s in paths_of.items() if 0 < len(s) < len(PATHS))
    w(f"Pictures that decode on some export paths only: {len(partial)}.\n")
    if partial:
        w("| picture | decodes on |")
        w("|---|---|")
        for n in partial:
            w(f"| {n} | {', '.join(p for p in PATHS if p in paths_of[n])} |")
        w("")

    w("## Time per picture (exact path, search only)\n")
    w("Median and 90th percentile of the search time per picture (ms) and per megapixel "
      "(ms/MP); loading is excluded (shown separately below).\n")
    w("| category | " + " | ".join(f"{p} median / p90 ms" for p in PATHS) + " | "
      + " | ".join(f"{p} median / p90 ms/MP" for p in PATHS) + " |")
    w("|---|" + "---|" * (2 * len(PATHS)))
    for c in cats + ["all"]:
        cells, per_mp = [], []
        for p in PATHS:
            rows = [r for r in exact if (c == "all" or r["category"] == c) and r["path"] == p]
            ms = [float(r["search_ms"]) for r in rows]
            mp = [float(r["search_ms"]) / (int(r["width"]) * int(r["height"]) / 1e6) for r in rows]
            cells.append(f"{fmt(statistics.median(ms) if ms else float('nan'))} / {fmt(percentile(ms, 90))}")
            per_mp.append(f"{fmt(statistics.median(mp) if mp else float('nan'), 0)} / {fmt(percentile(mp, 90), 0)}")
        w(f"| {c} | " + " | ".join(cells) + " | " + " | ".join(per_mp) + " |")
    total = collections.defaultdict(float)
    load = collections.defaultdict(float)
    for r in exact:
        total[r["path"]] += float(r["search_ms"])
        load[r["path"]] += float(r["load_ms"])
    w("\nSum over the corpus, search / loading (s): "
      + ", ".join(f"{p} {total[p] / 1000:.2f} / {load[p] / 1000:.2f}" for p in PATHS) + ".\n")
    nos = [r for r in exact if r["category"] == "nosymbol" and r["decoded"] == "0"]
    if nos:
        per_px = [float(r["search_ms"]) * 1000 / (int(r["width"]) * int(r["height"])) for r in nos]
        w(f"Pictures where nothing decodes (whole search grid, `nosymbol`): median "
          f"{statistics.median(per_px):.2f} µs per pixel per path, p90 {percentile(per_px, 90):.2f}.\n")

    w("## Seed attempts and stage rejections\n")
    w("Per category on the picture-file path: median seed attempts per picture and the mean "
      "share of attempts by region status (1 outside, 4 no edge, 5 no first edge, 6 no second "
      "edge, 7 no right edge, 8 no top edge, 9 no size); candidates = attempts that passed "
      "every stage (handed to the decoder). Per picture and path: `exact.tsv`.\n")
    statuses = ["s1", "s4", "s5", "s6", "s7", "s8", "s9"]
    # The seed search (--threads N) counts attempts only; stages are counted
    # through the decode loop (the default).
    counted = any(int(r[s]) for c in cats for r in by[(c, "picture")] for s in statuses)
    if not counted:
        w("Stage rejections and candidates are counted on the decode loop only (the report's "
          "default, no --threads); this run shows attempts alone.\n")
    w("| category | attempts (median) | candidates (mean) | " + " | ".join(statuses) + " |")
    w("|---|---|---|" + "---|" * len(statuses))
    for c in cats:
        rows = by[(c, "picture")]
        if not rows:
            continue
        attempts = [int(r["attempts"]) for r in rows]
        share = []
        for s in statuses:
            vals = [int(r[s]) / max(1, int(r["attempts"])) for r in rows]
            share.append(f"{100 * statistics.mean(vals):.1f} %" if counted else "–")
        cand = statistics.mean(int(r["candidates"]) for r in rows)
        cand_text = f"{cand:.1f}" if counted else "–"
        w(f"| {c} | {statistics.median(attempts):.0f} | {cand_text} | " + " | ".join(share) + " |")
    w("")

    if memory:
        w("## Peak memory\n")
        w("One child process per picture and path (`ecc200_golden memory`): the rise of the "
          "kernel's high-water mark (VmHWM) from before loading to after the decode, divided by "
          "the picture's pixels. Loading, the picture record, its edge cache and the search "
          "are all included. The edge cache is zeroed memory that becomes resident only where "
          "the search touches it, so a picture whose symbol is found early stays below one "
          "whose whole search grid is walked (`nosymbol`).\n")
        w("| picture | size | path | peak bytes | bytes per pixel |")
        w("|---|---|---|---|---|")
        for r in memory:
            m = manifest.get(r["name"], {})
            w(f"| {r['name']} | {m.get('width')}×{m.get('height')} | {r['path']} | "
              f"{int(r['after']) - int(r['before'])} | {float(r['per_pixel']):.1f} |")
        w("")

    w("## Side by side in one run\n")
    w("Each reader in one process over all picture files of the corpus, one after another "
      "(the picture-file path: JPEG files for the `jpeg` category, BMP files otherwise).\n")
    w("| reader | correct | decoded | wall time (s) | ratio to ecc200 exact |")
    w("|---|---|---|---|---|")
    ours = walls.get("exports")
    if exports and ours:
        w(f"| ecc200 exact (DataMatrixDecodeImageFile) | {sum(int(r['correct']) for r in exports)} | "
          f"{sum(int(r['decoded']) for r in exports)} | {ours:.2f} | 1.00 |")
    if full and walls.get("full"):
        w(f"| ecc200 full reader (ecc200_read_file, {info.get('full', '')}) | "
          f"{sum(int(r['correct']) for r in full)} | {sum(int(r['decoded']) for r in full)} | "
          f"{walls['full']:.2f} | {walls['full'] / ours:.2f} |")
    else:
        w("| ecc200 full reader | not in this build (no ecc200_read_file) | | | |")
    if zxing is not None and walls.get("zxing"):
        w(f"| ZXingReader -format DataMatrix ({info.get('zxing', '')}) | "
          f"{sum(v['correct'] for v in zxing.values())} | {sum(v['decoded'] for v in zxing.values())} | "
          f"{walls['zxing']:.2f} | {walls['zxing'] / ours:.3f} |")
    elif zxing is None:
        w("| ZXingReader | not installed | | | |")
    w("\nZXingReader is only run, as a command; its decodes count as correct when its "
      "`Bytes:` equal the encoded message.\n")
    if zxing is not None and exports:
        ours_only = [r["name"] for r in exports if r["correct"] == "1" and not zxing.get(r["name"], {}).get("correct")]
        theirs_only = [r["name"] for r in exports if r["correct"] != "1" and zxing.get(r["name"], {}).get("correct")]
        for title, names in (("ecc200 exact reads, ZXingReader does not", ours_only),
                             ("ZXingReader reads, ecc200 exact does not", theirs_only)):
            per_cat = collections.Counter(manifest[n]["category"] for n in names)
            w(f"{title}: {len(names)} (" + ", ".join(f"{c} {per_cat[c]}" for c in cats if per_cat[c]) + ").\n")

    # Plots.
    plot_rates(rate_table, cats, zxing is not None, bool(full), os.path.join(out_dir, "decode_rate.png"))
    plot_times(exact, os.path.join(out_dir, "time_vs_size.png"))
    w("## Plots\n")
    w("![decode rate per category](decode_rate.png)\n")
    w("![search time against picture size](time_vs_size.png)\n")
    w("## Per picture\n")
    w("Picture-file path: search time, seed attempts and attempts by region status "
      "(all paths: `exact.tsv`).\n")
    w("| picture | size | decoded | ms | attempts | " + " | ".join(statuses) + " |")
    w("|---|---|---|---|---|" + "---|" * len(statuses))
    for r in sorted((r for r in exact if r["path"] == "picture"), key=lambda r: r["name"]):
        w(f"| {r['name']} | {r['width']}×{r['height']} | {'yes' if r['correct'] == '1' else 'no'} | "
          f"{float(r['search_ms']):.1f} | {r['attempts']} | " + " | ".join(r[s] for s in statuses) + " |")
    with open(os.path.join(out_dir, "report.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def plot_rates(rates, cats, with_zxing, with_full, path):
    series = [(p, PATH_TITLES[p]) for p in PATHS]
    if with_full:
        series.append(("full", "ecc200 full reader"))
    if with_zxing:
        series.append(("zxing", "ZXingReader"))
    fig, ax = plt.subplots(figsize=(13, 5.5))
    width = 0.8 / len(series)
    xs = range(len(cats))
    for i, (key, title) in enumerate(series):
        ax.bar([x + (i - (len(series) - 1) / 2) * width for x in xs],
               [100 * rates.get((c, key), 0) for c in cats], width, label=title)
    ax.set_xticks(list(xs))
    ax.set_xticklabels(cats, rotation=30, ha="right")
    ax.set_ylabel("correct decodes (%)")
    ax.set_ylim(0, 105)
    ax.set_title("Decode rate per category (nosymbol: no decode is right, so 0 % is correct)")
    ax.legend(fontsize=8, ncol=len(series), loc="upper center", bbox_to_anchor=(0.5, -0.22))
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def plot_times(exact, path):
    fig, axes = plt.subplots(1, 4, figsize=(16, 4.5), sharey=True)
    for ax, p in zip(axes, PATHS):
        rows = [r for r in exact if r["path"] == p]
        for decoded, colour, label in (("1", "tab:blue", "decoded"), ("0", "tab:red", "not decoded")):
            sel = [r for r in rows if r["decoded"] == decoded]
            ax.scatter([int(r["width"]) * int(r["height"]) / 1e6 for r in sel],
                       [max(0.01, float(r["search_ms"])) for r in sel], s=10, c=colour,
                       alpha=0.6, label=label)
        ax.set_xscale("log")
        ax.set_yscale("log")
        ax.set_title(PATH_TITLES[p])
        ax.set_xlabel("picture size (megapixels)")
        ax.grid(alpha=0.3, which="both")
    axes[0].set_ylabel("search time (ms)")
    axes[0].legend(fontsize=8)
    fig.suptitle("Exact search time per picture against picture size")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


if __name__ == "__main__":
    main()

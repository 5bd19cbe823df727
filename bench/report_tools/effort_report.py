#!/usr/bin/env python3
"""Writes the effort report (Markdown and two PNG plots) from what
bench/report_effort measured.

  effort_report.py WORK_DIR OUTPUT_DIR NAME

WORK_DIR holds manifest_default.txt and manifest_wide.txt, runs.tsv (what,
wall, user and system seconds, peak MB, exit status of every measured
process), exact.tsv and full_EFFORT_tTHREADS.tsv (ecc200_bench_reader
--bytes), all_EFFORT.tsv (--all on the many pictures), zxing31.json and
all_zxing31.json (ZXingReader 3.1.1 -json), zxing14.txt (ZXingReader 1.4)
and machine.txt.
"""
import collections
import csv
import json
import os
import shutil
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

DEFAULT_CATEGORIES = ["clean", "rotated", "perspective", "blur", "noise", "jpeg", "lowcontrast",
                      "inverted", "coloured", "smallmodule", "quietpixel", "large", "damage", "nosymbol"]
WIDE_CATEGORIES = ["blank", "smooth", "texture", "grid", "text", "codes", "onpage", "ongrid", "onphoto",
                   "photo_large", "many"]
EFFORTS = ["fast", "balanced", "thorough"]


def read_rows(path):
    if not os.path.exists(path):
        return []
    with open(path, newline="") as f:
        return [row for row in csv.reader(f, delimiter="\t") if row]


def read_pictures(work):
    pictures = {}
    for set_name in ("default", "wide"):
        for row in read_rows(os.path.join(work, f"manifest_{set_name}.txt")):
            expected = set(row[8].split(",")) if len(row) > 8 else ({row[6]} if row[6] != "-" else set())
            pictures[row[0]] = {"name": row[0], "category": row[1], "set": set_name, "file": row[3],
                                "mp": int(row[4]) * int(row[5]) / 1e6, "expected": expected,
                                "count": len(expected)}
    return pictures


def read_bench(path, full):
    """Per picture: the symbols' bytes (hex) and milliseconds."""
    out = {}
    for row in read_rows(path):
        hexes = row[5 if full else 4]
        out[row[0]] = {"symbols": [] if hexes == "-" else hexes.split(","), "ms": float(row[3]),
                       "limited": full and len(row) > 6 and row[6] == "2"}
    return out


def read_zxing31(path, pictures):
    by_file = {p["file"]: n for n, p in pictures.items()}
    out = {n: {"symbols": [], "ms": None} for n in pictures} if os.path.exists(path) else None
    if out is None:
        return None
    with open(path, errors="replace") as f:
        for line in f:
            line = line.strip()
            if not line.startswith("{"):
                continue
            try:
                r = json.loads(line)
            except ValueError:
                continue
            n = by_file.get(os.path.basename(r.get("FilePath", "")))
            if n is not None and "Bytes" in r:
                out[n]["symbols"].append("".join(r["Bytes"].split()).lower())
    return out


def read_zxing14(path, pictures):
    if not os.path.exists(path):
        return None
    by_file = {p["file"]: n for n, p in pictures.items()}
    out = {n: {"symbols": [], "ms": None} for n in pictures}
    current = None
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("File:"):
                current = by_file.get(os.path.basename(line.split(":", 1)[1].strip()))
            elif line.startswith("Bytes:") and current is not None:
                out[current]["symbols"].append("".join(line.split(":", 1)[1].split()).lower())
    return out


def judge(picture, result):
    """(read correctly, wrong decodes) for one picture: read when a symbol's
    bytes are an expected message; wrong for each symbol that is none."""
    if result is None:
        return 0, 0
    symbols = result["symbols"]
    good = any(s in picture["expected"] for s in symbols)
    wrong = sum(1 for s in symbols if s not in picture["expected"])
    return int(good), wrong


def fmt_s(x):
    return "–" if x is None else (f"{x:.2f}" if x < 100 else f"{x:.0f}")


def main():
    work, out_dir, name = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(out_dir, exist_ok=True)
    pictures = read_pictures(work)
    runs = {r[0]: {"wall": float(r[1]), "cpu": float(r[2]) + float(r[3]), "peak": float(r[4]), "exit": r[5]}
            for r in read_rows(os.path.join(work, "runs.tsv"))[1:]}

    readers = [("exact", "ecc200 exact exports", read_bench(os.path.join(work, "exact.tsv"), False))]
    # The exports report no status: a call that took its whole time limit was ended by it.
    limit_path = os.path.join(work, "exact_limit.txt")
    if os.path.exists(limit_path):
        with open(limit_path) as f:
            exact_limit = float(f.read().strip())
        for r in readers[0][2].values():
            r["limited"] = r["ms"] >= exact_limit * 0.999
    for effort in EFFORTS:
        for threads, label in (("0", "cores"), ("1", "1 thread")):
            key = f"full_{effort}_t{threads}"
            readers.append((key, f"ecc200 {effort}, {label}", read_bench(os.path.join(work, key + ".tsv"), True)))
    z31 = read_zxing31(os.path.join(work, "zxing31.json"), pictures)
    z14 = read_zxing14(os.path.join(work, "zxing14.txt"), pictures)
    if z31 is not None:
        readers.append(("zxing31", "ZXingReader 3.1.1", z31))
    if z14 is not None:
        readers.append(("zxing14", "ZXingReader 1.4 (Debian)", z14))
    readers = [r for r in readers if r[2] or r[0].startswith("zxing")]
    results = {key: data for key, _, data in readers}
    titles = {key: title for key, title, _ in readers}
    cats = [c for c in DEFAULT_CATEGORIES + WIDE_CATEGORIES if any(p["category"] == c for p in pictures.values())]
    in_cat = {c: [n for n, p in pictures.items() if p["category"] == c] for c in cats}
    no_symbol = [c for c in cats if all(pictures[n]["count"] == 0 for n in in_cat[c])]

    def score(key, names):
        good = wrong = 0
        for n in names:
            g, w = judge(pictures[n], results[key].get(n))
            good += g
            wrong += w
        return good, wrong

    def cat_seconds(key, c):
        if key.startswith("zxing"):
            run = runs.get(f"category_{key}_{c}")
            return run["wall"] if run else None
        ms = [results[key][n]["ms"] for n in in_cat[c] if n in results[key]]
        return sum(ms) / 1000 if ms else None

    lines = []
    w = lines.append
    w("# Effort levels against the peers\n")
    n_default = sum(1 for p in pictures.values() if p["set"] == "default")
    w(f"Pictures: the corpus ({n_default}, `ecc200_corpus --seed 1`) and the wide set "
      f"({len(pictures) - n_default}, `ecc200_corpus --seed 1 --set wide`), {len(cats)} categories, "
      f"{sum(p['mp'] for p in pictures.values()):.0f} megapixels. Each reader is one process over all "
      "picture files (JPEG files where the manifest names one, BMP otherwise), one after another on "
      "this machine. The full reader runs with the time limit the Run line names (`default`: the "
      "library's own, 5 s a call), the exact exports with the same (5 s for `default`), the peers "
      "with none.\n")
    machine = os.path.join(work, "machine.txt")
    if os.path.exists(machine):
        with open(machine) as f:
            w("Run: " + "; ".join(line.strip() for line in f if line.strip()) + ".\n")
    w("Threads: `cores` is the full reader's default (`threads` 0: the machine's cores); `1 thread` is "
      "`--threads 1`. The exact exports search on one thread. ZXingReader reads a picture on one thread "
      "(its README names no threads option); the CPU time against the wall time below shows it. "
      "ZXingReader 3.1.1 runs with `-formats DataMatrix -json` and reports every symbol it finds "
      "(its default); 1.4 with `-format DataMatrix`.\n")
    w("Read correctly: a symbol's bytes equal the picture's message (one of them for `many`). "
      "Wrong decodes: symbols whose bytes are no message of the picture, any decode on a picture "
      "without a symbol included.\n")

    # Whole run.
    peer_wall = runs.get("zxing31", {}).get("wall")
    w("## Whole run\n")
    w("| reader | wall time (s) | CPU time (s) | read, corpus | read, wide set | wrong decodes | ended by the time limit | wall / ZXingReader 3.1.1 |")
    w("|---|---|---|---|---|---|---|---|")
    default_names = [n for n, p in pictures.items() if p["set"] == "default"]
    wide_names = [n for n, p in pictures.items() if p["set"] == "wide"]
    for key, title, _ in readers:
        run = runs.get(key, {})
        g1, w1 = score(key, default_names)
        g2, w2 = score(key, wide_names)
        ratio = f"{run['wall'] / peer_wall:.2f}" if run and peer_wall else "–"
        limited = sum(1 for r in results[key].values() if r.get("limited"))
        limited_text = str(limited) if key.startswith("full_") or key == "exact" else "–"
        w(f"| {title} | {fmt_s(run.get('wall'))} | {fmt_s(run.get('cpu'))} | {g1} / {len(default_names)} | "
          f"{g2} / {len(wide_names)} | {w1 + w2} | {limited_text} | {ratio} |")
    w("")

    # Targets.
    w("## The targets for balanced and fast\n")
    w("What the effort work must reach, from this run's figures (the peer: ZXingReader 3.1.1).\n")
    w("| target | measured | met |")
    w("|---|---|---|")

    def row(text, measured, ok):
        w(f"| {text} | {measured} | {'yes' if ok else '**no**'} |")

    if "full_balanced_t0" in results and "zxing31" in results:
        b0, b1, f1 = (runs.get(k, {}).get("wall") for k in ("full_balanced_t0", "full_balanced_t1", "full_fast_t1"))
        if b0 and peer_wall:
            row("balanced, cores: wall ≤ peer", f"{b0:.1f} s vs {peer_wall:.1f} s ({b0 / peer_wall:.2f}×)", b0 <= peer_wall)
        if b1 and peer_wall:
            row("balanced, 1 thread: wall ≤ 2 × peer", f"{b1:.1f} s vs {peer_wall:.1f} s ({b1 / peer_wall:.2f}×)",
                b1 <= 2 * peer_wall)
        for c in no_symbol:
            ours, theirs = cat_seconds("full_balanced_t0", c), cat_seconds("zxing31", c)
            if ours is not None and theirs is not None:
                row(f"balanced, cores, `{c}`: time ≤ peer", f"{ours:.2f} s vs {theirs:.2f} s", ours <= theirs)
        behind = [(c, score("full_balanced_t0", in_cat[c])[0], score("zxing31", in_cat[c])[0]) for c in cats]
        short = [f"{c} {a} < {b}" for c, a, b in behind if a < b]
        row("balanced reads ≥ peer in every category", ", ".join(short) if short else "every category", not short)
        if "full_thorough_t0" in results:
            bt, tt = score("full_balanced_t0", pictures)[0], score("full_thorough_t0", pictures)[0]
            row("balanced reads ≥ 99 % of thorough", f"{bt} / {tt} ({100 * bt / max(1, tt):.1f} %)", bt >= 0.99 * tt)
        if f1 and peer_wall:
            row("fast, 1 thread: wall ≤ peer / 2", f"{f1:.1f} s vs {peer_wall:.1f} s ({f1 / peer_wall:.2f}×)",
                f1 <= 0.5 * peer_wall)
        if "full_fast_t0" in results:
            ft, bt = score("full_fast_t0", pictures)[0], score("full_balanced_t0", pictures)[0]
            row("fast reads ≥ 95 % of balanced", f"{ft} / {bt} ({100 * ft / max(1, bt):.1f} %)", ft >= 0.95 * bt)
        wrong = {k: score(k, pictures)[1] for k in results if k.startswith("full_")}
        row("no wrong decodes at any level", ", ".join(f"{k[5:]} {v}" for k, v in wrong.items() if v) or "none",
            not any(wrong.values()))
    w("")

    # Reads per category.
    w("## Pictures read correctly per category\n")
    w("Read / pictures; a wrong decode shows as `+N wrong`. Categories without a symbol read nothing when right.\n")
    head = ["category", "set", "n"] + [titles[k] for k, _, _ in readers]
    w("| " + " | ".join(head) + " |")
    w("|" + "---|" * len(head))
    rates = {}
    for c in cats + ["all"]:
        names = list(pictures) if c == "all" else in_cat[c]
        set_name = "" if c == "all" else pictures[names[0]]["set"]
        cells = []
        for key, _, _ in readers:
            g, wr = score(key, names)
            if c in no_symbol:  # right when nothing decodes
                silent = sum(1 for n in names if not results[key].get(n, {"symbols": []})["symbols"])
                rates[(c, key)] = silent / max(1, len(names))
            else:
                rates[(c, key)] = g / max(1, len(names))
            cells.append(f"{g}" + (f" +{wr} wrong" if wr else ""))
        w(f"| {c} | {set_name} | {len(names)} | " + " | ".join(cells) + " |")
    w("")

    # Time per category.
    w("## Time per category\n")
    w("Seconds per category (the sum of the pictures' times: loading and reading, in the one process "
      "over all files), and milliseconds per megapixel. The peers' times are their wall time on the "
      "category's files in one process per category.\n")
    head = ["category", "MP"] + [titles[k] for k, _, _ in readers]
    w("| " + " | ".join(head) + " |")
    w("|" + "---|" * len(head))
    times = {}
    for c in cats:
        mp = sum(pictures[n]["mp"] for n in in_cat[c])
        cells = []
        for key, _, _ in readers:
            t = cat_seconds(key, c)
            times[(c, key)] = t
            cells.append("–" if t is None else f"{t:.2f} ({1000 * t / mp:.0f})")
        w(f"| {c} | {mp:.1f} | " + " | ".join(cells) + " |")
    w("\nEach cell: seconds (ms per megapixel).\n")

    # Many symbols.
    many = in_cat.get("many", [])
    if many and any(os.path.exists(os.path.join(work, f"all_{e}.tsv")) for e in EFFORTS):
        w("## Every symbol of the `many` pictures\n")
        w("The full reader with `--all` (`max_symbols` 0), on the machine's cores; ZXingReader 3.1.1 "
          "reports every symbol by default. Found: distinct expected messages among the symbols read.\n")
        head = ["picture", "symbols"]
        series = [(f"all_{e}", f"ecc200 {e}") for e in EFFORTS] + [("all_zxing31", "ZXingReader 3.1.1")]
        data = {}
        for key, _ in series:
            path = os.path.join(work, key + (".json" if "zxing" in key else ".tsv"))
            data[key] = read_zxing31(path, pictures) if "zxing" in key else read_bench(path, True)
        series = [(k, t) for k, t in series if data[k]]
        head += [f"{t} found / wrong (s)" for _, t in series]
        w("| " + " | ".join(head) + " |")
        w("|" + "---|" * len(head))
        for n in many:
            cells = []
            for key, _ in series:
                r = data[key].get(n, {"symbols": [], "ms": None})
                syms = r["symbols"]
                found = len(set(syms) & pictures[n]["expected"])
                wrong = sum(1 for s in syms if s not in pictures[n]["expected"])
                cells.append(f"{found} / {wrong}" + (f" ({r['ms'] / 1000:.1f})" if r.get("ms") else ""))
            w(f"| {n} | {pictures[n]['count']} | " + " | ".join(cells) + " |")
        w("| process wall time (s) | | " + " | ".join(fmt_s(runs.get(k, {}).get("wall")) for k, _ in series) + " |")
        w("\nA call the time limit ends after some symbols still reports them as decoded: a picture near "
          "the limit (5 s by default) may lose symbols from one run to the next.\n")

    # Memory.
    mem = collections.defaultdict(dict)
    for label, run in runs.items():
        if label.startswith("memory_"):
            reader, picture = label[len("memory_"):].split("_", 1)
            mem[picture][reader] = run["peak"]
    if mem:
        w("## Peak resident memory on the 8–12 megapixel pictures\n")
        w("One process per picture and reader; the maximum resident set size the kernel reports for it "
          "(wait4's ru_maxrss), program, libraries and the decoded picture included, in MB. ecc200 on "
          "the machine's cores.\n")
        keys = EFFORTS + ["zxing31"]
        w("| picture | MP | " + " | ".join(f"ecc200 {k}" if k in EFFORTS else "ZXingReader 3.1.1" for k in keys) + " |")
        w("|---|---|" + "---|" * len(keys))
        for picture in sorted(mem, key=lambda n: (pictures[n]["category"], n)):
            w(f"| {picture} | {pictures[picture]['mp']:.1f} | "
              + " | ".join(f"{mem[picture][k]:.0f}" if k in mem[picture] else "–" for k in keys) + " |")
        w("")

    with open(os.path.join(out_dir, f"{name}_pictures.tsv"), "w") as f:
        f.write("picture\tcategory\treader\tread\twrong\tms\n")
        for n, p in pictures.items():
            for key, _, _ in readers:
                r = results[key].get(n)
                g, wr = judge(p, r)
                ms = "" if r is None or r.get("ms") is None else f"{r['ms']:.1f}"
                f.write(f"{n}\t{p['category']}\t{key}\t{g}\t{wr}\t{ms}\n")
    plot_times(times, cats, readers, os.path.join(out_dir, f"{name}_time.png"))
    plot_rates(rates, cats, readers, os.path.join(out_dir, f"{name}_rate.png"))
    shutil.copy(os.path.join(work, "runs.tsv"), os.path.join(out_dir, f"{name}_runs.tsv"))
    w(f"Per picture and reader (read, wrong decodes, ms): `{name}_pictures.tsv`; every process's "
      f"wall, CPU time and peak: `{name}_runs.tsv`.\n")
    w("## Plots\n")
    w(f"![time per category and reader]({name}_time.png)\n")
    w(f"![read rate per category and reader]({name}_rate.png)\n")
    with open(os.path.join(out_dir, f"{name}.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


PLOTTED = ["exact", "full_fast_t0", "full_balanced_t0", "full_thorough_t0", "full_fast_t1", "full_balanced_t1",
           "zxing31", "zxing14"]


def plot_bars(values, cats, readers, path, ylabel, title, log):
    """One bar per plotted reader and category."""
    series = [(k, t) for k, t, _ in readers if k in PLOTTED]
    fig, ax = plt.subplots(figsize=(16, 6))
    width = 0.85 / max(1, len(series))
    for i, (key, name) in enumerate(series):
        xs = [x + (i - (len(series) - 1) / 2) * width for x in range(len(cats))]
        ax.bar(xs, [values(c, key) for c in cats], width, label=name)
    if log:
        ax.set_yscale("log")
    else:
        ax.set_ylim(0, 105)
    ax.set_xticks(range(len(cats)))
    ax.set_xticklabels(cats, rotation=35, ha="right")
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.grid(axis="y", alpha=0.3, which="both")
    ax.legend(fontsize=8, ncol=4, loc="upper center", bbox_to_anchor=(0.5, -0.25))
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def plot_times(times, cats, readers, path):
    plot_bars(lambda c, k: max(1e-3, times.get((c, k)) or 0), cats, readers, path,
              "seconds per category (log)", "Time per category and reader", True)


def plot_rates(rates, cats, readers, path):
    plot_bars(lambda c, k: 100 * rates.get((c, k), 0), cats, readers, path, "pictures handled correctly (%)",
              "Pictures read correctly per category; without a symbol: pictures with no decode", False)


if __name__ == "__main__":
    main()

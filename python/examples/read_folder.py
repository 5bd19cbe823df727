"""Reads every picture in a folder with a process pool and prints one JSON
line per file: the way to use all cores of one machine on many files.

    python3 read_folder.py FOLDER [PROCESSES]
"""
import json
import os
import sys
from concurrent.futures import ProcessPoolExecutor

import ecc200

PICTURE_SUFFIXES = (".png", ".jpg", ".jpeg", ".bmp", ".gif", ".tif", ".tiff")


def read_one(path):
    try:
        # One thread per picture: the pool already keeps every core busy.
        symbols = ecc200.read(path, threads=1, max_symbols=0)
        return {"file": path, "symbols": [s.text for s in symbols]}
    except (OSError, ValueError, MemoryError) as error:
        return {"file": path, "error": str(error)}


def pictures_in(folder):
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(PICTURE_SUFFIXES))
    return [os.path.join(folder, n) for n in names]


def main():
    folder = sys.argv[1]
    processes = int(sys.argv[2]) if len(sys.argv) > 2 else None
    with ProcessPoolExecutor(max_workers=processes) as pool:
        for record in pool.map(read_one, pictures_in(folder), chunksize=4):
            print(json.dumps(record, ensure_ascii=False))


if __name__ == "__main__":
    main()

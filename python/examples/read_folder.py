"""Reads every picture in a folder with a process pool and prints one JSON
line per file: the way to use all cores of one machine on many files.

    python3 read_folder.py FOLDER [PROCESSES]
"""
import argparse
import json
import os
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


def folder_argument(parser, folder):
    """folder, or a usage error when it is no folder."""
    if not os.path.isdir(folder):
        parser.error("%s is not a folder" % folder)
    return folder


def main():
    parser = argparse.ArgumentParser(description="Reads the Data Matrix symbols of every picture in a "
                                     "folder with a process pool: one JSON line per file.")
    parser.add_argument("folder", metavar="FOLDER", help="the folder of pictures")
    parser.add_argument("processes", metavar="PROCESSES", type=int, nargs="?", default=None,
                        help="worker processes (default: one a core)")
    args = parser.parse_args()
    folder = folder_argument(parser, args.folder)
    if args.processes is not None and args.processes < 1:
        parser.error("PROCESSES must be 1 or more")
    with ProcessPoolExecutor(max_workers=args.processes) as pool:
        for record in pool.map(read_one, pictures_in(folder), chunksize=4):
            print(json.dumps(record, ensure_ascii=False))


if __name__ == "__main__":
    main()

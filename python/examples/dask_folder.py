"""Reads every picture in a folder with Dask (Debian python3-dask): the same
map over files scales past one machine when the bag runs on a Dask cluster
(a distributed Client), with each worker calling ecc200.read.

    python3 dask_folder.py FOLDER
"""
import json
import sys

import dask.bag

from read_folder import pictures_in, read_one


def main():
    files = pictures_in(sys.argv[1])
    bag = dask.bag.from_sequence(files, npartitions=max(1, min(len(files), 16)))
    # The multiprocessing scheduler on one machine; a Client(...) makes it a cluster.
    for record in bag.map(read_one).compute(scheduler="processes"):
        print(json.dumps(record, ensure_ascii=False))


if __name__ == "__main__":
    main()

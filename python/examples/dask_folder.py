"""Reads every picture in a folder with Dask (Debian python3-dask and, for a
cluster, python3-distributed), each task calling ecc200.read, and prints one
JSON line per file, in the folder's order.

    python3 dask_folder.py FOLDER                       # processes of this machine
    python3 dask_folder.py --scheduler HOST:8786 FOLDER  # an existing Dask cluster

On a cluster every worker needs the ecc200 package and must see the folder
under the same path (a shared file system).
"""
import argparse
import json
import os

import dask.bag

import read_folder
from read_folder import folder_argument, pictures_in, read_one


def read_all(files, scheduler):
    bag = dask.bag.from_sequence(files, npartitions=max(1, min(len(files), 16)))
    records = bag.map(read_one)
    if scheduler is None:
        return records.compute(scheduler="processes")
    from distributed import Client

    with Client(scheduler) as client:
        # The workers import read_one from this module's neighbour.
        client.upload_file(os.path.abspath(read_folder.__file__))
        return records.compute()


def main():
    parser = argparse.ArgumentParser(description="Reads the Data Matrix symbols of every picture in a "
                                     "folder with Dask: one JSON line per file.")
    parser.add_argument("folder", metavar="FOLDER", help="the folder of pictures")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="the address of a Dask scheduler (tcp://HOST:PORT) to run on; "
                             "default: processes of this machine")
    args = parser.parse_args()
    folder = folder_argument(parser, args.folder)
    for record in read_all(pictures_in(folder), args.scheduler):
        print(json.dumps(record, ensure_ascii=False))


if __name__ == "__main__":
    main()

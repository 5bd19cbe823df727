"""The many-file examples run and read every picture of a folder, on one
machine and on a Dask cluster, and tell their usage when called wrongly."""
import importlib.util
import json
import os
import shutil
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(os.path.dirname(HERE), "examples")
SAMPLES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "samples")


@pytest.fixture
def folder(tmp_path):
    for k in range(3):
        shutil.copy(os.path.join(SAMPLES, "sample.png"), tmp_path / ("copy%d.png" % k))
    (tmp_path / "broken.png").write_text("not a picture")
    return tmp_path


def run_example(name, *args):
    """The example's records in the order it printed them."""
    done = subprocess.run([sys.executable, os.path.join(EXAMPLES, name)] + [str(a) for a in args],
                          capture_output=True, text=True, check=True, cwd=EXAMPLES, timeout=300)
    return [json.loads(line) for line in done.stdout.splitlines()]


def sorted_records(records):
    return sorted(records, key=lambda r: r["file"])


def read_folder_module():
    found = importlib.util.spec_from_file_location("read_folder", os.path.join(EXAMPLES, "read_folder.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def check_records(records, folder):
    assert [os.path.basename(r["file"]) for r in records] == [
        "broken.png", "copy0.png", "copy1.png", "copy2.png"]
    assert "error" in records[0]
    assert all(r["symbols"] == ["Hello from ecc200"] for r in records[1:])


def test_process_pool_example(folder):
    check_records(sorted_records(run_example("read_folder.py", folder)), folder)


def test_dask_example(folder):
    pytest.importorskip("dask.bag")
    check_records(sorted_records(run_example("dask_folder.py", folder)), folder)


@pytest.fixture
def distinct_folder(tmp_path):
    """Pictures of different messages, so that a record in the wrong place shows."""
    zint = shutil.which("zint")
    if zint is None:
        pytest.skip("zint is not installed")
    for k in range(3):
        subprocess.run([zint, "-b", "71", "--quietzones", "--scale=3", "--filetype=png",
                        "-o", str(tmp_path / ("p%d.png" % k)), "-d", "picture %d of the cluster" % k],
                       check=True, capture_output=True)
    shutil.copy(os.path.join(SAMPLES, "sample.png"), tmp_path / "sample.png")
    (tmp_path / "broken.png").write_text("not a picture")
    return tmp_path


# Debian's distributed starts its event loop in a way that tornado deprecates.
@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")
def test_dask_example_on_a_cluster(distinct_folder):
    # Two worker processes on this machine stand for a cluster; the example
    # only gets the scheduler's address.
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        records = run_example("dask_folder.py", "--scheduler", cluster.scheduler_address, distinct_folder)
    serial = read_folder_module()
    expected = [serial.read_one(path) for path in serial.pictures_in(str(distinct_folder))]
    assert records == expected
    assert [r.get("symbols") for r in records] == [
        None, ["picture 0 of the cluster"], ["picture 1 of the cluster"], ["picture 2 of the cluster"],
        ["Hello from ecc200"]]


@pytest.mark.parametrize("name", ["read_folder.py", "dask_folder.py"])
@pytest.mark.parametrize("args, reason", [
    ([], "the following arguments are required: FOLDER"),
    ([os.path.join(SAMPLES, "sample.png")], "is not a folder"),
    (["--frobnicate", SAMPLES], "unrecognized arguments: --frobnicate"),
])
def test_a_wrong_call_prints_the_usage(name, args, reason):
    if name == "dask_folder.py":
        pytest.importorskip("dask.bag")
    done = subprocess.run([sys.executable, os.path.join(EXAMPLES, name)] + args,
                          capture_output=True, text=True, cwd=EXAMPLES, timeout=120)
    assert done.returncode == 2
    assert done.stdout == ""
    assert done.stderr.startswith("usage: " + name)
    assert reason in done.stderr
    assert "Traceback" not in done.stderr

"""The many-file examples run and read every picture of a folder."""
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


def run_example(name, folder):
    done = subprocess.run([sys.executable, os.path.join(EXAMPLES, name), str(folder)],
                          capture_output=True, text=True, check=True, cwd=EXAMPLES, timeout=300)
    return sorted((json.loads(line) for line in done.stdout.splitlines()), key=lambda r: r["file"])


def check_records(records, folder):
    assert [os.path.basename(r["file"]) for r in records] == [
        "broken.png", "copy0.png", "copy1.png", "copy2.png"]
    assert "error" in records[0]
    assert all(r["symbols"] == ["Hello from ecc200"] for r in records[1:])


def test_process_pool_example(folder):
    check_records(run_example("read_folder.py", folder), folder)


def test_dask_example(folder):
    pytest.importorskip("dask.bag")
    check_records(run_example("dask_folder.py", folder), folder)

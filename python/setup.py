"""Builds the ecc200 extension together with the C++ library it wraps.

Everything comes from this source tree and the machine's packages: the
library is built with CMake from the folder above, pybind11's headers come
from an importable pybind11 or from Debian's python3-pybind11. No package is
downloaded, so `python3 -m pip install ./python` works offline.
"""
import os
import shlex
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def pybind11_include():
    try:
        import pybind11  # noqa: F401 (an installed pybind11 of this interpreter)

        return pybind11.get_include()
    except ImportError:
        pass
    for candidate in ("/usr/lib/python3/dist-packages/pybind11/include", "/usr/include"):
        if os.path.exists(os.path.join(candidate, "pybind11", "pybind11.h")):
            return candidate
    sys.exit("ecc200: pybind11's headers were not found; install Debian's python3-pybind11")


def pkg_config_libs(package):
    try:
        out = subprocess.run(["pkg-config", "--libs", package], check=True,
                             capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        sys.exit("ecc200: pkg-config found no %s; install Debian's libgdk-pixbuf-2.0-dev" % package)
    return shlex.split(out)


def read_version():
    macros = {}
    with open(os.path.join(ROOT, "include", "ecc200.h"), encoding="utf-8") as header:
        for line in header:
            parts = line.split()
            if len(parts) == 3 and parts[0] == "#define" and parts[1].startswith("ECC200_VERSION_"):
                macros[parts[1][len("ECC200_VERSION_"):]] = parts[2]
    return "%s.%s.%s" % (macros["MAJOR"], macros["MINOR"], macros["PATCH"])


class BuildWithLibrary(build_ext):
    """Builds the static C++ library with CMake, then links the extension to it."""

    def run(self):
        build_dir = os.path.join(os.path.abspath(self.build_temp), "libecc200")
        subprocess.check_call(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                               "-DECC200_BUILD_TESTS=OFF", "-DECC200_BUILD_BENCH=OFF"])
        jobs = str(max(1, min(8, os.cpu_count() or 1)))
        subprocess.check_call(["cmake", "--build", build_dir, "--target", "ecc200_static",
                               "-j", jobs])
        for extension in self.extensions:
            extension.extra_objects = [os.path.join(build_dir, "libecc200.a")]
            extension.extra_link_args = pkg_config_libs("gdk-pixbuf-2.0") + ["-pthread"]
        super().run()


setup(
    name="ecc200",
    version=read_version(),
    description="Reader for Data Matrix ECC 200 symbols",
    packages=["ecc200"],
    package_data={"ecc200": ["__init__.pyi", "py.typed"]},
    ext_modules=[
        Extension(
            "ecc200._ecc200",
            sources=[os.path.join("src", "ecc200_module.cpp")],
            include_dirs=[os.path.join(ROOT, "include"), pybind11_include()],
            language="c++",
            extra_compile_args=["-std=c++17", "-fvisibility=hidden"],
        )
    ],
    cmdclass={"build_ext": BuildWithLibrary},
    python_requires=">=3.7",
    zip_safe=False,
)

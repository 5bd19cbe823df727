"""A build backend (PEP 517) for the ecc200 package that needs no download.

build_wheel builds the static C++ library with CMake from the source tree
above this package, compiles the pybind11 binding against the running
interpreter, and writes the wheel itself (a zip with the package and its
dist-info). pybind11's headers come from an importable pybind11 or from
Debian's python3-pybind11.
"""
import base64
import hashlib
import os
import shlex
import subprocess
import sys
import sysconfig
import zipfile

PACKAGE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_ROOT = os.path.dirname(PACKAGE_DIR)
NAME = "ecc200"
SUMMARY = "Reader for Data Matrix ECC 200 symbols"
PACKAGE_FILES = ("__init__.py", "__init__.pyi", "py.typed")


def _version():
    macros = {}
    with open(os.path.join(SOURCE_ROOT, "include", "ecc200.h"), encoding="utf-8") as header:
        for line in header:
            parts = line.split()
            if len(parts) == 3 and parts[0] == "#define" and parts[1].startswith("ECC200_VERSION_"):
                macros[parts[1][len("ECC200_VERSION_"):]] = parts[2]
    return "%s.%s.%s" % (macros["MAJOR"], macros["MINOR"], macros["PATCH"])


def _pybind11_include():
    try:
        import pybind11

        return pybind11.get_include()
    except ImportError:
        pass
    for candidate in ("/usr/lib/python3/dist-packages/pybind11/include", "/usr/include"):
        if os.path.exists(os.path.join(candidate, "pybind11", "pybind11.h")):
            return candidate
    raise RuntimeError("ecc200: pybind11's headers were not found; install Debian's python3-pybind11")


def _run(command):
    print("ecc200 build:", " ".join(shlex.quote(c) for c in command), flush=True)
    subprocess.check_call(command)


def _pkg_config_libs(package):
    try:
        out = subprocess.run(["pkg-config", "--libs", package], check=True,
                             capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        raise RuntimeError("ecc200: pkg-config found no %s; install Debian's libpng-dev and libjpeg-dev"
                           % package)
    return shlex.split(out)


def _build_extension(build_dir):
    """Builds libecc200.a and the binding; returns the binding's path."""
    # ECC200_LIBRARY_BUILD names a release build tree of this source to take
    # the library from (the test script's, whose objects are already built);
    # otherwise the package configures a tree of its own.
    library_dir = os.environ.get("ECC200_LIBRARY_BUILD") or os.path.join(build_dir, "library")
    if not os.path.exists(os.path.join(library_dir, "CMakeCache.txt")):
        _run(["cmake", "-S", SOURCE_ROOT, "-B", library_dir, "-DCMAKE_BUILD_TYPE=Release",
              "-DECC200_BUILD_TESTS=OFF", "-DECC200_BUILD_BENCH=OFF",
              # The build generates the GS1 tables with Python: this interpreter.
              "-DPython3_EXECUTABLE=" + sys.executable])
    # CMake's own variable for the parallel jobs of a build, when it is set.
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(max(1, min(8, os.cpu_count() or 1)))
    _run(["cmake", "--build", library_dir, "--target", "ecc200_static", "-j", jobs])
    suffix = sysconfig.get_config_var("EXT_SUFFIX") or ".so"
    output = os.path.join(build_dir, "_ecc200" + suffix)
    compiler = os.environ.get("CXX", "c++")
    _run([compiler, "-O2", "-std=c++17", "-shared", "-fPIC", "-fvisibility=hidden",
          "-I" + os.path.join(SOURCE_ROOT, "include"), "-I" + _pybind11_include(),
          "-I" + sysconfig.get_paths()["include"],
          os.path.join(PACKAGE_DIR, "src", "ecc200_module.cpp"),
          os.path.join(library_dir, "libecc200.a"), "-o", output, "-pthread"]
         + _pkg_config_libs("libpng libjpeg") + ["-ldl"])
    return output


def _tag():
    interpreter = "cp%d%d" % sys.version_info[:2]
    abi = interpreter + getattr(sys, "abiflags", "")
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return interpreter, abi, platform


def _metadata():
    return ("Metadata-Version: 2.1\nName: %s\nVersion: %s\nSummary: %s\nRequires-Python: >=3.7\n"
            % (NAME, _version(), SUMMARY))


def _wheel_file():
    interpreter, abi, platform = _tag()
    return ("Wheel-Version: 1.0\nGenerator: ecc200_build\nRoot-Is-Purelib: false\n"
            "Tag: %s-%s-%s\n" % (interpreter, abi, platform))


def _dist_info():
    return "%s-%s.dist-info" % (NAME, _version())


def get_requires_for_build_wheel(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    directory = os.path.join(metadata_directory, _dist_info())
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "METADATA"), "w", encoding="utf-8") as f:
        f.write(_metadata())
    with open(os.path.join(directory, "WHEEL"), "w", encoding="utf-8") as f:
        f.write(_wheel_file())
    return _dist_info()


def _record_line(archive_name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return "%s,sha256=%s,%d" % (archive_name, digest, len(data))


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    build_dir = os.path.join(PACKAGE_DIR, "build")
    os.makedirs(build_dir, exist_ok=True)
    extension = _build_extension(build_dir)
    interpreter, abi, platform = _tag()
    wheel_name = "%s-%s-%s-%s-%s.whl" % (NAME, _version(), interpreter, abi, platform)
    entries = []
    for name in PACKAGE_FILES:
        with open(os.path.join(PACKAGE_DIR, NAME, name), "rb") as f:
            entries.append((NAME + "/" + name, f.read()))
    with open(extension, "rb") as f:
        entries.append((NAME + "/" + os.path.basename(extension), f.read()))
    dist_info = _dist_info()
    entries.append((dist_info + "/METADATA", _metadata().encode()))
    entries.append((dist_info + "/WHEEL", _wheel_file().encode()))
    record = [_record_line(name, data) for name, data in entries]
    record.append(dist_info + "/RECORD,,")
    entries.append((dist_info + "/RECORD", ("\n".join(record) + "\n").encode()))
    os.makedirs(wheel_directory, exist_ok=True)
    with zipfile.ZipFile(os.path.join(wheel_directory, wheel_name), "w",
                         compression=zipfile.ZIP_DEFLATED) as wheel:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.external_attr = (0o755 if name.endswith(".so") else 0o644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            wheel.writestr(info, data)
    return wheel_name

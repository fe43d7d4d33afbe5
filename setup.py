"""The orvmotion Python package: CMake builds the extension, setuptools packages it.

ORVMOTION_CMAKE_BUILD_DIR names a build tree configured with -DORVMOTION_BUILD_PYTHON=ON to
reuse (the test script does), and setuptools stages its files inside it; otherwise both go
to build/python, beside the CMake trees of build/.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def version():
    text = (ROOT / "include" / "orvmotion" / "Version.h").read_text()
    return re.search(r'ORVMOTION_VERSION_STRING "([^"]+)"', text).group(1)


def usable_cpus():
    """The CPUs this process may run on (taskset, cgroups), not all the machine has."""
    if hasattr(os, "sched_getaffinity"):
        return len(os.sched_getaffinity(0)) or 1
    return os.cpu_count() or 2


def build_base():
    given = os.environ.get("ORVMOTION_CMAKE_BUILD_DIR")
    return str(pathlib.Path(given).resolve() / "setuptools" if given else ROOT / "build" / "python")


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        given = os.environ.get("ORVMOTION_CMAKE_BUILD_DIR")
        build = pathlib.Path(given).resolve() if given else self.configure()
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(usable_cpus())
        subprocess.run(
            ["cmake", "--build", str(build), "--target", "orvmotion_python", "-j", jobs],
            check=True)
        staged = build / "python" / "orvmotion"
        built = [path for path in staged.glob("_orvmotion*") if path.suffix in (".so", ".pyd")]
        if len(built) != 1:
            raise RuntimeError(f"expected one built extension in {staged}, found {built}")
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)

    def configure(self):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        subprocess.run(
            ["cmake", "-S", str(ROOT), "-B", str(build), *generator,
             "-DCMAKE_BUILD_TYPE=Release", "-DORVMOTION_BUILD_PYTHON=ON",
             "-DORVMOTION_BUILD_TESTS=OFF", "-DORVMOTION_BUILD_BENCHMARKS=OFF",
             "-DORVMOTION_BUILD_TOOLS=OFF", "-DORVMOTION_BUILD_EXAMPLES=OFF",
             "-DORVMOTION_INSTALL=OFF", f"-DPYTHON_EXECUTABLE={sys.executable}"],
            check=True)
        return build


setup(
    name="orvmotion",
    version=version(),
    description="Drive the alignment motion controller over ADS from Python",
    python_requires=">=3.9",
    install_requires=["numpy"],
    packages=["orvmotion"],
    package_dir={"": "python"},
    package_data={"orvmotion": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("orvmotion._orvmotion", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": build_base()}},
    zip_safe=False,
)

"""Builds the Python package rovodivur with the project's CMake (metadata in pyproject.toml).

The extension, its Python files and the shared library it needs are laid out by the CMake
install of the component "python" into setuptools' build folder; setuptools makes the wheel of
it. Everything builds in build-python/ (the CMake tree in build-python/temp.*/cmake).
"""

import os
import pathlib
import re
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
BUILD_BASE = ROOT / "build-python"


def package_version():
    """The one package version, that of project(VERSION ...) in the top CMakeLists.txt."""
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(ROVodiVur VERSION (\d+\.\d+\.\d+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        tree = pathlib.Path(self.build_temp).resolve() / "cmake"
        # The wheel's root: the folder that holds the package folder.
        root = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent.parent
        subprocess.run(
            ["cmake", "-S", str(ROOT), "-B", str(tree), "-DCMAKE_BUILD_TYPE=Release",
             "-DROVODIVUR_BUILD_TESTS=OFF", "-DROVODIVUR_BUILD_BENCH=OFF",
             "-DROVODIVUR_BUILD_TOOLS=OFF", "-DROVODIVUR_BUILD_PYTHON=ON",
             "-DROVODIVUR_PYTHON_WHEEL=ON", f"-DPython3_EXECUTABLE={sys.executable}"],
            check=True)
        # CMAKE_BUILD_PARALLEL_LEVEL, when set, says how many jobs; otherwise one per core.
        jobs = [] if "CMAKE_BUILD_PARALLEL_LEVEL" in os.environ else [
            "--parallel", str(os.cpu_count() or 1)]
        subprocess.run(["cmake", "--build", str(tree), "--target", "_rovodivur"] + jobs,
                       check=True)
        subprocess.run(["cmake", "--install", str(tree), "--component", "python",
                        "--prefix", str(root)], check=True)


BUILD_BASE.mkdir(exist_ok=True)
setup(
    version=package_version(),
    ext_modules=[Extension("rovodivur._rovodivur", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": str(BUILD_BASE)},
             "egg_info": {"egg_base": str(BUILD_BASE)}},
)

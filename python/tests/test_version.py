"""The package's version is the one version of the release: project(VERSION ...) of CMake."""

import re

import rovodivur
from conftest import SOURCE_DIR


def test_version_is_the_project_version():
    text = (SOURCE_DIR / "CMakeLists.txt").read_text()
    project = re.search(r"project\(ROVodiVur VERSION (\d+\.\d+\.\d+)", text).group(1)
    assert rovodivur.__version__ == project
    assert rovodivur._rovodivur.__version__ == project

"""Builds quillmark._quillmark with CMake: the binding and the library's
sources, linked statically into one extension module.

The library's sources are the checkout above this folder; an sdist carries
a copy of them in libquillmark/ (see Sdist below) and builds on its own.
"""

import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.sdist import sdist

HERE = Path(__file__).resolve().parent
# What of the library's tree the extension's build reads.
LIBRARY_PARTS = ("CMakeLists.txt", "cmake", "include", "src")


def library_source_dir() -> Path:
    for candidate in (HERE / "libquillmark", HERE.parent):
        if (candidate / "include" / "quillmark.h").is_file():
            return candidate
    raise RuntimeError(
        "the Quillmark library's sources are neither in libquillmark/ nor above python/"
    )


class CMakeExtension(Extension):
    def __init__(self, name: str) -> None:
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        target = Path(self.get_ext_fullpath(ext.name)).resolve()
        build_dir = Path(self.build_temp).resolve() / "cmake"
        build_dir.mkdir(parents=True, exist_ok=True)
        config = "Debug" if self.debug else "Release"
        subprocess.run(
            [
                "cmake",
                "-S", str(HERE),
                "-B", str(build_dir),
                f"-DCMAKE_BUILD_TYPE={config}",
                f"-DQUILLMARK_SOURCE_DIR={library_source_dir()}",
                f"-DPython_EXECUTABLE={sys.executable}",
                f"-DCMAKE_LIBRARY_OUTPUT_DIRECTORY={build_dir / 'out'}",
            ]
            + os.environ.get("QUILLMARK_CMAKE_ARGS", "").split(),
            check=True,
        )
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(min(os.cpu_count() or 1, 8))
        subprocess.run(
            ["cmake", "--build", str(build_dir), "--target", "_quillmark", "-j", jobs],
            check=True,
        )
        built = sorted((build_dir / "out").glob("_quillmark*"))
        if not built:
            raise RuntimeError(f"CMake built no _quillmark module in {build_dir / 'out'}")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


class Sdist(sdist):
    """Puts the library's sources beside the package, for a build from the
    sdist alone."""

    def make_release_tree(self, base_dir: str, files: list) -> None:
        super().make_release_tree(base_dir, files)
        source = library_source_dir()
        destination = Path(base_dir) / "libquillmark"
        for part in LIBRARY_PARTS:
            path = source / part
            if path.is_dir():
                shutil.copytree(path, destination / part, dirs_exist_ok=True)
            else:
                destination.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(path, destination / part)


setup(
    ext_modules=[CMakeExtension("quillmark._quillmark")],
    cmdclass={"build_ext": CMakeBuild, "sdist": Sdist},
)

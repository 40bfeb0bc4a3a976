"""Many threads at once get what one thread gets."""

from __future__ import annotations

import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import quillmark

JOBS = [
    (info.example, info.alias, format, {"rotate": rotate})
    for info in quillmark.symbologies()
    for format in quillmark.FORMATS
    for rotate in (0, 90)
]


def work(job):
    text, symbology, format, options = job
    return quillmark.render(text, symbology, format, **options), quillmark.encode(text, symbology)


def test_threads_give_the_single_threaded_results(tmp_path) -> None:
    alone = [work(job) for job in JOBS]
    with ThreadPoolExecutor(max_workers=16) as pool:
        for _ in range(3):
            assert list(pool.map(work, JOBS)) == alone

    def to_file(index):
        text, symbology, format, options = JOBS[index]
        path = tmp_path / f"{index}.{format}"
        quillmark.save(path, text, symbology, **options)
        return path.read_bytes()

    with ThreadPoolExecutor(max_workers=16) as pool:
        assert list(pool.map(to_file, range(len(JOBS)))) == [picture for picture, _ in alone]


COLD_START = """
import sys
from concurrent.futures import ThreadPoolExecutor
import quillmark
jobs = [(text, symbology, format, face) for text, symbology in
        [("4006381333931", "ean13"), ("CODE 39", "code39"), ("Threads", "code128")]
        for format in ("png", "svg", "eps", "pdf") for face in (None, "Liberation Serif", "Terminus")
        if not (face == "Terminus" and format != "png")]
def work(job):
    text, symbology, format, face = job
    options = {} if face is None else {"font": face}
    return quillmark.render(text, symbology, format, **options)
with ThreadPoolExecutor(max_workers=len(jobs)) as pool:
    together = list(pool.map(work, jobs))
alone = [work(job) for job in jobs]
sys.exit(0 if together == alone else 1)
"""


def test_threads_that_start_together_open_the_faces_together(tmp_path) -> None:
    # A fresh interpreter, so that no face is open yet when the threads ask
    # for the same ones at once; and no face remembered from another process.
    environment = dict(os.environ, QUILLMARK_FACE_CACHE="")
    for _ in range(3):
        run = subprocess.run([sys.executable, "-c", COLD_START], env=environment, cwd=tmp_path)
        assert run.returncode == 0, "threads starting together drew other pictures than one thread"

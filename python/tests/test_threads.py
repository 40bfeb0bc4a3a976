"""Many threads at once get what one thread gets."""

from __future__ import annotations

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

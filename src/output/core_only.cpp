// The raster and file parts of the picture exports in a core-only build,
// which has no GDI to draw text, no zlib and no files: a PNG or PDF picture is
// refused for want of its resources and a picture file as unwritable, so
// that SVG and EPS pictures in memory stay whole, their texts naming the
// face for the reader to find.
#include "output/writers.h"
#include "quillmark.h"
#include "windows/atomic_file.h"

namespace qmoutput {

int Rasterise(const Picture &, Bilevel &) { return BAR_ERR_RESOURCE; }

int WritePng(const Picture &, const Bilevel &, std::string &) { return BAR_ERR_RESOURCE; }

int WritePdf(const Picture &, std::string &) { return BAR_ERR_RESOURCE; }

bool TextsAsOutlines() { return false; }

int OutlineTexts(const Picture &, std::vector<Outline> &) { return BAR_ERR_RESOURCE; }

}  // namespace qmoutput

bool WriteAll(HANDLE, const BYTE *, uint64_t) { return false; }

int WriteFileAtomically(LPCSTR, FileContents, void *) {
    SystemReason why;
    why.Refused(false);
    why.Give();
    return BAR_ERR_FILE;
}

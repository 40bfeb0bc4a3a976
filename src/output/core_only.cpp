// The raster and file parts of the picture exports in a core-only build,
// which has no GDI to draw text, no zlib and no files: a PNG or PDF picture is
// refused for want of its resources, a raster with text likewise, and a
// picture file as unwritable, so that SVG, EPS and WMF pictures in memory
// stay whole, their texts naming the face for the reader to find, and a
// BMP without text has its bars.
#include <algorithm>

#include "output/writers.h"
#include "quillmark.h"
#include "windows/atomic_file.h"

namespace qmoutput {

int Rasterise(const Picture &picture, Bilevel &raster) {
    if (!picture.texts.empty() || picture.width < 1 || picture.height < 1) return BAR_ERR_RESOURCE;
    raster.width = picture.width;
    raster.height = picture.height;
    raster.stride = (static_cast<size_t>(picture.width) + 31) / 32 * 4;
    raster.rows.assign(raster.stride * static_cast<size_t>(picture.height), '\0');
    const auto last = static_cast<size_t>(picture.width) - 1;
    for (size_t y = 0; y < static_cast<size_t>(picture.height); ++y) {
        char *row = raster.rows.data() + y * raster.stride;
        for (size_t i = 0; i <= last / 8; ++i) row[i] = static_cast<char>(0xFF);
        row[last / 8] = static_cast<char>(0xFF << (7 - last % 8));
    }
    // The bars as GDI's PatBlt fills them: their left and top edges in,
    // their right and bottom ones out.
    for (const Rect &b : picture.bars) {
        const int left = std::max(b.left, 0), right = std::min(b.right, picture.width);
        for (int y = std::max(b.top, 0); y < std::min(b.bottom, picture.height); ++y) {
            char *row = raster.rows.data() + static_cast<size_t>(y) * raster.stride;
            for (int x = left; x < right; ++x)
                row[x / 8] = static_cast<char>(row[x / 8] & ~(0x80 >> (x % 8)));
        }
    }
    return BAR_OK;
}

int WritePng(const Picture &, const Bilevel &, std::string &) { return BAR_ERR_RESOURCE; }

int WritePdf(const Picture &, std::string &) { return BAR_ERR_RESOURCE; }

bool TextsAsOutlines() { return false; }

int OutlineTexts(const Picture &, std::vector<Outline> &) { return BAR_ERR_RESOURCE; }

int GlyphTexts(const Picture &, TextGlyphs &) { return BAR_ERR_RESOURCE; }

}  // namespace qmoutput

bool WriteAll(HANDLE, const BYTE *, uint64_t) { return false; }

int WriteFileAtomically(LPCSTR, FileContents, void *) {
    SystemReason why;
    why.Refused(false);
    why.Give();
    return BAR_ERR_FILE;
}

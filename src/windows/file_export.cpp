// BarToWmf, BarToBmp and BarToClipboard: one symbol as a placeable
// metafile file, a monochrome bitmap file or a metafile picture on the
// clipboard, at a physical size in hundredths of a millimetre.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "windows/atomic_file.h"
#include "windows/gdi_renderer.h"

namespace {

constexpr int kHundredthsPerInch = 2540;

// The placeable metafile header, little-endian: the key, a zero handle,
// the picture's bounds in logical units, its units per inch, a reserved
// double word and the checksum of the ten words before it.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr UINT kPlaceableKeyAt = 0;
constexpr UINT kPlaceableRightAt = 10;  // left and top, at 6 and 8, are 0
constexpr UINT kPlaceableBottomAt = 12;
constexpr UINT kPlaceableInchAt = 14;
constexpr UINT kPlaceableChecksumAt = 20;
constexpr UINT kPlaceableHeaderSize = 22;

// The bitmap file header: "BM", the file's size, two reserved words and
// where the pixels start.
constexpr UINT kFileSizeAt = 2;
constexpr UINT kBitsOffsetAt = 10;
constexpr UINT kFileHeaderSize = 14;
constexpr UINT kInfoSize = 48;  // information header and the two colours
constexpr DWORD kBitsOffset = kFileHeaderSize + kInfoSize;
// Larger pictures cannot be described by the files' 32-bit sizes.
constexpr uint64_t kLargestBlock = 0x7FFFFFFFu;

void Put16(BYTE *p, uint32_t v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

void Put32(BYTE *p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

RECT TargetRect(int cxSize, int cySize, int nResolution) {
    RECT rect;
    SetRect(&rect, 0, 0, MulDiv(cxSize, nResolution, kHundredthsPerInch),
            MulDiv(cySize, nResolution, kHundredthsPerInch));
    return rect;
}

// A metafile stores coordinates and extents in 16 signed bits, and the
// placeable header its units per inch in 16 unsigned ones; a larger picture
// would be written wrapped, and a resolution below 1 (which with negative
// sizes still gives a rectangle) is no resolution.
bool FitsMetafile(const RECT &rect, int nResolution) {
    return rect.right <= INT16_MAX && rect.bottom <= INT16_MAX && nResolution > 0 &&
           nResolution <= UINT16_MAX;
}

// A metafile in logical units of the target rectangle.
bool SetUpMetafile(HDC hdc, const RECT &rect) {
    return SetMapMode(hdc, MM_ANISOTROPIC) != 0 &&
           SetWindowExtEx(hdc, rect.right, rect.bottom, nullptr) &&
           SetWindowOrgEx(hdc, 0, 0, nullptr);
}

// The result of a file export for one drawing.
int DrawingResult(const HdcDrawing &drawing) {
    if (drawing.resourceFailed) return BAR_ERR_RESOURCE;
    return drawing.result != 0 ? BAR_OK : BAR_ERR_DRAW;
}

// The bits of a closed metafile in a new movable global block, behind
// lead bytes left for a header, or null.
HGLOBAL MetafileBits(HMETAFILE hmf, UINT lead) {
    const UINT size = GetMetaFileBitsEx(hmf, 0, nullptr);
    if (size == 0) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + lead);
    if (block == nullptr) return nullptr;
    auto *bits = static_cast<BYTE *>(GlobalLock(block));
    const UINT copied = bits != nullptr ? GetMetaFileBitsEx(hmf, size, bits + lead) : 0;
    if (bits != nullptr) GlobalUnlock(block);
    if (copied != size) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

// Rows go to the file a band at a time, out of the bitmap itself: a large
// bitmap is held once, and a small one goes out in a single write with its
// headers.
constexpr uint64_t kBandBytes = uint64_t{1} << 20;

struct BitmapBands {
    HDC hdc;
    HBITMAP bitmap;
    UINT height;
    UINT bandLines;
    uint64_t stride;
    BYTE *block;  // the file and information headers, then a band of rows
};

int WriteBands(HANDLE file, void *user) {
    const auto *b = static_cast<const BitmapBands *>(user);
    // Asked for with headers of their own: those in the block are not
    // aligned for them.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    static_assert(sizeof info == kInfoSize);
    std::memcpy(&info, b->block + kFileHeaderSize, sizeof info);
    BYTE *rows = b->block + kBitsOffset;
    for (UINT start = 0; start < b->height; start += b->bandLines) {
        const UINT lines = std::min(b->bandLines, b->height - start);
        if (GetDIBits(b->hdc, b->bitmap, start, lines, rows, reinterpret_cast<BITMAPINFO *>(&info),
                      DIB_RGB_COLORS) == 0)
            return BAR_ERR_RESOURCE;
        const BYTE *from = rows;
        uint64_t size = lines * b->stride;
        if (start == 0) {
            // GetDIBits resets the colours used to 0 ("as many as the bit
            // count allows"); the file states its two colours.
            info.header.biClrUsed = 2;
            std::memcpy(b->block + kFileHeaderSize, &info, sizeof info);
            from = b->block;
            size += kBitsOffset;
        }
        if (!WriteAll(file, from, size)) return BAR_ERR_FILE;
    }
    return BAR_OK;
}

// The DIB of the drawn bitmap, written behind its file header.
int WriteBitmap(LPCSTR path, HDC hdc, HBITMAP bitmap, int w, int h, int nResolution) {
    const uint64_t stride = ((static_cast<uint64_t>(w) + 31) / 32) * 4;
    const uint64_t imageSize = stride * static_cast<uint64_t>(h);
    if (imageSize + kBitsOffset > kLargestBlock) return BAR_ERR_RESOURCE;
    const auto bandLines =
        static_cast<UINT>(std::clamp<uint64_t>(kBandBytes / stride, 1, static_cast<UINT>(h)));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kBitsOffset + bandLines * stride);
    BYTE *bytes = block != nullptr ? static_cast<BYTE *>(GlobalLock(block)) : nullptr;
    if (bytes == nullptr) {
        if (block != nullptr) GlobalFree(block);
        return BAR_ERR_RESOURCE;
    }
    const LONG pelsPerMetre = MulDiv(nResolution, 10000, 254);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 1;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(imageSize);
    info.biXPelsPerMeter = pelsPerMetre;
    info.biYPelsPerMeter = pelsPerMetre;
    info.biClrUsed = 2;
    info.biClrImportant = 2;
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes + kFileSizeAt, static_cast<uint32_t>(kBitsOffset + imageSize));
    Put32(bytes + kBitsOffsetAt, kBitsOffset);
    std::memcpy(bytes + kFileHeaderSize, &info, sizeof info);
    const RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::memcpy(bytes + kFileHeaderSize + sizeof info, colours, sizeof colours);

    BitmapBands bands{hdc, bitmap, static_cast<UINT>(h), bandLines, stride, bytes};
    const int result = WriteFileAtomically(path, WriteBands, &bands);
    SystemReason why;
    why.Take();
    GlobalUnlock(block);
    GlobalFree(block);
    why.Give();
    return result;
}

}  // namespace

// No exception leaves an export. Nothing the exports call throws, but were
// anything to, the picture is reported as not made.
extern "C" QUILLMARK_API int WINAPI BarToWmf(LPCSTR lpszFile, int cxSize, int cySize,
                                             int nResolution, BarParams *lpParams) try {
    const RECT rect = TargetRect(cxSize, cySize, nResolution);
    if (!FitsMetafile(rect, nResolution)) return BAR_ERR_DRAW;
    HDC metafileDC = CreateMetaFileA(nullptr);
    if (metafileDC == nullptr) return BAR_ERR_RESOURCE;
    int result = SetUpMetafile(metafileDC, rect)
                     ? DrawingResult(DrawOnHdc(metafileDC, &rect, lpParams))
                     : BAR_ERR_RESOURCE;

    HMETAFILE metafile = CloseMetaFile(metafileDC);
    HGLOBAL block = metafile != nullptr ? MetafileBits(metafile, kPlaceableHeaderSize) : nullptr;
    if (metafile != nullptr) DeleteMetaFile(metafile);
    BYTE *header = block != nullptr ? static_cast<BYTE *>(GlobalLock(block)) : nullptr;
    if (header == nullptr) {
        if (block != nullptr) GlobalFree(block);
        return BAR_ERR_RESOURCE;
    }
    Put32(header + kPlaceableKeyAt, kPlaceableKey);
    Put16(header + kPlaceableRightAt, static_cast<uint32_t>(rect.right));
    Put16(header + kPlaceableBottomAt, static_cast<uint32_t>(rect.bottom));
    Put16(header + kPlaceableInchAt, static_cast<uint32_t>(nResolution));
    uint32_t checksum = 0;
    for (UINT i = 0; i < kPlaceableChecksumAt; i += 2) checksum ^= header[i] | (header[i + 1] << 8);
    Put16(header + kPlaceableChecksumAt, checksum);

    // The header and the bits go out in one write; a failure's reason
    // outlasts the block.
    if (result == BAR_OK) result = WriteFileAtomically(lpszFile, header, GlobalSize(block));
    SystemReason why;
    why.Take();
    GlobalUnlock(block);
    GlobalFree(block);
    why.Give();
    return result;
} catch (...) {
    return BAR_ERR_RESOURCE;
}

extern "C" QUILLMARK_API int WINAPI BarToBmp(LPCSTR lpszFile, int cxSize, int cySize,
                                             int nResolution, BarParams *lpParams) try {
    RECT rect = TargetRect(cxSize, cySize, nResolution);
    HDC memoryDC = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(rect.right, rect.bottom, 1, 1, nullptr);
    if (memoryDC == nullptr || bitmap == nullptr) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        if (memoryDC != nullptr) DeleteDC(memoryDC);
        return BAR_ERR_RESOURCE;
    }
    HGDIOBJ oldBitmap = SelectObject(memoryDC, bitmap);
    int result = BAR_ERR_RESOURCE;
    if (oldBitmap != nullptr &&
        FillRect(memoryDC, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))) != 0)
        result = DrawingResult(DrawOnHdc(memoryDC, &rect, lpParams));
    if (result == BAR_OK)
        result = WriteBitmap(lpszFile, memoryDC, bitmap, rect.right, rect.bottom, nResolution);
    SystemReason why;
    why.Take();
    if (oldBitmap != nullptr) SelectObject(memoryDC, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memoryDC);
    why.Give();
    return result;
} catch (...) {
    return BAR_ERR_RESOURCE;
}

// The picture goes to the clipboard even when nothing was drawn, and the
// result is 0 then; it is nonzero only for a symbol drawn and placed. A
// picture that a refused resource may have spoilt is not placed.
extern "C" QUILLMARK_API int WINAPI BarToClipboard(int cxSize, int cySize, int nResolution,
                                                   BarParams *lpParams) try {
    const RECT rect = TargetRect(cxSize, cySize, nResolution);
    if (!FitsMetafile(rect, nResolution)) return 0;
    HDC metafileDC = CreateMetaFileA(nullptr);
    if (metafileDC == nullptr) return 0;
    HdcDrawing drawing{0, true};
    if (SetUpMetafile(metafileDC, rect)) drawing = DrawOnHdc(metafileDC, &rect, lpParams);
    HMETAFILE metafile = CloseMetaFile(metafileDC);
    if (metafile == nullptr) return 0;
    if (drawing.resourceFailed) {
        DeleteMetaFile(metafile);
        return 0;
    }

    // The block first: a failed allocation leaves the clipboard alone.
    HGLOBAL block =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    auto *picture = block != nullptr ? static_cast<METAFILEPICT *>(GlobalLock(block)) : nullptr;
    bool placed = false;
    if (picture != nullptr) {
        picture->mm = MM_ANISOTROPIC;
        picture->xExt = cxSize;
        picture->yExt = cySize;
        picture->hMF = metafile;
        GlobalUnlock(block);
        if (OpenClipboard(GetFocus())) {
            placed = EmptyClipboard() && SetClipboardData(CF_METAFILEPICT, block) != nullptr;
            CloseClipboard();
        }
    }
    if (!placed) {
        if (block != nullptr) GlobalFree(block);
        DeleteMetaFile(metafile);
    }
    return placed ? drawing.result : 0;
} catch (...) {
    return 0;
}

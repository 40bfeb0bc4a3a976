// The metafile recorder of the Win32 subset: a device context that writes
// every call as a standard Windows metafile record, with the object table
// and header GDI writes.
#include <algorithm>
#include <cstring>
#include <new>

#include "fault.h"
#include "gdi_internal.h"

namespace qmplatform {

namespace {

constexpr uint32_t kMetafileMagic = 0x464d5747;

// The record functions only the recorder writes itself; the others are
// MetaFunction's.
constexpr uint16_t META_EOF = 0x0000;
constexpr uint16_t META_SELECTOBJECT = 0x012D;
constexpr uint16_t META_DELETEOBJECT = 0x01F0;
constexpr uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr uint16_t META_EXTTEXTOUT = 0x0A32;
constexpr size_t kMetaHeaderSize = 18;

struct MetaFile {
    uint32_t magic;
    std::vector<uint8_t> bits;
};

MetaFile *MetaFrom(HMETAFILE h) {
    auto *m = reinterpret_cast<MetaFile *>(h);
    return m != nullptr && m->magic == kMetafileMagic ? m : nullptr;
}

// Marks a table slot whose object was deleted while the recorder had it
// selected: GDI records no deletion then, so the slot stays taken, and it
// must never match an object created later at the same address.
GdiObject &Tombstone() {
    static GdiObject *tombstone = new GdiObject{};
    return *tombstone;
}

void Put16(std::vector<uint8_t> &out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t> &out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// Every record goes through here. A record that cannot be stored breaks
// the recorder: a metafile missing a record would draw something else.
template <typename Fill>
bool Store(Dc *dc, Fill fill) {
    if (dc->broken) return false;
    try {
        if (FaultHere("a metafile record")) throw std::bad_alloc();
        fill();
        return true;
    } catch (const std::bad_alloc &) {
        dc->broken = true;
        return false;
    }
}

bool RecordWords(Dc *dc, uint16_t function, const uint16_t *words, size_t count) {
    const uint32_t size = static_cast<uint32_t>(3 + count);
    return Store(dc, [&] {
        Put32(dc->records, size);
        Put16(dc->records, function);
        for (size_t i = 0; i < count; ++i) Put16(dc->records, words[i]);
        dc->largestRecord = std::max(dc->largestRecord, size);
    });
}

bool RecordBytes(Dc *dc, uint16_t function, const std::vector<uint8_t> &params) {
    const uint32_t size = static_cast<uint32_t>(3 + (params.size() + 1) / 2);
    return Store(dc, [&] {
        Put32(dc->records, size);
        Put16(dc->records, function);
        dc->records.insert(dc->records.end(), params.begin(), params.end());
        if (params.size() % 2 != 0) dc->records.push_back(0);
        dc->largestRecord = std::max(dc->largestRecord, size);
    });
}

bool Record1(Dc *dc, uint16_t function, int a) {
    const uint16_t w[] = {static_cast<uint16_t>(a)};
    return RecordWords(dc, function, w, 1);
}

std::vector<uint8_t> CreationParams(const GdiObject &o) {
    std::vector<uint8_t> p;
    switch (o.kind) {
        case ObjectKind::Pen:
            Put16(p, static_cast<uint16_t>(o.style));
            Put16(p, static_cast<uint16_t>(o.penWidth));
            Put16(p, 0);
            Put32(p, o.color);
            break;
        case ObjectKind::Brush:
            Put16(p, static_cast<uint16_t>(o.style));
            Put32(p, o.color);
            Put16(p, 0);
            break;
        case ObjectKind::Font: {
            const LOGFONTA &f = o.font;
            Put16(p, static_cast<uint16_t>(f.lfHeight));
            Put16(p, static_cast<uint16_t>(f.lfWidth));
            Put16(p, static_cast<uint16_t>(f.lfEscapement));
            Put16(p, static_cast<uint16_t>(f.lfOrientation));
            Put16(p, static_cast<uint16_t>(f.lfWeight));
            for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                           f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily})
                p.push_back(b);
            // At most 31 characters and zeros to the end, never stray bytes.
            const size_t n = strnlen(f.lfFaceName, LF_FACESIZE - 1);
            for (size_t i = 0; i < LF_FACESIZE; ++i)
                p.push_back(i < n ? static_cast<uint8_t>(f.lfFaceName[i]) : 0);
            break;
        }
        case ObjectKind::Bitmap: break;
    }
    return p;
}

uint16_t CreationFunction(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Pen: return META_CREATEPENINDIRECT;
        case ObjectKind::Brush: return META_CREATEBRUSHINDIRECT;
        default: return META_CREATEFONTINDIRECT;
    }
}

// An object enters the metafile's table when it is first selected, in the
// lowest free slot; its creation record precedes the selection.
int MetaObjectIndex(Dc *dc, HGDIOBJ h, GdiObject *o) {
    for (size_t i = 0; i < dc->objectTable.size(); ++i)
        if (dc->objectTable[i] == h) return static_cast<int>(i);
    size_t slot = 0;
    while (slot < dc->objectTable.size() && dc->objectTable[slot] != nullptr) ++slot;
    if (slot >= 0xFFFF) return -1;
    std::vector<uint8_t> params;
    const bool stored = Store(dc, [&] {
        if (FaultHere("a metafile object entry")) throw std::bad_alloc();
        if (slot == dc->objectTable.size()) dc->objectTable.push_back(nullptr);
        if (!o->stock) o->metafiles.reserve(o->metafiles.size() + 1);
        params = CreationParams(*o);
    });
    if (!stored || !RecordBytes(dc, CreationFunction(o->kind), params)) return -1;
    dc->objectTable[slot] = h;
    if (++dc->liveObjects > dc->mostObjects) dc->mostObjects = dc->liveObjects;
    if (!o->stock) {
        o->metafiles.push_back(dc);  // room reserved above
        o->recorders.fetch_add(1);
    }
    return static_cast<int>(slot);
}

}  // namespace

// The parameter words as GDI stores them: in the reverse order of the
// call's arguments.
bool MetaRecord(Dc *dc, MetaFunction function, std::initializer_list<int> args) {
    uint16_t words[kMostMetaArgs] = {};
    size_t count = 0;
    for (auto it = std::rbegin(args); it != std::rend(args) && count < kMostMetaArgs; ++it)
        words[count++] = static_cast<uint16_t>(*it);
    return RecordWords(dc, static_cast<uint16_t>(function), words, count);
}

bool MetaSelectObject(Dc *dc, HGDIOBJ h, GdiObject *o) {
    const int index = MetaObjectIndex(dc, h, o);
    return index >= 0 && Record1(dc, META_SELECTOBJECT, index);
}

// A recorder that still has the object selected records nothing.
void MetaDeleteObject(HGDIOBJ h, GdiObject *o) {
    for (Dc *dc : o->metafiles) {
        const std::lock_guard<std::mutex> guard(dc->lock);
        const auto it = std::find(dc->objectTable.begin(), dc->objectTable.end(), h);
        if (it == dc->objectTable.end()) continue;
        if (Slot(dc, o->kind) == h) {
            *it = &Tombstone();
            continue;
        }
        // Lost, the record breaks the recorder; the slot is free all the same.
        Record1(dc, META_DELETEOBJECT, static_cast<int>(it - dc->objectTable.begin()));
        *it = nullptr;
        --dc->liveObjects;
    }
    o->recorders.fetch_sub(static_cast<int>(o->metafiles.size()));
    o->metafiles.clear();
}

// Recorded as GDI records TextOut: an ExtTextOut without options, clipping
// rectangle or spacing.
BOOL MetaTextOut(Dc *dc, int x, int y, const char *text, int count) {
    if (count > 0x7FFF) return FALSE;
    std::vector<uint8_t> p;
    const bool built = Store(dc, [&] {
        Put16(p, static_cast<uint16_t>(y));
        Put16(p, static_cast<uint16_t>(x));
        Put16(p, static_cast<uint16_t>(count));
        Put16(p, 0);
        p.insert(p.end(), text, text + count);
    });
    return built && RecordBytes(dc, META_EXTTEXTOUT, p);
}

}  // namespace qmplatform

using namespace qmplatform;

extern "C" {

// Memory metafiles only: a file name is not supported.
HDC WINAPI CreateMetaFileA(LPCSTR pszFile) {
    if (pszFile != nullptr) return nullptr;
    Dc *dc = NewDc(DcKind::Metafile);
    if (dc == nullptr) return nullptr;
    if (!Store(dc, [&] { dc->records.assign(kMetaHeaderSize, 0); })) {
        DestroyDc(dc);
        return nullptr;
    }
    return reinterpret_cast<HDC>(dc);
}

// The device context is gone afterwards, picture or not: a recorder that
// lost a record, or a picture without memory, gives null.
HMETAFILE WINAPI CloseMetaFile(HDC hdc) {
    std::lock_guard<std::mutex> links(RecorderLinks());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr || dc->kind != DcKind::Metafile) return nullptr;
    MetaFile *meta = FaultHere("a metafile") ? nullptr : new (std::nothrow) MetaFile{};
    if (meta == nullptr || !RecordWords(dc, META_EOF, nullptr, 0)) {
        delete meta;
        DestroyDc(dc);
        return nullptr;
    }
    uint8_t *header = dc->records.data();
    const auto put16 = [&](size_t at, uint16_t v) {
        header[at] = static_cast<uint8_t>(v);
        header[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    const auto words = static_cast<uint32_t>(dc->records.size() / 2);
    put16(0, 1);       // in memory
    put16(2, 9);       // header words
    put16(4, 0x0300);  // version
    put16(6, static_cast<uint16_t>(words));
    put16(8, static_cast<uint16_t>(words >> 16));
    put16(10, static_cast<uint16_t>(dc->mostObjects));
    put16(12, static_cast<uint16_t>(dc->largestRecord));
    put16(14, static_cast<uint16_t>(dc->largestRecord >> 16));
    put16(16, 0);
    meta->magic = kMetafileMagic;
    meta->bits = std::move(dc->records);
    DestroyDc(dc);
    return reinterpret_cast<HMETAFILE>(meta);
}

UINT WINAPI GetMetaFileBitsEx(HMETAFILE hMF, UINT cbBuffer, LPVOID lpData) {
    MetaFile *meta = MetaFrom(hMF);
    if (meta == nullptr) return 0;
    const auto size = static_cast<UINT>(meta->bits.size());
    if (lpData == nullptr) return size;
    const UINT n = std::min(size, cbBuffer);
    std::memcpy(lpData, meta->bits.data(), n);
    return n;
}

BOOL WINAPI DeleteMetaFile(HMETAFILE hmf) {
    MetaFile *meta = MetaFrom(hmf);
    if (meta == nullptr) return FALSE;
    meta->magic = 0;
    delete meta;
    return TRUE;
}

}  // extern "C"

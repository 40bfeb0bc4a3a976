// The faces the text services keep, the few used last, under the one lock FreeType is used in.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "fault.h"
#include "fault_injection.h"
#include "font_internal.h"
#include "lasting.h"

namespace qmplatform {

namespace {

// Faces are looked up and loaded once and kept, the few used last: a host
// drawing with many face names holds only these. A face that could not be
// loaded is not remembered, so that the next call looks again.
constexpr size_t kMostFaces = 8;

struct FaceCache {
    std::mutex lock;
    FT_Library library = nullptr;
    std::vector<CachedFace> faces;
    uint64_t clock = 0;
};

FaceCache &Cache() {
    static Lasting<FaceCache> cache;
    return cache.value;
}

// Called with the cache's lock held; *entry is set to the face's place in
// the cache when it is found.
FaceLookup LoadFace(FaceCache &cache, const LOGFONTA &font, FT_Face *face, CachedFace **entry) {
    *face = nullptr;
    try {
        if (cache.library == nullptr &&
            (FaultHere("the font library") || FT_Init_FreeType(&cache.library) != 0)) {
            cache.library = nullptr;
            return FaceLookup::Failed;
        }
        std::string key = FaceName(font);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        key += font.lfWeight >= 600 ? "|b" : "|r";
        key += font.lfItalic ? "i" : "";
        for (CachedFace &cached : cache.faces) {
            if (cached.key != key) continue;
            cached.lastUse = ++cache.clock;
            *face = cached.face;
            *entry = &cached;
            return FaceLookup::Found;
        }
        if (FaultHere("a face cache entry")) throw std::bad_alloc();
        cache.faces.reserve(kMostFaces);
        std::string name;
        const FaceLookup lookup = FindFace(cache.library, font, face, &name);
        if (lookup != FaceLookup::Found) return lookup;
        CachedFace added{std::move(key), *face, std::move(name), ++cache.clock, {}, 0, {}, 0};
        CachedFace *place = nullptr;
        if (cache.faces.size() < kMostFaces) {
            cache.faces.push_back(std::move(added));
            place = &cache.faces.back();
        } else {
            auto oldest = std::min_element(
                cache.faces.begin(), cache.faces.end(),
                [](const CachedFace &a, const CachedFace &b) { return a.lastUse < b.lastUse; });
            FT_Done_Face(oldest->face);
            *oldest = std::move(added);
            place = &*oldest;
        }
        *entry = place;
        return FaceLookup::Found;
    } catch (const std::bad_alloc &) {
        if (*face != nullptr) FT_Done_Face(*face);
        *face = nullptr;
        return FaceLookup::Failed;
    }
}

}  // namespace

HeldFace::HeldFace(const LOGFONTA &font)
    : guard_(Cache().lock), lookup_(LoadFace(Cache(), font, &face_, &entry_)) {}

void ForgetFaces() {
    FaceCache &cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    for (CachedFace &cached : cache.faces) FT_Done_Face(cached.face);
    cache.faces = {};
    if (cache.library != nullptr) FT_Done_FreeType(cache.library);
    cache.library = nullptr;
}

int HeldFaces() {
    FaceCache &cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    return static_cast<int>(cache.faces.size());
}

}  // namespace qmplatform

// The faces the text services keep, the few used last: shared by every thread, remembered by each.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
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
// The faces a thread remembers, the ones it used last.
constexpr size_t kRememberedFaces = 4;

struct FaceCache {
    // One lookup of a face not kept at a time: fontconfig and the opening
    // of the face happen under it, once per face and process.
    std::mutex loading;
    std::shared_ptr<FontLibrary> library;  // under loading
    std::shared_mutex lock;                // over faces
    std::vector<std::shared_ptr<CachedFace>> faces;
    std::atomic<uint64_t> clock{0};
    // Counts the times a face left faces: what a thread remembers from an
    // earlier count is no longer to be trusted.
    std::atomic<uint64_t> generation{0};
};

FaceCache &Cache() {
    static Lasting<FaceCache> cache;
    return cache.value;
}

// The faces this thread found last, so that finding them again touches
// nothing another thread writes.
struct Remembered {
    uint64_t generation = 0;
    std::string keys[kRememberedFaces];
    std::shared_ptr<CachedFace> faces[kRememberedFaces];
    size_t next = 0;

    void Forget() {
        for (auto &face : faces) face.reset();
        next = 0;
    }
};

thread_local Remembered remembered;

std::string KeyOf(const LOGFONTA &font) {
    std::string key = FaceName(font);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    key += font.lfWeight >= 600 ? "|b" : "|r";
    key += font.lfItalic ? "i" : "";
    return key;
}

std::shared_ptr<CachedFace> Kept(FaceCache &cache, const std::string &key) {
    std::shared_lock<std::shared_mutex> guard(cache.lock);
    for (const auto &cached : cache.faces) {
        if (cached->key != key) continue;
        cached->lastUse.store(cache.clock.fetch_add(1) + 1, std::memory_order_relaxed);
        return cached;
    }
    return nullptr;
}

// The face looked up and opened, and kept in place of the one used least
// lately when the cache is full.
FaceLookup Load(FaceCache &cache, const LOGFONTA &font, const std::string &key,
                std::shared_ptr<CachedFace> *found) {
    std::lock_guard<std::mutex> loading(cache.loading);
    if ((*found = Kept(cache, key)) != nullptr) return FaceLookup::Found;  // loaded meanwhile
    if (cache.library == nullptr) {
        if (FaultHere("the font library")) return FaceLookup::Failed;
        auto library = std::make_shared<FontLibrary>();
        // FreeType not to be had is a failure as memory not to be had is.
        if (FreeType() == nullptr || FreeType()->FT_Init_FreeType(&library->library) != 0) {
            library->library = nullptr;
            return FaceLookup::Failed;
        }
        cache.library = std::move(library);
    }
    if (FaultHere("a face cache entry")) throw std::bad_alloc();
    {
        std::unique_lock<std::shared_mutex> guard(cache.lock);
        cache.faces.reserve(kMostFaces);
    }
    auto added = std::make_shared<CachedFace>();
    added->key = key;
    added->library = cache.library;
    FaceLookup lookup;
    {
        std::lock_guard<std::mutex> guard(cache.library->lock);
        lookup = FindFace(cache.library->library, font, &added->face, &added->name);
    }
    if (lookup != FaceLookup::Found) return lookup;
    added->lastUse.store(cache.clock.fetch_add(1) + 1, std::memory_order_relaxed);
    std::shared_ptr<CachedFace> evicted;  // closed after the cache's lock is let go
    {
        std::unique_lock<std::shared_mutex> guard(cache.lock);
        if (cache.faces.size() < kMostFaces) {
            cache.faces.push_back(added);  // room reserved above
        } else {
            auto oldest = std::min_element(cache.faces.begin(), cache.faces.end(),
                                           [](const auto &a, const auto &b) {
                                               return a->lastUse.load(std::memory_order_relaxed) <
                                                      b->lastUse.load(std::memory_order_relaxed);
                                           });
            evicted = std::move(*oldest);
            *oldest = added;
            cache.generation.fetch_add(1, std::memory_order_release);
        }
    }
    *found = std::move(added);
    return FaceLookup::Found;
}

// The face from this thread's memory, or from the cache (and remembered).
// *owned holds it when this thread could not remember it.
FaceLookup Find(const LOGFONTA &font, std::shared_ptr<CachedFace> *owned, CachedFace **entry) {
    try {
        FaceCache &cache = Cache();
        Remembered &mine = remembered;
        const uint64_t generation = cache.generation.load(std::memory_order_acquire);
        if (mine.generation != generation) {
            mine.Forget();
            mine.generation = generation;
        }
        std::string key = KeyOf(font);
        for (size_t i = 0; i < kRememberedFaces; ++i) {
            CachedFace *face = mine.faces[i].get();
            if (face == nullptr || mine.keys[i] != key) continue;
            // Marked used only when other faces were used since: mostly
            // nothing is written.
            const uint64_t now = cache.clock.load(std::memory_order_relaxed);
            if (face->lastUse.load(std::memory_order_relaxed) < now)
                face->lastUse.store(now, std::memory_order_relaxed);
            *entry = face;
            return FaceLookup::Found;
        }
        std::shared_ptr<CachedFace> found = Kept(cache, key);
        if (found == nullptr) {
            const FaceLookup lookup = Load(cache, font, key, &found);
            if (lookup != FaceLookup::Found) return lookup;
        }
        *entry = found.get();
        *owned = found;
        const size_t slot = mine.next;
        mine.keys[slot] = std::move(key);
        mine.faces[slot] = std::move(found);
        mine.next = (slot + 1) % kRememberedFaces;
        owned->reset();  // remembered, it outlives this call
        return FaceLookup::Found;
    } catch (const std::bad_alloc &) {
        return *entry != nullptr ? FaceLookup::Found : FaceLookup::Failed;
    }
}

}  // namespace

CachedFace::~CachedFace() {
    if (face == nullptr) return;
    std::lock_guard<std::mutex> guard(library->lock);
    FreeType()->FT_Done_Face(face);
}

HeldFace::HeldFace(const LOGFONTA &font, FaceAccess access)
    : access_(access), lookup_(Find(font, &owned_, &entry_)) {
    if (entry_ == nullptr) return;
    if (access_ == FaceAccess::Read)
        entry_->lock.lock_shared();
    else
        entry_->lock.lock();
}

HeldFace::~HeldFace() {
    if (entry_ == nullptr) return;
    if (access_ == FaceAccess::Read)
        entry_->lock.unlock_shared();
    else
        entry_->lock.unlock();
}

void ForgetFaces() {
    FaceCache &cache = Cache();
    std::vector<std::shared_ptr<CachedFace>> gone;
    std::shared_ptr<FontLibrary> library;
    {
        std::lock_guard<std::mutex> loading(cache.loading);
        std::unique_lock<std::shared_mutex> guard(cache.lock);
        gone.swap(cache.faces);
        library = std::move(cache.library);
        cache.generation.fetch_add(1, std::memory_order_release);
    }
    remembered.Forget();
}

int HeldFaces() {
    FaceCache &cache = Cache();
    std::shared_lock<std::shared_mutex> guard(cache.lock);
    return static_cast<int>(cache.faces.size());
}

}  // namespace qmplatform

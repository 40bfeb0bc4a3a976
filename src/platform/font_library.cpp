// Opening FreeType and fontconfig by their shared objects' names, once per process.
#include "font_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <type_traits>
#include <utility>

namespace qmplatform {

namespace {

// The library's calls, each found by its own name; false when one is
// missing (the handle is let go again then). A handle that gave every call
// is never closed: faces and patterns outlive any caller.
template <typename Calls, typename... Slots>
bool Open(const char *soname, Calls &calls, Slots... slots) {
    void *library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    bool found = true;
    const auto bind = [&](auto member, const char *name) {
        void *address = dlsym(library, name);
        found = found && address != nullptr;
        // POSIX has dlsym's result name functions as well as data.
        calls.*member = reinterpret_cast<std::remove_reference_t<decltype(calls.*member)>>(address);
    };
    (bind(slots.first, slots.second), ...);
    if (!found) dlclose(library);
    return found;
}

template <typename Member>
std::pair<Member, const char *> Slot(Member member, const char *name) {
    return {member, name};
}

#define QM_SLOT(Calls, name) Slot(&Calls::name, #name)

// Each opened under its own lock; a library that could not be opened (for
// want of memory, say) is tried again by the next call, one opened is
// never closed.
template <typename Calls, typename OpenAll>
const Calls *Once(std::atomic<const Calls *> &opened, std::mutex &lock, Calls &calls,
                  OpenAll open) {
    if (const Calls *found = opened.load(std::memory_order_acquire)) return found;
    std::lock_guard<std::mutex> guard(lock);
    if (const Calls *found = opened.load(std::memory_order_relaxed)) return found;
    if (open(calls)) opened.store(&calls, std::memory_order_release);
    return opened.load(std::memory_order_relaxed);
}

}  // namespace

const FreeTypeCalls *FreeType() {
    static std::atomic<const FreeTypeCalls *> opened{nullptr};
    static std::mutex lock;
    static FreeTypeCalls calls{};
    return Once(opened, lock, calls, [](FreeTypeCalls &c) {
        using C = FreeTypeCalls;
        return Open(QUILLMARK_FREETYPE_SONAME, c, QM_SLOT(C, FT_Init_FreeType),
                    QM_SLOT(C, FT_Done_FreeType), QM_SLOT(C, FT_New_Face), QM_SLOT(C, FT_Done_Face),
                    QM_SLOT(C, FT_Set_Char_Size), QM_SLOT(C, FT_Select_Size),
                    QM_SLOT(C, FT_Set_Transform), QM_SLOT(C, FT_Load_Char),
                    QM_SLOT(C, FT_Get_Sfnt_Table), QM_SLOT(C, FT_Load_Sfnt_Table),
                    QM_SLOT(C, FT_Outline_Get_CBox), QM_SLOT(C, FT_Outline_Decompose));
    });
}

const FontconfigCalls *Fontconfig() {
    static std::atomic<const FontconfigCalls *> opened{nullptr};
    static std::mutex lock;
    static FontconfigCalls calls{};
    return Once(opened, lock, calls, [](FontconfigCalls &c) {
        using C = FontconfigCalls;
        return Open(QUILLMARK_FONTCONFIG_SONAME, c, QM_SLOT(C, FcInitLoadConfigAndFonts),
                    QM_SLOT(C, FcConfigDestroy), QM_SLOT(C, FcConfigSubstitute),
                    QM_SLOT(C, FcConfigGetConfigFiles), QM_SLOT(C, FcConfigGetFontDirs),
                    QM_SLOT(C, FcStrListNext), QM_SLOT(C, FcStrListDone),
                    QM_SLOT(C, FcDefaultSubstitute), QM_SLOT(C, FcFontMatch),
                    QM_SLOT(C, FcPatternCreate), QM_SLOT(C, FcPatternDestroy),
                    QM_SLOT(C, FcPatternAddString), QM_SLOT(C, FcPatternAddInteger),
                    QM_SLOT(C, FcPatternAddBool), QM_SLOT(C, FcPatternGetString),
                    QM_SLOT(C, FcPatternGetInteger), QM_SLOT(C, FcPatternGetWithBinding),
                    QM_SLOT(C, FcStrCmpIgnoreCase), QM_SLOT(C, FcWeightFromOpenType));
    });
}

}  // namespace qmplatform

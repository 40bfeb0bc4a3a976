// Finding the face that draws a font through fontconfig, and the name GDI gives that face.
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "face_memory.h"
#include "fault.h"
#include "fault_injection.h"
#include "font_internal.h"
#include "font_library.h"

namespace qmplatform {

std::string FaceName(const LOGFONTA &font) {
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

namespace {

// Only called once FindFace has fontconfig open.
const FontconfigCalls &Fc() { return *Fontconfig(); }

std::atomic<long> configurations{0};

// The paths of one of fontconfig's lists, released with it.
class PathList {
public:
    explicit PathList(FcStrList *list) : list_(list) {}
    ~PathList() {
        if (list_ != nullptr) Fc().FcStrListDone(list_);
    }
    PathList(const PathList &) = delete;
    PathList &operator=(const PathList &) = delete;
    void AppendTo(std::vector<std::string> &paths) const {
        if (list_ == nullptr) return;
        while (FcChar8 *path = Fc().FcStrListNext(list_))
            paths.emplace_back(reinterpret_cast<const char *>(path));
    }

private:
    FcStrList *list_;
};

// Keeps the choice with everything fontconfig read to make it: its
// configuration files and folders, and its font folders with those below
// them. A choice that cannot be kept for want of memory is not kept; the
// lookup has its face all the same.
void Remember(const LOGFONTA &font, FcConfig *config, const char *file, int index,
              const std::string &name) {
    try {
        std::vector<std::string> paths;
        PathList(Fc().FcConfigGetConfigFiles(config)).AppendTo(paths);
        PathList(Fc().FcConfigGetFontDirs(config)).AppendTo(paths);
        KeepFace(font, {file, index, name}, std::move(paths));
    } catch (const std::bad_alloc &) {
    }
}

// Opens the face's file: None when it holds neither outlines nor strikes.
FaceLookup OpenFace(FT_Library library, const char *file, int index, FT_Face *face) {
    if (FaultHere("a font file") || FreeType()->FT_New_Face(library, file, index, face) != 0) {
        *face = nullptr;
        return FaceLookup::Failed;
    }
    if (!FT_IS_SCALABLE(*face) && (*face)->num_fixed_sizes <= 0) {
        FreeType()->FT_Done_Face(*face);
        *face = nullptr;
        return FaceLookup::None;
    }
    return FaceLookup::Found;
}

// The generic families: whatever face fontconfig gives for one is that
// family, though the name itself is gone from the pattern.
bool Generic(const FcChar8 *family) {
    for (const char *generic : {"serif", "sans-serif", "sans", "monospace", "mono"})
        if (Fc().FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8 *>(generic)) == 0)
            return true;
    return false;
}

// Family names as fontconfig compares them: blanks left out, in any case.
bool SameFamily(const FcChar8 *a, const FcChar8 *b) {
    for (;; ++a, ++b) {
        while (*a == ' ') ++a;
        while (*b == ' ') ++b;
        if (std::tolower(*a) != std::tolower(*b)) return false;
        if (*a == '\0') return true;
    }
}

// The name GDI gives the face that draws the font, and *honoured whether
// it is the family asked for: the match is that family (named in the
// face's own spelling when one of its family names is the one asked for),
// a face fontconfig puts in its place as metric-compatible, bound strongly
// or as the family itself is (Liberation Mono for Courier New), or a
// generic family's face. Otherwise it is one of the weak fallbacks every
// unknown family gets, named by its own family, as Windows' font mapper
// names the face it substitutes.
std::string NameOf(const std::string &asked, FcPattern *pattern, FcPattern *match, bool *honoured) {
    *honoured = true;
    const auto *wanted = reinterpret_cast<const FcChar8 *>(asked.c_str());
    FcChar8 *own = nullptr;
    std::string first;
    for (int i = 0; Fc().FcPatternGetString(match, FC_FAMILY, i, &own) == FcResultMatch; ++i) {
        if (i == 0) first = reinterpret_cast<const char *>(own);
        if (!asked.empty() && Fc().FcStrCmpIgnoreCase(own, wanted) == 0)
            return reinterpret_cast<const char *>(own);
    }
    if (asked.empty()) return first;
    if (Generic(wanted)) return asked;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0;
         Fc().FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch;
         ++i) {
        if (binding == FcValueBindingWeak || value.type != FcTypeString) continue;
        for (int j = 0; Fc().FcPatternGetString(match, FC_FAMILY, j, &own) == FcResultMatch; ++j)
            if (SameFamily(own, value.u.s)) return asked;
    }
    *honoured = false;
    return first;
}

// A pattern for the font and fontconfig's match for it, released with it.
struct Match {
    FcPattern *pattern = nullptr;
    FcPattern *match = nullptr;
    Match() = default;
    Match(const Match &) = delete;
    Match &operator=(const Match &) = delete;
    ~Match() {
        if (match != nullptr) Fc().FcPatternDestroy(match);
        if (pattern != nullptr) Fc().FcPatternDestroy(pattern);
    }
};

// Found with the match, None when fontconfig has no face at all, Failed
// when it could not finish for want of memory. Outline faces only when
// scalable, else bitmap ones too.
FaceLookup MatchFont(FcConfig *config, const LOGFONTA &font, const std::string &family,
                     bool scalable, Match &found) {
    FcPattern *pattern = FaultHere("a font pattern") ? nullptr : Fc().FcPatternCreate();
    found.pattern = pattern;
    const bool described =
        pattern != nullptr &&
        (family.empty() ||
         Fc().FcPatternAddString(pattern, FC_FAMILY,
                                 reinterpret_cast<const FcChar8 *>(family.c_str()))) &&
        Fc().FcPatternAddInteger(
            pattern, FC_WEIGHT,
            Fc().FcWeightFromOpenType(font.lfWeight > 0 ? font.lfWeight : FW_NORMAL)) &&
        Fc().FcPatternAddInteger(pattern, FC_SLANT,
                                 font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN) &&
        (!scalable || Fc().FcPatternAddBool(pattern, FC_SCALABLE, FcTrue)) &&
        Fc().FcConfigSubstitute(config, pattern, FcMatchPattern);
    if (!described) return FaceLookup::Failed;
    Fc().FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FaultHere("a font match"))
        result = FcResultOutOfMemory;
    else
        found.match = Fc().FcFontMatch(config, pattern, &result);
    // No match at all is no face; one not made is a failure.
    if (found.match == nullptr)
        return result != FcResultNoMatch ? FaceLookup::Failed : FaceLookup::None;
    return FaceLookup::Found;
}

}  // namespace

long FontconfigConfigurations() { return configurations.load(); }

// The face fontconfig chooses for the font, or None when it has none;
// *name is set as NameOf says. An outline face is looked for first; when
// that is not the family asked for, a bitmap face of the family is taken
// instead, if there is one. Whatever fontconfig could not do for want of
// memory fails the lookup: a pattern without the family asked for, or a
// match it could not finish, would find another face than the font's, and
// that face would be kept for the font from then on.
//
// A choice an earlier process made and kept, with nothing it depended on
// changed since, is taken without fontconfig; a choice made here is kept
// for the processes after.
FaceLookup FindFace(FT_Library library, const LOGFONTA &font, FT_Face *face, std::string *name) {
    const std::string family = FaceName(font);  // may throw: before anything is held
    ChosenFace recalled;
    if (RecallFace(font, &recalled) &&
        OpenFace(library, recalled.file.c_str(), recalled.index, face) == FaceLookup::Found) {
        *name = std::move(recalled.name);
        return FaceLookup::Found;
    }
    if (Fontconfig() == nullptr) return FaceLookup::Failed;
    // A configuration of our own for the lookup, released right after: the
    // process's default one may belong to the host, and the faces found are
    // kept anyway.
    FcConfig *config =
        FaultHere("a font configuration") ? nullptr : Fc().FcInitLoadConfigAndFonts();
    if (config == nullptr) return FaceLookup::Failed;
    configurations.fetch_add(1);
    FaceLookup lookup = FaceLookup::Failed;
    try {
        Match outline, bitmap;
        const Match *chosen = &outline;
        bool honoured = false;
        lookup = MatchFont(config, font, family, true, outline);
        if (lookup == FaceLookup::Found)
            *name = NameOf(family, outline.pattern, outline.match, &honoured);
        if (lookup == FaceLookup::Found && !honoured) {
            const FaceLookup any = MatchFont(config, font, family, false, bitmap);
            if (any == FaceLookup::Failed) lookup = any;
            std::string bitmapName;
            if (any == FaceLookup::Found) {
                bitmapName = NameOf(family, bitmap.pattern, bitmap.match, &honoured);
                if (honoured) {
                    chosen = &bitmap;
                    *name = std::move(bitmapName);
                }
            }
        }
        FcChar8 *file = nullptr;
        int index = 0;
        const FcResult named = lookup == FaceLookup::Found
                                   ? Fc().FcPatternGetString(chosen->match, FC_FILE, 0, &file)
                                   : FcResultNoMatch;
        if (named == FcResultOutOfMemory) lookup = FaceLookup::Failed;
        if (lookup == FaceLookup::Found && named != FcResultMatch) lookup = FaceLookup::None;
        if (named == FcResultMatch && lookup == FaceLookup::Found) {
            Fc().FcPatternGetInteger(chosen->match, FC_INDEX, 0, &index);
            lookup = OpenFace(library, reinterpret_cast<const char *>(file), index, face);
            if (lookup == FaceLookup::Found)
                Remember(font, config, reinterpret_cast<const char *>(file), index, *name);
        }
    } catch (const std::bad_alloc &) {
        if (*face != nullptr) FreeType()->FT_Done_Face(*face);
        *face = nullptr;
        lookup = FaceLookup::Failed;
    }
    Fc().FcConfigDestroy(config);
    return lookup;
}

}  // namespace qmplatform

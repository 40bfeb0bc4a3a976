// A font's face as a host asks after it: its name for GetTextFaceA, its tables for GetFontData.
#include <ft2build.h>
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include "fault.h"
#include "font_internal.h"

namespace qmplatform {

FaceLookup FontFaceName(const LOGFONTA &font, std::string *name) {
    const HeldFace held(font, FaceAccess::Read);
    if (held.lookup() != FaceLookup::Found) return held.lookup();
    try {
        *name = held.entry().name;
    } catch (const std::bad_alloc &) {
        return FaceLookup::Failed;
    }
    return FaceLookup::Found;
}

FaceLookup FontData(const LOGFONTA &font, uint32_t tag, uint32_t offset, void *buffer,
                    uint32_t size, uint32_t *copied) {
    // Reading a table moves the face's stream.
    const HeldFace held(font, FaceAccess::Change);
    if (held.lookup() != FaceLookup::Found) return held.lookup();
    const FT_Face face = held.face();
    // Tag 0 is the whole font file, as FreeType has it.
    FT_ULong length = 0;
    if (FreeType()->FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0)
        return FaceLookup::None;
    if (offset > length) return FaceLookup::None;
    FT_ULong wanted = length - offset;
    if (buffer != nullptr) {
        wanted = std::min<FT_ULong>(wanted, size);
        if (wanted > 0 && (FaultHere("a font's data") ||
                           FreeType()->FT_Load_Sfnt_Table(
                               face, tag, offset, static_cast<FT_Byte *>(buffer), &wanted) != 0))
            return FaceLookup::Failed;
    }
    if (wanted > UINT32_MAX - 1) return FaceLookup::Failed;
    *copied = static_cast<uint32_t>(wanted);
    return FaceLookup::Found;
}

}  // namespace qmplatform

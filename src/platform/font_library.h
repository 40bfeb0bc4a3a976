// FreeType and fontconfig, opened when a text first needs them rather than
// with the library: a picture without text loads neither.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace qmplatform {

// The FreeType calls the text services make, by the names FreeType gives
// them.
struct FreeTypeCalls {
    decltype(&::FT_Init_FreeType) FT_Init_FreeType;
    decltype(&::FT_Done_FreeType) FT_Done_FreeType;
    decltype(&::FT_New_Face) FT_New_Face;
    decltype(&::FT_Done_Face) FT_Done_Face;
    decltype(&::FT_Set_Char_Size) FT_Set_Char_Size;
    decltype(&::FT_Select_Size) FT_Select_Size;
    decltype(&::FT_Set_Transform) FT_Set_Transform;
    decltype(&::FT_Load_Char) FT_Load_Char;
    decltype(&::FT_Get_Sfnt_Table) FT_Get_Sfnt_Table;
    decltype(&::FT_Load_Sfnt_Table) FT_Load_Sfnt_Table;
    decltype(&::FT_Outline_Get_CBox) FT_Outline_Get_CBox;
    decltype(&::FT_Outline_Decompose) FT_Outline_Decompose;
};

// The fontconfig calls of a face's lookup.
struct FontconfigCalls {
    decltype(&::FcInitLoadConfigAndFonts) FcInitLoadConfigAndFonts;
    decltype(&::FcConfigDestroy) FcConfigDestroy;
    decltype(&::FcConfigSubstitute) FcConfigSubstitute;
    decltype(&::FcConfigGetConfigFiles) FcConfigGetConfigFiles;
    decltype(&::FcConfigGetFontDirs) FcConfigGetFontDirs;
    decltype(&::FcStrListNext) FcStrListNext;
    decltype(&::FcStrListDone) FcStrListDone;
    decltype(&::FcDefaultSubstitute) FcDefaultSubstitute;
    decltype(&::FcFontMatch) FcFontMatch;
    decltype(&::FcPatternCreate) FcPatternCreate;
    decltype(&::FcPatternDestroy) FcPatternDestroy;
    decltype(&::FcPatternAddString) FcPatternAddString;
    decltype(&::FcPatternAddInteger) FcPatternAddInteger;
    decltype(&::FcPatternAddBool) FcPatternAddBool;
    decltype(&::FcPatternGetString) FcPatternGetString;
    decltype(&::FcPatternGetInteger) FcPatternGetInteger;
    decltype(&::FcPatternGetWithBinding) FcPatternGetWithBinding;
    decltype(&::FcStrCmpIgnoreCase) FcStrCmpIgnoreCase;
    decltype(&::FcWeightFromOpenType) FcWeightFromOpenType;
};

// Each library opened on first use, once per process; null when it or one
// of its calls is not there, which fails the text as memory would.
const FreeTypeCalls *FreeType();
const FontconfigCalls *Fontconfig();

}  // namespace qmplatform

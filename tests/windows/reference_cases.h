// The table of symbols drawn by both the Linux and the Windows build, and
// the drawing of each as a text trace of its BarDC calls. The Linux build
// writes the traces (quillmark_reference); the Windows tests draw the same
// table under Wine and must produce the same traces.
#pragma once

#include <string>
#include <vector>

#include "quillmark.h"

namespace qmref {

struct Sample {
    const char *name;  // file stem: letters, digits and '-'
    const char *text;
    DWORD mask;
    int addCheck;
    const LOGFONTA *font = nullptr;  // null: the renderer's default font
    COLORREF color = 0;
};

// A caller's font: a character height, an escapement of its own (to which
// the orientation is added) and another weight and face.
inline constexpr LOGFONTA kCallerFont = {-14, 0, 100, 0, 700, 0, 0,
                                         0,   0, 0,   0, 0,   0, "Liberation Sans"};

// Every symbology at least once. A row that is not in this build's registry
// draws nothing in either build.
inline constexpr Sample kSamples[] = {
    {"ean8", "55123457", BAR_EAN8, 0},
    {"ean13", "4006381333931", BAR_EAN13, 0},
    {"upca", "036000291452", BAR_UPCA, 0},
    {"upce", "04252614", BAR_UPCE, 0},
    {"isbn", "0-8044-2957-X", BAR_ISBN, 0},
    {"i2of5", "1234567", BAR_2OF5_INTERLEAVED, 1},
    {"industrial2of5", "12345", BAR_2OF5_INDUSTRIAL, 1},
    {"matrix2of5", "12345", BAR_2OF5_MATRIX, 1},
    {"codabar", "A40156B", BAR_CODABAR, 1},
    {"pzn", "PZN-123456", BAR_PZN, 1},
    {"code39", "QUILL-39", BAR_CODE39, 1},
    {"code93", "QUILL-93", BAR_CODE93, 1},
    {"code128", "Quillmark 128", BAR_CODE128, 0},
    {"ean128", "0101234567890128", BAR_EAN128, 0},
    {"rm4scc", "SN34RD1A", BAR_RM4SCC, 1},
    {"postnet", "12345", BAR_POSTNET, 1},
    {"msi", "80523", BAR_MSI, 1},
    {"ean13-addon5", "4006381333931+52495", BAR_EAN13 | BAR_EAN5, 0},
    {"ean13-addon2", "4006381333931 12", BAR_EAN13 | BAR_EAN2, 0},
    {"upca-addon5", "036000291452+52495", BAR_UPCA | BAR_EAN5, 0},
    {"upca-addon2", "036000291452+12", BAR_UPCA | BAR_EAN2, 0},
    {"ean8-addon5", "55123457+52495", BAR_EAN8 | BAR_EAN5, 0},
    {"ean8-addon2", "55123457+12", BAR_EAN8 | BAR_EAN2, 0},
    {"upce-addon5", "04252614+52495", BAR_UPCE | BAR_EAN5, 0},
    {"upce-addon2", "04252614+12", BAR_UPCE | BAR_EAN2, 0},
    {"isbn-addon5", "0-8044-2957-X+52495", BAR_ISBN | BAR_EAN5, 0},
    {"ean2", "12", BAR_EAN2, 0},
    {"ean5", "52495", BAR_EAN5, 0},
    {"identcode", "56310243031", BAR_IDENTCODE, 1},
    {"leitcode", "2134807501640", BAR_LEITCODE, 1},
    {"code39ext", "Quill+39", BAR_CODE39_EXT, 1},
    {"code93ext", "Quill+93", BAR_CODE93_EXT, 1},
    {"code11", "123-45", BAR_CODE11, 1},
    {"telepen", "ABC", BAR_TELEPEN, 1},
    // The renderer's font and colour set-up.
    {"code128-font", "Quillmark 128", BAR_CODE128, 0, &kCallerFont},
    {"ean13-darkred", "4006381333931", BAR_EAN13, 0, nullptr, 0x000000A0},
    {"i2of5-lightgrey", "1234567", BAR_2OF5_INTERLEAVED, 1, nullptr, 0x00C0C0C0},
};

// The ways each sample is drawn: the four orientations, text below, above
// and none, background fill off and on.
struct Variant {
    int orientation;
    int textPos;
    int fill;
};
std::vector<Variant> Variants();

// The parameter block of a sample in a variant; text is the buffer the
// block points to, at least 300 bytes.
void FillParams(const Sample &sample, const Variant &variant, char *text, BarParams *params);

// The pictures of the cross-check with the real GDI: placeable metafiles of
// every sample and variant, and monochrome bitmaps of those that draw no
// text (the platforms' fonts differ), named by PictureStem.
inline constexpr int kPictureWidth = 6000;  // hundredths of a millimetre
inline constexpr int kPictureHeight = 4000;
inline constexpr int kMetafileResolution = 1440;
inline constexpr int kBitmapResolution = 200;
std::string PictureStem(const Sample &sample, const Variant &variant);
bool DrawsText(const Sample &sample, const Variant &variant);

// The drawing of one sample in one variant: the result and every BarDC call
// with its arguments, one line each.
std::string Trace(const Sample &sample, const Variant &variant);

// All variants of a sample, one after the other.
std::string TraceAll(const Sample &sample);

}  // namespace qmref

// WMF: the picture as a placeable Windows metafile of our own records, the
// same on every platform: the ground and each bar a rectangle filled in a
// brush of its colour, each text one TextOut in a font of the picture's
// face, named for the reader to find, anchored and turned as the raster
// draws it.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "output/writers.h"
#include "quillmark.h"

namespace qmoutput {

namespace {

// The Windows metafile format's record functions and the values its
// records carry.
constexpr uint16_t kEof = 0x0000;
constexpr uint16_t kSetBkMode = 0x0102;
constexpr uint16_t kSetMapMode = 0x0103;
constexpr uint16_t kSelectObject = 0x012D;
constexpr uint16_t kSetTextAlign = 0x012E;
constexpr uint16_t kDeleteObject = 0x01F0;
constexpr uint16_t kSetTextColor = 0x0209;
constexpr uint16_t kSetWindowOrg = 0x020B;
constexpr uint16_t kSetWindowExt = 0x020C;
constexpr uint16_t kCreatePenIndirect = 0x02FA;
constexpr uint16_t kCreateFontIndirect = 0x02FB;
constexpr uint16_t kCreateBrushIndirect = 0x02FC;
constexpr uint16_t kPolygon = 0x0324;
constexpr uint16_t kTextOut = 0x0521;
constexpr uint16_t kTransparent = 1;     // background mode
constexpr uint16_t kAnisotropic = 8;     // mapping mode
constexpr uint16_t kSolid = 0;           // brush style
constexpr uint16_t kNoPen = 5;           // pen style
constexpr uint16_t kNormalWeight = 400;  // font weight
constexpr size_t kFaceBytes = 32;        // a font's face name, its zero included
constexpr uint16_t kTop = 0, kBottom = 8, kBaseline = 24, kCentre = 6;  // text alignment
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableBytes = 22;
constexpr size_t kHeaderWords = 9;
// The most a string of one TextOut record holds.
constexpr size_t kLongestText = 0x7FFF;

void Put16(uint16_t v, std::string &out) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void Put32(uint32_t v, std::string &out) {
    Put16(static_cast<uint16_t>(v), out);
    Put16(static_cast<uint16_t>(v >> 16), out);
}

// A COLORREF, red in the low byte.
uint32_t ColorRef(const Colour &c) {
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 |
           static_cast<uint32_t>(c.b) << 16;
}

// The records after the metafile's header, with what the header states of
// them: the largest record and the object table's size.
class Records {
public:
    // A record of whole words, in the order the format stores them.
    void Add(uint16_t function, std::initializer_list<uint16_t> words) {
        Begin(function, words.size());
        for (const uint16_t w : words) Put16(w, bytes_);
    }
    // A record of words and then bytes, padded to a word.
    void Add(uint16_t function, std::initializer_list<uint16_t> words, const std::string &tail,
             std::initializer_list<uint16_t> after = {}) {
        Begin(function, words.size() + (tail.size() + 1) / 2 + after.size());
        for (const uint16_t w : words) Put16(w, bytes_);
        bytes_ += tail;
        if (tail.size() % 2 != 0) bytes_ += '\0';
        for (const uint16_t w : after) Put16(w, bytes_);
    }
    // An object in the lowest free slot of the table, as a player fills it.
    uint16_t Create(uint16_t function, std::initializer_list<uint16_t> words,
                    const std::string &tail = {}) {
        Add(function, words, tail);
        const auto free = std::find(used_.begin(), used_.end(), false);
        const auto slot = static_cast<size_t>(free - used_.begin());
        if (free == used_.end())
            used_.push_back(true);
        else
            *free = true;
        return static_cast<uint16_t>(slot);
    }
    void Delete(uint16_t slot) {
        Add(kDeleteObject, {slot});
        used_[slot] = false;
    }
    const std::string &bytes() const { return bytes_; }
    uint32_t largest() const { return largest_; }
    uint16_t objects() const { return static_cast<uint16_t>(used_.size()); }

private:
    void Begin(uint16_t function, size_t parameters) {
        const auto words = static_cast<uint32_t>(3 + parameters);
        largest_ = std::max(largest_, words);
        Put32(words, bytes_);
        Put16(function, bytes_);
    }
    std::string bytes_;
    uint32_t largest_ = 3;
    std::vector<bool> used_;
};

// A solid brush of the colour, selected.
uint16_t SelectBrush(const Colour &c, Records &records) {
    const uint32_t colour = ColorRef(c);
    const uint16_t brush = records.Create(
        kCreateBrushIndirect,
        {kSolid, static_cast<uint16_t>(colour), static_cast<uint16_t>(colour >> 16), 0});
    records.Add(kSelectObject, {brush});
    return brush;
}

// A rectangle as a polygon of its four corners, drawn without a pen: GDI
// fills it to its right and bottom edges exactly, at any scale, as a
// vector reader does. (Its Rectangle without a pen stops a pixel short of
// them, and with a hairline pen a vector reader widens every bar.)
void Rectangle(int left, int top, int right, int bottom, Records &records) {
    const auto l = static_cast<uint16_t>(left), t = static_cast<uint16_t>(top);
    const auto r = static_cast<uint16_t>(right), b = static_cast<uint16_t>(bottom);
    records.Add(kPolygon, {4, l, t, r, t, r, b, l, b});
}

// The face as a LOGFONT holds it: at most 31 bytes and zeros to the end.
std::string FaceName(const std::string &face) {
    std::string name = face.empty() ? std::string(kDefaultFace) : face;
    name = name.substr(0, std::min(name.find('\0'), kFaceBytes - 1));
    name.resize(kFaceBytes, '\0');
    return name;
}

// The face's font at an em, as the raster's LOGFONT: height, width,
// escapement, orientation and weight; italic, underline, strike-out, the
// ANSI character set and the default precisions, quality, pitch and family.
uint16_t AddFont(const Picture &picture, int em, Records &records) {
    const auto turn = static_cast<uint16_t>(picture.orientation);
    const std::string settings(8, '\0');
    return records.Create(kCreateFontIndirect,
                          {static_cast<uint16_t>(-em), 0, turn, turn, kNormalWeight},
                          settings + FaceName(picture.face));
}

void Texts(const Picture &picture, Records &records) {
    const uint16_t font = AddFont(picture, picture.textHeight, records);
    records.Add(kSelectObject, {font});
    const uint32_t colour = ColorRef(picture.foreground);
    records.Add(kSetTextColor,
                {static_cast<uint16_t>(colour), static_cast<uint16_t>(colour >> 16)});
    for (const Text &text : picture.texts) {
        const uint16_t align = text.onBaseline ? kBaseline : text.anchorTop ? kTop : kBottom;
        records.Add(kSetTextAlign, {static_cast<uint16_t>(align | kCentre)});
        // A text of its own em (UPC's outer digits) in a font of that em.
        const bool own = EmOf(text, picture) != picture.textHeight;
        const uint16_t small = own ? AddFont(picture, EmOf(text, picture), records) : font;
        if (own) records.Add(kSelectObject, {small});
        const std::string shown = text.text.substr(0, kLongestText);
        records.Add(kTextOut, {static_cast<uint16_t>(shown.size())}, shown,
                    {static_cast<uint16_t>(text.y), static_cast<uint16_t>(text.x)});
        if (own) {
            records.Add(kSelectObject, {font});
            records.Delete(small);
        }
    }
}

}  // namespace

int WriteWmf(const Picture &picture, std::string &out) {
    // The format's coordinates and units per inch are 16 bits wide.
    if (picture.width < 1 || picture.height < 1 || picture.width > 0x7FFF ||
        picture.height > 0x7FFF || picture.resolution < 1 || picture.resolution > 0xFFFF)
        return BAR_ERR_OPTIONS;
    const auto w = static_cast<uint16_t>(picture.width), h = static_cast<uint16_t>(picture.height);
    Records records;
    records.Add(kSetMapMode, {kAnisotropic});
    records.Add(kSetWindowOrg, {0, 0});
    // Stored y, x.
    records.Add(kSetWindowExt, {h, w});
    records.Add(kSetBkMode, {kTransparent});
    records.Add(kSelectObject, {records.Create(kCreatePenIndirect, {kNoPen, 0, 0, 0, 0})});
    // No colour is translucent here: a wholly transparent ground is not
    // drawn, every other colour opaque.
    if (picture.background.alpha != 0) {
        const uint16_t ground = SelectBrush(picture.background, records);
        Rectangle(0, 0, picture.width, picture.height, records);
        SelectBrush(picture.foreground, records);
        records.Delete(ground);
    } else {
        SelectBrush(picture.foreground, records);
    }
    for (const Rect &b : picture.bars) Rectangle(b.left, b.top, b.right, b.bottom, records);
    if (!picture.texts.empty()) Texts(picture, records);
    records.Add(kEof, {});

    const size_t start = out.size();
    out.reserve(start + kPlaceableBytes + 2 * kHeaderWords + records.bytes().size());
    Put32(kPlaceableKey, out);
    for (const uint16_t v : {uint16_t{0}, uint16_t{0}, uint16_t{0}, w, h,
                             static_cast<uint16_t>(picture.resolution), uint16_t{0}, uint16_t{0}})
        Put16(v, out);
    uint16_t checksum = 0;
    for (size_t i = 0; i < 10; ++i)
        checksum ^= static_cast<uint16_t>(static_cast<uint8_t>(out[start + 2 * i]) |
                                          static_cast<uint8_t>(out[start + 2 * i + 1]) << 8);
    Put16(checksum, out);
    const auto words = static_cast<uint32_t>(kHeaderWords + records.bytes().size() / 2);
    Put16(1, out);  // in memory
    Put16(kHeaderWords, out);
    Put16(0x0300, out);  // version
    Put32(words, out);
    Put16(records.objects(), out);
    Put32(records.largest(), out);
    Put16(0, out);  // no parameters
    out += records.bytes();
    return BAR_OK;
}

}  // namespace qmoutput

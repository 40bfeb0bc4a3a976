// The native half of the Python package: thin calls of the library's C
// interface, each taking the text as bytes and plain numbers that the
// Python half has already checked, and answering in Python objects. The
// GIL is released while the library works, so threads draw in parallel.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quillmark.h"

namespace py = pybind11;

namespace {

// The parts of a BarParams block that a call sets; the rest stays zero.
struct Block {
    std::string text;
    DWORD mask = 0;
    int narrow = 0;
    int wide = 0;
    int orientation = 0;
    int align = BAR_ALIGN_CENTER;
    int addCheck = 0;
    int textPos = BAR_TEXT_DEFAULT;
    int addonTextPos = BAR_TEXT_DEFAULT;
    // The two-dimensional symbols' options; 0 each one's default.
    int ecc = 0;
    int symbolSize = 0;
    int eci = 0;

    BarParams Params() const {
        BarParams params{};
        params.dwStructSize = BAR_PARAMS_SIZE;
        params.lpszText = text.c_str();
        params.dwTypeMask = mask;
        params.nNarrow = narrow;
        params.nWide = wide;
        params.nOrientation = orientation;
        params.nAlign = align;
        params.bAddCheck = addCheck;
        params.nTextPos = textPos;
        params.nAddonTextPos = addonTextPos;
        params.nEcc = ecc;
        params.nSymbolSize = symbolSize;
        params.nEci = eci;
        return params;
    }
};

struct Picture {
    uint32_t format = BAR_PICTURE_PNG;
    int resolution = 300;
    int moduleWidth = 330;
    int height = 0;  // the symbology's standard height
    int cx = 0;
    int cy = 0;
    int quietLeft = BAR_QUIET_STANDARD;
    int quietRight = BAR_QUIET_STANDARD;
    int textHeight = 0;
    uint32_t foreground = BAR_OPAQUE(0);
    uint32_t background = BAR_OPAQUE(0xFFFFFFu);
    bool monochrome = false;
    std::optional<std::string> face;
    uint32_t flags = 0;  // BAR_PICTURE_ flags
    int barReduction = 0;
    uint32_t foregroundCmyk = BAR_CMYK(0, 0, 0, 255);
    uint32_t backgroundCmyk = BAR_CMYK(0, 0, 0, 0);

    BarPictureOptions Options() const {
        BarPictureOptions options{};
        BarPictureDefaults(&options);
        options.dwFormat = format;
        options.nResolution = resolution;
        options.nModuleWidth = moduleWidth;
        options.nHeight = height;
        options.cxSize = cx;
        options.cySize = cy;
        options.nQuietLeft = quietLeft;
        options.nQuietRight = quietRight;
        options.nTextHeight = textHeight;
        options.dwForeground = foreground;
        options.dwBackground = background;
        options.bMonochrome = monochrome ? 1 : 0;
        options.lpszFace = face ? face->c_str() : nullptr;
        options.dwFlags = flags;
        options.nBarReduction = barReduction;
        options.dwForegroundCmyk = foregroundCmyk;
        options.dwBackgroundCmyk = backgroundCmyk;
        return options;
    }

    // BarPictureSet on these fields (the face aside, which the picture
    // keeps itself): "" when taken, else the library's sentence.
    std::string Set(const std::string &name, const std::string &value) {
        BarPictureOptions options = Options();
        char reason[512];
        if (BarPictureSet(&options, name.c_str(), value.c_str(), reason, sizeof reason) != BAR_OK)
            return reason;
        format = options.dwFormat;
        resolution = options.nResolution;
        moduleWidth = options.nModuleWidth;
        height = options.nHeight;
        cx = options.cxSize;
        cy = options.cySize;
        quietLeft = options.nQuietLeft;
        quietRight = options.nQuietRight;
        textHeight = options.nTextHeight;
        foreground = options.dwForeground;
        background = options.dwBackground;
        monochrome = options.bMonochrome != 0;
        flags = options.dwFlags;
        barReduction = options.nBarReduction;
        foregroundCmyk = options.dwForegroundCmyk;
        backgroundCmyk = options.dwBackgroundCmyk;
        return {};
    }

    // BarPictureWarning's sentence, or "".
    std::string Warning() const {
        const BarPictureOptions options = Options();
        char warning[256];
        return BarPictureWarning(&options, warning, sizeof warning) > 0 ? warning : "";
    }
};

// The library's sentence, or an empty string when it has none.
std::string WhyRefused(const std::string &text, DWORD mask, int addCheck) {
    const int length = BarWhyRefused(text.c_str(), mask, addCheck, nullptr, 0);
    if (length <= 0) return {};
    std::string sentence(static_cast<size_t>(length) + 1, '\0');
    BarWhyRefused(text.c_str(), mask, addCheck, sentence.data(), length + 1);
    sentence.resize(static_cast<size_t>(length));
    return sentence;
}

// The library's sentence on why it refuses the options, raised as
// ValueError; nothing when it has none.
void RaiseRefusal(const BarPictureOptions &options, BarParams &params) {
    const int length = BarPictureWhyRefused(&options, &params, nullptr, 0);
    if (length <= 0) return;
    std::string sentence(static_cast<size_t>(length) + 1, '\0');
    BarPictureWhyRefused(&options, &params, sentence.data(), length + 1);
    sentence.resize(static_cast<size_t>(length));
    throw py::value_error(sentence);
}

// (code, bytes): the picture on BAR_OK, empty bytes otherwise; options
// the library refuses raise ValueError with its reason.
py::tuple PictureMemory(const Block &block, const Picture &picture) {
    const BarPictureOptions options = picture.Options();
    BarParams params = block.Params();
    void *data = nullptr;
    size_t size = 0;
    int code;
    {
        py::gil_scoped_release release;
        code = BarToPictureMemory(&data, &size, &options, &params);
    }
    if (code == BAR_ERR_OPTIONS) RaiseRefusal(options, params);
    if (code != BAR_OK) return py::make_tuple(code, py::bytes());
    // The block is the library's until BarFreeMemory, whatever py::bytes
    // throws.
    struct Freed {
        void *data;
        ~Freed() { BarFreeMemory(data); }
    } freed{data};
    return py::make_tuple(code, py::bytes(static_cast<const char *>(data), size));
}

// The result code; a file that cannot be written raises the OSError that
// open() would, its subclass chosen by the system's reason, with errno,
// strerror and the file name.
int PictureFile(const std::string &path, const Block &block, const Picture &picture) {
    const BarPictureOptions options = picture.Options();
    BarParams params = block.Params();
    int code;
#ifdef _WIN32
    DWORD reason;
#else
    int reason;
#endif
    {
        py::gil_scoped_release release;
        code = BarToPicture(path.c_str(), &options, &params);
#ifdef _WIN32
        reason = GetLastError();
#else
        reason = errno;
#endif
    }
    if (code == BAR_ERR_OPTIONS) RaiseRefusal(options, params);
    if (code != BAR_ERR_FILE || reason == 0) return code;
#ifdef _WIN32
    PyErr_SetExcFromWindowsErrWithFilename(PyExc_OSError, static_cast<int>(reason), path.c_str());
#else
    errno = reason;
    PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
#endif
    throw py::error_already_set();
}

// The symbol record as a dict of plain values, or None when refused.
py::object Symbol(const Block &block, int height, int textHeight) {
    const BarParams params = block.Params();
    BarSymbol *symbol;
    {
        py::gil_scoped_release release;
        symbol = BarToSymbol(&params, height, textHeight);
    }
    if (symbol == nullptr) return py::none();
    struct Freed {
        BarSymbol *symbol;
        ~Freed() { BarSymbolFree(symbol); }
    } freed{symbol};
    py::list bars;
    for (uint32_t i = 0; i < symbol->nBarCount; ++i) {
        const BarSymbolBar &bar = symbol->lpBars[i];
        bars.append(py::make_tuple(bar.nLeft, bar.nTop, bar.nRight, bar.nBottom));
    }
    py::list texts;
    for (uint32_t i = 0; i < symbol->nTextCount; ++i) {
        const BarSymbolText &text = symbol->lpTexts[i];
        texts.append(py::make_tuple(text.nAlong, text.nAcross,
                                    text.dwAlign == BAR_ALIGN_BOTTOM_CENTER ? "bottom" : "top",
                                    text.nSide == BAR_TEXT_ABOVE ? "above" : "below",
                                    text.nPart == BAR_PART_ADDON ? "addon" : "main",
                                    py::bytes(text.lpszText, static_cast<size_t>(text.nLength))));
    }
    py::dict out;
    out["type"] = symbol->dwType;
    out["width"] = symbol->nWidth;
    out["height"] = symbol->nHeight;
    out["text_height"] = symbol->nTextHeight;
    out["leading_blank"] = symbol->nLeadingBlank;
    out["trailing_blank"] = symbol->nTrailingBlank;
    out["quiet_left"] = symbol->nQuietLeft;
    out["quiet_right"] = symbol->nQuietRight;
    out["bars"] = std::move(bars);
    out["texts"] = std::move(texts);
    // A two-dimensional symbol's modules, a row of '1' and '0' each.
    py::list matrix;
    for (int32_t r = 0; r < symbol->nRows && symbol->lpModules != nullptr; ++r) {
        std::string row(static_cast<size_t>(symbol->nColumns), '0');
        for (int32_t c = 0; c < symbol->nColumns; ++c)
            if (symbol->lpModules[r * symbol->nColumns + c] != 0) row[static_cast<size_t>(c)] = '1';
        matrix.append(py::str(row));
    }
    out["matrix"] = std::move(matrix);
    return out;
}

// BarDetect: (type, sentence), the sentence empty when a type is chosen.
py::tuple Detect(const std::string &text, int addCheck) {
    char reason[512] = {};
    const DWORD type = BarDetect(text.c_str(), addCheck, reason, static_cast<int>(sizeof reason));
    return py::make_tuple(type, py::bytes(reason, std::strlen(reason)));
}

// BarIsbnConvert: (the result's length and the result, 0 and the English
// reason, or -1 when memory ran out).
py::object Converted(bool toEan, const std::string &text) {
    char buffer[BAR_ISBN_CONVERT_SIZE] = {};
    const int length = BarIsbnConvert(text.c_str(), toEan ? 1 : 0, buffer, sizeof buffer);
    return py::make_tuple(length, py::bytes(buffer, std::strlen(buffer)));
}

// BarGs1Check: (1, 2 with the warning, or 0 with the refusal; -1 when
// memory ran out, and the sentence).
py::object Gs1Check(const std::vector<std::string> &strings, bool strict) {
    std::vector<LPCSTR> pointers;
    for (const std::string &text : strings) pointers.push_back(text.c_str());
    char reason[512] = {};
    int result = 0;
    {
        py::gil_scoped_release released;
        result = BarGs1Check(pointers.data(), static_cast<int>(pointers.size()),
                             strict ? BAR_GS1_STRICT : 0, reason, sizeof reason);
    }
    return py::make_tuple(result, py::bytes(reason, std::strlen(reason)));
}

// BarGs1ToDigitalLink and BarGs1FromDigitalLink: (the answer's length, or 0
// or -1, and the answer or the sentence).
py::object DigitalLink(bool toLink, const std::string &text, const std::string &domain) {
    std::vector<char> answer(3 * text.size() + domain.size() + 64);
    char reason[512] = {};
    const int cch = static_cast<int>(answer.size());
    const int result =
        toLink ? BarGs1ToDigitalLink(text.c_str(), domain.c_str(), answer.data(), cch, reason,
                                     sizeof reason)
               : BarGs1FromDigitalLink(text.c_str(), answer.data(), cch, reason, sizeof reason);
    const char *said = result > 0 ? answer.data() : reason;
    return py::make_tuple(result, py::bytes(said, std::strlen(said)));
}

py::object OrNone(const char *text) {
    if (text == nullptr) return py::none();
    return py::str(text);
}

}  // namespace

PYBIND11_MODULE(_quillmark, m) {
    m.doc() = "The library's C interface, called by the quillmark package.";

    py::class_<Block>(m, "Block")
        .def(py::init<>())
        .def_property(
            "text", [](const Block &block) { return py::bytes(block.text); },
            [](Block &block, const std::string &text) { block.text = text; })
        .def_readwrite("mask", &Block::mask)
        .def_readwrite("narrow", &Block::narrow)
        .def_readwrite("wide", &Block::wide)
        .def_readwrite("orientation", &Block::orientation)
        .def_readwrite("align", &Block::align)
        .def_readwrite("add_check", &Block::addCheck)
        .def_readwrite("text_pos", &Block::textPos)
        .def_readwrite("addon_text_pos", &Block::addonTextPos)
        .def_readwrite("ecc", &Block::ecc)
        .def_readwrite("symbol_size", &Block::symbolSize)
        .def_readwrite("eci", &Block::eci);

    py::class_<Picture>(m, "Picture")
        .def(py::init<>())
        .def_readwrite("format", &Picture::format)
        .def_readwrite("resolution", &Picture::resolution)
        .def_readwrite("module_width", &Picture::moduleWidth)
        .def_readwrite("height", &Picture::height)
        .def_readwrite("cx", &Picture::cx)
        .def_readwrite("cy", &Picture::cy)
        .def_readwrite("quiet_left", &Picture::quietLeft)
        .def_readwrite("quiet_right", &Picture::quietRight)
        .def_readwrite("text_height", &Picture::textHeight)
        .def_readwrite("foreground", &Picture::foreground)
        .def_readwrite("background", &Picture::background)
        .def_readwrite("monochrome", &Picture::monochrome)
        .def_readwrite("face", &Picture::face)
        .def_readwrite("flags", &Picture::flags)
        .def_readwrite("bar_reduction", &Picture::barReduction)
        .def_readwrite("foreground_cmyk", &Picture::foregroundCmyk)
        .def_readwrite("background_cmyk", &Picture::backgroundCmyk)
        .def("set", &Picture::Set, py::arg("name"), py::arg("value"),
             "BarPictureSet: '' when the words are taken, else the library's sentence.")
        .def("warning", &Picture::Warning, "BarPictureWarning's sentence, or ''.");

    m.def("picture_memory", &PictureMemory, py::arg("block"), py::arg("picture"),
          "BarToPictureMemory: (result code, picture bytes); ValueError with "
          "BarPictureWhyRefused's sentence for refused options.");
    m.def("picture_file", &PictureFile, py::arg("path"), py::arg("block"), py::arg("picture"),
          "BarToPicture: the result code, ValueError with BarPictureWhyRefused's "
          "sentence for refused options, or OSError with the system's reason.");
    m.def("symbol", &Symbol, py::arg("block"), py::arg("height"), py::arg("text_height"),
          "BarToSymbol as a dict, or None when nothing would be drawn.");
    m.def(
        "code_type",
        [](const std::string &text, DWORD mask, int addCheck) {
            return BarCodeType(text.c_str(), mask, addCheck);
        },
        py::arg("text"), py::arg("mask"), py::arg("add_check"));
    m.def(
        "symbol_width",
        [](const Block &block) {
            const BarParams params = block.Params();
            return BarSymbolWidth(&params);
        },
        py::arg("block"));
    m.def(
        "why_refused",
        [](const std::string &text, DWORD mask, int addCheck) {
            return py::bytes(WhyRefused(text, mask, addCheck));
        },
        py::arg("text"), py::arg("mask"), py::arg("add_check"));
    m.def(
        "block_why_refused",
        [](const Block &block) {
            const BarParams params = block.Params();
            char sentence[512];
            const int length = BarParamsWhyRefused(&params, sentence, sizeof sentence);
            return py::bytes(length > 0 ? std::string(sentence) : std::string());
        },
        py::arg("block"), "BarParamsWhyRefused: with the block's own options.");
    m.def("detect", &Detect, py::arg("text"), py::arg("add_check"),
          "BarDetect: (type or 0, the sentence on why when 0).");
    m.def(
        "code_name", [](DWORD type) { return OrNone(BarCodeName(type)); }, py::arg("type"));
    m.def(
        "english_name", [](DWORD type) { return OrNone(BarCodeEnglishName(type)); },
        py::arg("type"));
    m.def(
        "code_alias", [](DWORD type) { return OrNone(BarCodeAlias(type)); }, py::arg("type"));
    m.def(
        "code_example", [](DWORD type) { return OrNone(BarCodeExample(type)); }, py::arg("type"));
    m.def(
        "code_listed", [](int index) { return BarCodeListed(index); }, py::arg("index"));
    m.def(
        "type_from_name", [](const std::string &name) { return BarCodeTypeFromName(name.c_str()); },
        py::arg("name"));
    m.def(
        "ean_from_isbn", [](const std::string &isbn) { return Converted(true, isbn); },
        py::arg("isbn"));
    m.def(
        "isbn_from_ean", [](const std::string &ean) { return Converted(false, ean); },
        py::arg("ean"));

    m.def("gs1_check", &Gs1Check, py::arg("strings"), py::arg("strict"),
          "BarGs1Check: (1, 2 with the warning or 0 with the refusal, the sentence).");
    m.def(
        "gs1_to_digital_link",
        [](const std::string &elements, const std::string &domain) {
            return DigitalLink(true, elements, domain);
        },
        py::arg("elements"), py::arg("domain"));
    m.def(
        "gs1_from_digital_link", [](const std::string &uri) { return DigitalLink(false, uri, ""); },
        py::arg("uri"));

    m.attr("OK") = BAR_OK;
    m.attr("ERR_DRAW") = BAR_ERR_DRAW;
    m.attr("ERR_FILE") = BAR_ERR_FILE;
    m.attr("ERR_RESOURCE") = BAR_ERR_RESOURCE;
    m.attr("ERR_OPTIONS") = BAR_ERR_OPTIONS;
    m.attr("ERR_FONT") = BAR_ERR_FONT;
    m.attr("PNG") = BAR_PICTURE_PNG;
    m.attr("SVG") = BAR_PICTURE_SVG;
    m.attr("EPS") = BAR_PICTURE_EPS;
    m.attr("PDF") = BAR_PICTURE_PDF;
    m.attr("BMP") = BAR_PICTURE_BMP;
    m.attr("WMF") = BAR_PICTURE_WMF;
    m.attr("PICTURE_CMYK") = BAR_PICTURE_CMYK;
    m.attr("PICTURE_EXACT") = BAR_PICTURE_EXACT;
    m.attr("QUIET_MARKS") = BAR_PICTURE_QUIET_MARKS;
    m.attr("SPREAD_TEXT") = BAR_PICTURE_SPREAD_TEXT;
}

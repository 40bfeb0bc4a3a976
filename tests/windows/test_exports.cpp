// quillmark.dll as a Windows host meets it: loaded with LoadLibraryA, every
// export found by its plain name and called through a WINAPI pointer, again
// and again, with the stack measured around each call in the 32-bit DLL.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "expected_exports.h"
#include "quillmark.h"

namespace {

using Words = std::vector<uintptr_t>;

#if defined(_M_IX86) || defined(__i386__)
// Calls fn with the argument words pushed as a stdcall caller pushes them,
// and reports how many bytes the callee left on the stack: 0 when it popped
// exactly its arguments, the argument size when it behaved as cdecl.
extern "C" uintptr_t __cdecl StackCall(void (*fn)(), const uintptr_t *words, int count,
                                       intptr_t *leftOnStack);
asm(R"(
    .text
    .globl _StackCall
_StackCall:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 8(%ebp), %eax
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    movl %esp, %edi
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  call *%eax
    movl %edi, %ecx
    subl %esp, %ecx
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    movl %edi, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");
constexpr bool kMeasuresStack = true;
#else
constexpr bool kMeasuresStack = false;
#endif

template <class Function>
Function As(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

// The exported names, read from the DLL's own export directory.
std::vector<std::string> ExportedNames(HMODULE module) {
    const auto *base = reinterpret_cast<const unsigned char *>(module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    if (directory.VirtualAddress == 0) return names;
    const auto *exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY *>(base + directory.VirtualAddress);
    const auto *nameRvas = reinterpret_cast<const DWORD *>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.emplace_back(reinterpret_cast<const char *>(base + nameRvas[i]));
    // An export reachable by ordinal only would have no name to check.
    EXPECT_EQ(exports->NumberOfFunctions, exports->NumberOfNames);
    return names;
}

// The DLLs the module imports from, upper-cased.
std::vector<std::string> ImportedDlls(HMODULE module) {
    const auto *base = reinterpret_cast<const unsigned char *>(module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<std::string> dlls;
    if (directory.VirtualAddress == 0) return dlls;
    for (const auto *entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry) {
        std::string name(reinterpret_cast<const char *>(base + entry->Name));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        dlls.push_back(name);
    }
    return dlls;
}

bool Contains(const auto &list, const std::string &name) {
    return std::find_if(std::begin(list), std::end(list), [&](const char *entry) {
               return entry != nullptr && name == entry;
           }) != std::end(list);
}

class Dll : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA("quillmark.dll");
        ASSERT_NE(module_, nullptr) << "LoadLibraryA failed, error " << GetLastError();
    }
    void TearDown() override {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
};

TEST_F(Dll, ExportsExactlyTheDeclaredFunctionsUnderTheirPlainNames) {
    const std::vector<std::string> exported = ExportedNames(module_);
    std::set<std::string> unique(exported.begin(), exported.end());
    EXPECT_EQ(unique.size(), exported.size());
    for (const std::string &name : exported) {
        EXPECT_TRUE(Contains(kDeclaredExports, name)) << name << " is exported but not declared";
        EXPECT_EQ(name.find_first_of("@_?"), std::string::npos) << name << " is decorated";
    }
    for (const char *name : kDeclaredExports) {
        EXPECT_EQ(unique.count(name), 1u) << name << " is declared but not exported";
        EXPECT_NE(GetProcAddress(module_, name), nullptr) << name;
    }
}

TEST_F(Dll, DecoratedNamesAreNotFound) {
    for (const char *decorated :
         {"BarToBarDC@12", "_BarToBarDC@12", "_BarToBarDC", "BarCodeType@12", "_BarParamsAlloc@0"})
        EXPECT_EQ(GetProcAddress(module_, decorated), nullptr) << decorated;
}

// A host machine has no MinGW runtime: the DLL must bring its own.
TEST_F(Dll, ImportsOnlySystemDlls) {
    const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL"};
    for (const std::string &dll : ImportedDlls(module_))
        EXPECT_EQ(system.count(dll), 1u) << "quillmark.dll needs " << dll;
}

// What the calls of one test need, owned by the host, the parameter block
// laid out by hand as a host that does not use BarParamsAlloc does.
struct Host {
    HMODULE module = nullptr;
    BarParams params{};
    char buffer[265] = "1234";
    RECT rect{0, 0, 200, 80};
    BarDC dc{};
    int bars = 0;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    char ean[19] = {};
    char isbn[15] = {};
    char why[128] = {};
    char gs1Data[BAR_GS1_DATA_SIZE] = {};
    char gs1Text[BAR_GS1_TEXT_SIZE] = {};
    std::string wmf;
    std::string bmp;
    std::string png;
    BarPictureOptions options{};
    void *data = nullptr;
    size_t size = 0;
    int standard[2] = {};  // BarPictureStandardHeight's height and text band

    static int WINAPI Bar(BarDC *dc, int, int, int, int) {
        static_cast<Host *>(dc->lpUser)->bars += 1;
        return 1;
    }
    static unsigned WINAPI Align(BarDC *, unsigned flags) { return flags; }
    static int WINAPI Text(BarDC *, int, int, const char *, int) { return 1; }
    static int WINAPI Fill(BarDC *, const RECT *, HBRUSH) { return 1; }
    static int WINAPI Height(BarDC *) { return -12; }

    explicit Host(HMODULE dll) : module(dll) {
        params.dwStructSize = BAR_PARAMS_SIZE;
        params.lpszText = buffer;
        params.dwTypeMask = BAR_2OF5_INTERLEAVED;
        params.nTextPos = BAR_TEXT_BELOW;
        params.bFillBackground = 1;
        dc = BarDC{this, Bar, Align, Text, Fill, Height};
        memory = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(200, 80, 1, 1, nullptr);
        previous = SelectObject(memory, bitmap);
        const RECT all{0, 0, 200, 80};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        char directory[MAX_PATH] = {};
        GetTempPathA(sizeof directory, directory);
        const std::string stem =
            std::string(directory) + "quillmark-exports-" + std::to_string(GetCurrentProcessId());
        wmf = stem + ".wmf";
        bmp = stem + ".bmp";
        png = stem + ".png";
        if (auto defaults = As<decltype(&BarPictureDefaults)>(Find("BarPictureDefaults")))
            defaults(&options);
    }
    ~Host() {
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        DeleteFileA(wmf.c_str());
        DeleteFileA(bmp.c_str());
        DeleteFileA(png.c_str());
    }
    FARPROC Find(const char *name) const { return GetProcAddress(module, name); }
};

// One export: its argument size in the 32-bit form, how often it is called,
// its arguments as the words a host pushes, the same call through a typed
// WINAPI pointer, and what its result and effects must be.
struct Export {
    const char *name;
    int argumentBytes;
    int calls;
    Words (*arguments)(Host &);
    uintptr_t (*call)(FARPROC, Host &);
    bool (*check)(uintptr_t, Host &);
};

// Names the case in test names and failure messages.
void PrintTo(const Export &e, std::ostream *os) { *os << e.name; }

uintptr_t Word(const void *pointer) { return reinterpret_cast<uintptr_t>(pointer); }

constexpr DWORD kBothTwoOfFive = BAR_2OF5_INTERLEAVED | BAR_2OF5_INDUSTRIAL;

const Export kExports[] = {
    {"BarParamsAlloc", 0, 20000, [](Host &) { return Words{}; },
     [](FARPROC f, Host &) { return Word(As<decltype(&BarParamsAlloc)>(f)()); },
     [](uintptr_t r, Host &h) {
         auto *block = reinterpret_cast<BarParams *>(r);
         const bool ok = block != nullptr && block->dwStructSize == BAR_PARAMS_SIZE &&
                         block->lpszText != nullptr && block->lpszText[0] == '\0';
         As<decltype(&BarParamsFree)>(h.Find("BarParamsFree"))(block);
         return ok;
     }},
    {"BarParamsFree", 4, 20000,
     [](Host &h) { return Words{Word(As<decltype(&BarParamsAlloc)>(h.Find("BarParamsAlloc"))())}; },
     [](FARPROC f, Host &h) {
         As<decltype(&BarParamsFree)>(f)(As<decltype(&BarParamsAlloc)>(h.Find("BarParamsAlloc"))());
         return uintptr_t{0};
     },
     [](uintptr_t, Host &) { return true; }},
    {"BarParamsSetString", 8, 20000,
     [](Host &h) {
         return Words{Word(&h.params), Word("98765")};
     },
     [](FARPROC f, Host &h) {
         As<decltype(&BarParamsSetString)>(f)(&h.params, "98765");
         return uintptr_t{0};
     },
     [](uintptr_t, Host &h) {
         const bool ok = std::strcmp(h.buffer, "98765") == 0;
         std::strcpy(h.buffer, "1234");
         return ok;
     }},
    {"BarParamsSetType", 8, 20000,
     [](Host &h) {
         return Words{Word(&h.params), BAR_2OF5_INDUSTRIAL};
     },
     [](FARPROC f, Host &h) {
         As<decltype(&BarParamsSetType)>(f)(&h.params, BAR_2OF5_INDUSTRIAL);
         return uintptr_t{0};
     },
     [](uintptr_t, Host &h) {
         const bool ok = h.params.dwTypeMask == BAR_2OF5_INDUSTRIAL;
         h.params.dwTypeMask = BAR_2OF5_INTERLEAVED;
         return ok;
     }},
    // Five digits are an odd count for interleaved 2 of 5; with its check
    // digit the count is even again.
    {"BarCodeType", 12, 20000,
     [](Host &) {
         return Words{Word("12345"), kBothTwoOfFive, 1};
     },
     [](FARPROC f, Host &) {
         return uintptr_t{As<decltype(&BarCodeType)>(f)("12345", kBothTwoOfFive, 1)};
     },
     [](uintptr_t r, Host &) { return r == BAR_2OF5_INTERLEAVED; }},
    {"BarCodeName", 4, 20000, [](Host &) { return Words{BAR_2OF5_INDUSTRIAL}; },
     [](FARPROC f, Host &) { return Word(As<decltype(&BarCodeName)>(f)(BAR_2OF5_INDUSTRIAL)); },
     [](uintptr_t r, Host &) {
         return r != 0 && std::strcmp(reinterpret_cast<const char *>(r), "2 aus 5 industrial") == 0;
     }},
    {"BarCodeAlias", 4, 20000, [](Host &) { return Words{BAR_2OF5_INTERLEAVED}; },
     [](FARPROC f, Host &) { return Word(As<decltype(&BarCodeAlias)>(f)(BAR_2OF5_INTERLEAVED)); },
     [](uintptr_t r, Host &) {
         return r != 0 && std::strcmp(reinterpret_cast<const char *>(r), "itf") == 0;
     }},
    {"BarCodeListed", 4, 20000, [](Host &) { return Words{0}; },
     [](FARPROC f, Host &) { return uintptr_t{As<decltype(&BarCodeListed)>(f)(0)}; },
     [](uintptr_t r, Host &) { return r == BAR_EAN13; }},
    {"BarCodeExample", 4, 20000, [](Host &) { return Words{BAR_EAN13}; },
     [](FARPROC f, Host &) { return Word(As<decltype(&BarCodeExample)>(f)(BAR_EAN13)); },
     [](uintptr_t r, Host &) {
         return r != 0 && std::strcmp(reinterpret_cast<const char *>(r), "4006381333931") == 0;
     }},
    {"BarCodeTypeFromName", 4, 20000, [](Host &) { return Words{Word("Interleaved 2 of 5")}; },
     [](FARPROC f, Host &) {
         return uintptr_t{As<decltype(&BarCodeTypeFromName)>(f)("Interleaved 2 of 5")};
     },
     [](uintptr_t r, Host &) { return r == BAR_2OF5_INTERLEAVED; }},
    {"BarCodeEnglishName", 4, 20000, [](Host &) { return Words{BAR_2OF5_MATRIX}; },
     [](FARPROC f, Host &) { return Word(As<decltype(&BarCodeEnglishName)>(f)(BAR_2OF5_MATRIX)); },
     [](uintptr_t r, Host &) {
         return r != 0 && std::strcmp(reinterpret_cast<const char *>(r), "Matrix 2 of 5") == 0;
     }},
    // 036000291453 has a wrong UPC-A check digit: refused with the right one,
    // where the registry's order would draw it as interleaved 2 of 5.
    {"BarDetect", 16, 20000,
     [](Host &h) {
         return Words{Word("036000291453"), 0, Word(h.why), sizeof h.why};
     },
     [](FARPROC f, Host &h) {
         return uintptr_t{
             As<decltype(&BarDetect)>(f)("036000291453", 0, h.why, static_cast<int>(sizeof h.why))};
     },
     [](uintptr_t r, Host &h) {
         return r == 0 && std::strstr(h.why, "the right one is '2'") != nullptr;
     }},
    // Interleaved 2 of 5 of 1234: 2 start bars, 5 bars per digit pair, 2 stop
    // bars. The surface's operations are WINAPI too: were the DLL to call
    // them with the wrong convention, the stack would drift with every bar.
    {"BarToBarDC", 12, 5000,
     [](Host &h) {
         h.bars = 0;
         return Words{Word(&h.dc), Word(&h.rect), Word(&h.params)};
     },
     [](FARPROC f, Host &h) {
         h.bars = 0;
         return static_cast<uintptr_t>(As<decltype(&BarToBarDC)>(f)(&h.dc, &h.rect, &h.params));
     },
     [](uintptr_t r, Host &h) { return r != 0 && h.bars == 14; }},
    // Interleaved 2 of 5 of 1234 at the default widths: 45 modules.
    {"BarSymbolWidth", 4, 20000, [](Host &h) { return Words{Word(&h.params)}; },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(As<decltype(&BarSymbolWidth)>(f)(&h.params));
     },
     [](uintptr_t r, Host &) { return r == 45; }},
    // The same symbol as a record: 45 modules, the 14 bars BarToBarDC draws,
    // the text of four digits below them.
    {"BarToSymbol", 12, 20000,
     [](Host &h) {
         return Words{Word(&h.params), 80, 12};
     },
     [](FARPROC f, Host &h) { return Word(As<decltype(&BarToSymbol)>(f)(&h.params, 80, 12)); },
     [](uintptr_t r, Host &h) {
         auto *symbol = reinterpret_cast<BarSymbol *>(r);
         const bool ok = symbol != nullptr && symbol->dwStructSize == sizeof(BarSymbol) &&
                         symbol->nWidth == 45 && symbol->nBarCount == 14 &&
                         symbol->nTextCount == 4 && symbol->nQuietLeft == 10;
         As<decltype(&BarSymbolFree)>(h.Find("BarSymbolFree"))(symbol);
         return ok;
     }},
    {"BarSymbolFree", 4, 20000,
     [](Host &h) {
         return Words{Word(As<decltype(&BarToSymbol)>(h.Find("BarToSymbol"))(&h.params, 80, 12))};
     },
     [](FARPROC f, Host &h) {
         As<decltype(&BarSymbolFree)>(f)(
             As<decltype(&BarToSymbol)>(h.Find("BarToSymbol"))(&h.params, 80, 12));
         return uintptr_t{0};
     },
     [](uintptr_t, Host &) { return true; }},
    // Five digits are an odd count for interleaved 2 of 5.
    {"BarWhyRefused", 20, 20000,
     [](Host &h) {
         return Words{Word("12345"), BAR_2OF5_INTERLEAVED, 0, Word(h.why), sizeof h.why};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(As<decltype(&BarWhyRefused)>(f)(
             "12345", BAR_2OF5_INTERLEAVED, 0, h.why, sizeof h.why));
     },
     [](uintptr_t r, Host &h) {
         return static_cast<size_t>(r) == std::strlen(h.why) &&
                std::strncmp(h.why, "Interleaved 2 of 5 takes an even number", 39) == 0;
     }},
    // "1234" is an even count of digits: no reason.
    {"BarParamsWhyRefused", 12, 20000,
     [](Host &h) {
         return Words{Word(&h.params), Word(h.why), sizeof h.why};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(
             As<decltype(&BarParamsWhyRefused)>(f)(&h.params, h.why, sizeof h.why));
     },
     [](uintptr_t r, Host &h) { return r == 0 && h.why[0] == '\0'; }},
    // 0-8044-2957-X: 978 and its first nine digits, check digit 3 by the
    // EAN weights 1, 3 (117 -> 3).
    {"BarEanFromIsbn", 8, 20000,
     [](Host &h) {
         return Words{Word(h.ean), Word("0-8044-2957-X")};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(As<decltype(&BarEanFromIsbn)>(f)(h.ean, "0-8044-2957-X"));
     },
     [](uintptr_t r, Host &h) { return r == 1 && std::strcmp(h.ean, "9780804429573") == 0; }},
    {"BarIsbnFromEan", 8, 20000,
     [](Host &h) {
         return Words{Word(h.isbn), Word("9780804429573")};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(As<decltype(&BarIsbnFromEan)>(f)(h.isbn, "9780804429573"));
     },
     [](uintptr_t r, Host &h) { return r == 1 && std::strlen(h.isbn) == 13; }},
    // The same EAN-13 to its ISBN-10, without hyphens.
    {"BarIsbnConvert", 16, 20000,
     [](Host &h) {
         return Words{Word("9780804429573"), 0, Word(h.why), sizeof h.why};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(
             As<decltype(&BarIsbnConvert)>(f)("9780804429573", 0, h.why, sizeof h.why));
     },
     [](uintptr_t r, Host &h) { return r == 10 && std::strcmp(h.why, "080442957X") == 0; }},
    {"BarVersion", 0, 20000, [](Host &) { return Words{}; },
     [](FARPROC f, Host &) { return Word(As<decltype(&BarVersion)>(f)()); },
     [](uintptr_t r, Host &) {
         return r != 0 && std::strcmp(reinterpret_cast<const char *>(r), QUILLMARK_VERSION) == 0;
     }},
    {"BarErrorText", 4, 20000, [](Host &) { return Words{BAR_ERR_FILE}; },
     [](FARPROC f, Host &) { return Word(As<decltype(&BarErrorText)>(f)(BAR_ERR_FILE)); },
     [](uintptr_t r, Host &) {
         return r != 0 &&
                std::strcmp(reinterpret_cast<const char *>(r), "the file cannot be written") == 0;
     }},
    // White bars on the white ground: refused with the sentence's length.
    {"BarPictureWhyRefused", 16, 20000,
     [](Host &h) {
         h.options.dwForeground = h.options.dwBackground;
         return Words{Word(&h.options), Word(&h.params), Word(h.why), sizeof h.why};
     },
     [](FARPROC f, Host &h) {
         h.options.dwForeground = h.options.dwBackground;
         return static_cast<uintptr_t>(
             As<decltype(&BarPictureWhyRefused)>(f)(&h.options, &h.params, h.why, sizeof h.why));
     },
     [](uintptr_t r, Host &h) {
         // The whole sentence's length, the buffer's cut short to fit.
         return static_cast<int>(r) > 0 &&
                std::strlen(h.why) == std::min<size_t>(r, sizeof h.why - 1) &&
                std::strncmp(h.why, "the bars and the ground are too alike", 37) == 0;
     }},
    // The interleaved 2 of 5's standard height: 6.35 mm at least, its text
    // band within it.
    {"BarPictureStandardHeight", 16, 20000,
     [](Host &h) {
         return Words{Word(&h.options), Word(&h.params), Word(&h.standard[0]),
                      Word(&h.standard[1])};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(As<decltype(&BarPictureStandardHeight)>(f)(
             &h.options, &h.params, &h.standard[0], &h.standard[1]));
     },
     [](uintptr_t r, Host &h) {
         return r == BAR_OK && h.standard[0] > 75 && h.standard[1] > 0 &&
                h.standard[1] < h.standard[0];
     }},
    {"BarPictureSet", 20, 20000,
     [](Host &h) {
         return Words{Word(&h.options), Word("xdim"), Word("0.5mm"), Word(h.why), sizeof h.why};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(
             As<decltype(&BarPictureSet)>(f)(&h.options, "xdim", "0.5mm", h.why, sizeof h.why));
     },
     [](uintptr_t r, Host &h) {
         return r == BAR_OK && h.options.nModuleWidth == 500 && h.why[0] == '\0';
     }},
    {"BarPictureWarning", 12, 20000,
     [](Host &h) {
         h.options.nResolution = 203;
         return Words{Word(&h.options), Word(h.why), sizeof h.why};
     },
     [](FARPROC f, Host &h) {
         h.options.nResolution = 203;
         return static_cast<uintptr_t>(
             As<decltype(&BarPictureWarning)>(f)(&h.options, h.why, sizeof h.why));
     },
     [](uintptr_t r, Host &h) {
         // The default 0.33 mm module as 3 pixels at 203 dpi, the sentence cut to the buffer.
         return static_cast<int>(r) > 0 &&
                std::strlen(h.why) == std::min<size_t>(r, sizeof h.why - 1) &&
                std::strncmp(h.why, "a 0.33 mm module is 3 pixels at 203 dpi", 39) == 0;
     }},
    {"BarInksOfRgb", 4, 20000, [](Host &) { return Words{0x0000FFu}; },
     [](FARPROC f, Host &) {
         return static_cast<uintptr_t>(As<decltype(&BarInksOfRgb)>(f)(0x0000FFu));
     },
     [](uintptr_t r, Host &) { return r == BAR_CMYK(0, 255, 255, 0); }},
    {"BarRgbOfInks", 4, 20000, [](Host &) { return Words{BAR_CMYK(255, 0, 0, 0)}; },
     [](FARPROC f, Host &) {
         return static_cast<uintptr_t>(As<decltype(&BarRgbOfInks)>(f)(BAR_CMYK(255, 0, 0, 0)));
     },
     [](uintptr_t r, Host &) { return r == 0xFFFF00u; }},
    {"BarToHdc", 12, 2000,
     [](Host &h) {
         return Words{Word(h.memory), Word(&h.rect), Word(&h.params)};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(As<decltype(&BarToHdc)>(f)(h.memory, &h.rect, &h.params));
     },
     [](uintptr_t r, Host &) { return r != 0; }},
    {"BarToWmf", 20, 100,
     [](Host &h) {
         return Words{Word(h.wmf.c_str()), 5000, 2000, 1440, Word(&h.params)};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(
             As<decltype(&BarToWmf)>(f)(h.wmf.c_str(), 5000, 2000, 1440, &h.params));
     },
     [](uintptr_t r, Host &) { return r == BAR_OK; }},
    {"BarToBmp", 20, 100,
     [](Host &h) {
         return Words{Word(h.bmp.c_str()), 5000, 2000, 300, Word(&h.params)};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(
             As<decltype(&BarToBmp)>(f)(h.bmp.c_str(), 5000, 2000, 300, &h.params));
     },
     [](uintptr_t r, Host &) { return r == BAR_OK; }},
    {"BarPictureDefaults", 4, 20000, [](Host &h) { return Words{Word(&h.options)}; },
     [](FARPROC f, Host &h) {
         h.options = BarPictureOptions{};
         As<decltype(&BarPictureDefaults)>(f)(&h.options);
         return uintptr_t{0};
     },
     [](uintptr_t, Host &h) {
         return h.options.dwStructSize == sizeof(BarPictureOptions) &&
                h.options.dwFormat == BAR_PICTURE_PNG && h.options.nResolution == 300 &&
                h.options.dwBackground == 0xFFFFFFFFu && h.options.nHeight == 0;
     }},
    {"BarToPicture", 12, 100,
     [](Host &h) {
         return Words{Word(h.png.c_str()), Word(&h.options), Word(&h.params)};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(
             As<decltype(&BarToPicture)>(f)(h.png.c_str(), &h.options, &h.params));
     },
     [](uintptr_t r, Host &) { return r == BAR_OK; }},
    // A PNG of the symbol, its signature first, freed by the library.
    {"BarToPictureMemory", 16, 100,
     [](Host &h) {
         return Words{Word(&h.data), Word(&h.size), Word(&h.options), Word(&h.params)};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(
             As<decltype(&BarToPictureMemory)>(f)(&h.data, &h.size, &h.options, &h.params));
     },
     [](uintptr_t r, Host &h) {
         const bool ok = r == BAR_OK && h.data != nullptr && h.size > 8 &&
                         std::memcmp(h.data, "\x89PNG\r\n\x1a\n", 8) == 0;
         As<decltype(&BarFreeMemory)>(h.Find("BarFreeMemory"))(h.data);
         h.data = nullptr;
         return ok;
     }},
    {"BarFreeMemory", 4, 100,
     [](Host &h) {
         As<decltype(&BarToPictureMemory)>(h.Find("BarToPictureMemory"))(&h.data, &h.size,
                                                                         &h.options, &h.params);
         return Words{Word(h.data)};
     },
     [](FARPROC f, Host &h) {
         As<decltype(&BarToPictureMemory)>(h.Find("BarToPictureMemory"))(&h.data, &h.size,
                                                                         &h.options, &h.params);
         As<decltype(&BarFreeMemory)>(f)(h.data);
         h.data = nullptr;
         return uintptr_t{0};
     },
     [](uintptr_t, Host &) { return true; }},
    // A GTIN and a batch: no separator after the GTIN, the batch last.
    {"BarGs1Encode", 28, 20000,
     [](Host &h) {
         return Words{Word("(01)09501101530003(10)AB1"),
                      Word(h.gs1Data),
                      sizeof h.gs1Data,
                      Word(h.gs1Text),
                      sizeof h.gs1Text,
                      Word(h.why),
                      sizeof h.why};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(As<decltype(&BarGs1Encode)>(f)(
             "(01)09501101530003(10)AB1", h.gs1Data, sizeof h.gs1Data, h.gs1Text, sizeof h.gs1Text,
             h.why, sizeof h.why));
     },
     [](uintptr_t r, Host &h) {
         return r == 21 && std::strcmp(h.gs1Data, "010950110153000310AB1") == 0 &&
                std::strcmp(h.gs1Text, "(01) 09501101530003 (10) AB1") == 0;
     }},
    // A GTIN-14 of contained items without its count: a warning, and the
    // count's own requisite missing from the label.
    {"BarGs1Check", 20, 20000,
     [](Host &h) {
         static const LPCSTR strings[] = {"(02)09501101530003"};
         return Words{Word(strings), 1, 0, Word(h.why), sizeof h.why};
     },
     [](FARPROC f, Host &h) {
         static const LPCSTR strings[] = {"(02)09501101530003"};
         return static_cast<uintptr_t>(
             As<decltype(&BarGs1Check)>(f)(strings, 1, 0, h.why, sizeof h.why));
     },
     [](uintptr_t r, Host &h) {
         return r == 2 && std::strcmp(h.why, "GS1 (02): needs (37) beside it on the item") == 0;
     }},
    // The Digital Link standard's example, both ways.
    {"BarGs1ToDigitalLink", 24, 20000,
     [](Host &h) {
         return Words{Word("(01)09506000134352(10)ABC123(17)261231"),
                      0,
                      Word(h.gs1Text),
                      sizeof h.gs1Text,
                      Word(h.why),
                      sizeof h.why};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(As<decltype(&BarGs1ToDigitalLink)>(f)(
             "(01)09506000134352(10)ABC123(17)261231", nullptr, h.gs1Text, sizeof h.gs1Text, h.why,
             sizeof h.why));
     },
     [](uintptr_t r, Host &h) {
         return r == 56 &&
                std::strcmp(h.gs1Text,
                            "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231") == 0;
     }},
    {"BarGs1FromDigitalLink", 20, 20000,
     [](Host &h) {
         return Words{Word("https://id.gs1.org/01/9506000134352?17=261231"), Word(h.gs1Text),
                      sizeof h.gs1Text, Word(h.why), sizeof h.why};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(As<decltype(&BarGs1FromDigitalLink)>(f)(
             "https://id.gs1.org/01/9506000134352?17=261231", h.gs1Text, sizeof h.gs1Text, h.why,
             sizeof h.why));
     },
     [](uintptr_t r, Host &h) {
         return r == 28 && std::strcmp(h.gs1Text, "(01)09506000134352(17)261231") == 0;
     }},
    // Without a display the clipboard may refuse the picture; the result is
    // still the drawing's.
    {"BarToClipboard", 16, 20,
     [](Host &h) {
         return Words{5000, 2000, 1440, Word(&h.params)};
     },
     [](FARPROC f, Host &h) {
         return static_cast<uintptr_t>(
             As<decltype(&BarToClipboard)>(f)(5000, 2000, 1440, &h.params));
     },
     [](uintptr_t r, Host &) { return r != 0; }},
};

// A wrong dwStructSize brings the warning box, and then the symbol is drawn
// all the same. Headless, the box returns at once; were it to wait for a
// click, the drawing thread would not come back.
struct WarningJob {
    decltype(&BarToHdc) toHdc;
    Host *host;
    int result;
};

DWORD WINAPI DrawWithWarning(LPVOID context) {
    auto *job = static_cast<WarningJob *>(context);
    job->result = job->toHdc(job->host->memory, &job->host->rect, &job->host->params);
    return 0;
}

TEST_F(Dll, WrongStructureSizeWarnsAndDrawsAllTheSame) {
    Host host(module_);
    host.params.dwStructSize = 300;
    WarningJob job{As<decltype(&BarToHdc)>(GetProcAddress(module_, "BarToHdc")), &host, 0};
    ASSERT_NE(job.toHdc, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, DrawWithWarning, &job, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0) << "the warning box blocked";
    CloseHandle(thread);
    EXPECT_NE(job.result, 0);
    int black = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) black += GetPixel(host.memory, x, y) == RGB(0, 0, 0) ? 1 : 0;
    EXPECT_GT(black, 0);
}

TEST(Exports, EveryDeclaredFunctionHasACase) {
    for (const char *name : kDeclaredExports) {
        const bool found =
            std::any_of(std::begin(kExports), std::end(kExports),
                        [&](const Export &e) { return std::strcmp(e.name, name) == 0; });
        EXPECT_TRUE(found) << name;
    }
}

#if defined(_M_IX86) || defined(__i386__)
int __cdecl CallerCleans(int a, int b) { return a + b; }
int __stdcall CalleeCleans(int a, int b) { return a - b; }

// The measurement itself: it must tell the two conventions apart.
TEST(StackCall, TellsCalleeCleanupFromCallerCleanup) {
    const uintptr_t words[] = {7, 5};
    intptr_t left = -1;
    EXPECT_EQ(StackCall(reinterpret_cast<void (*)()>(&CallerCleans), words, 2, &left), 12u);
    EXPECT_EQ(left, 8);
    EXPECT_EQ(StackCall(reinterpret_cast<void (*)()>(&CalleeCleans), words, 2, &left), 2u);
    EXPECT_EQ(left, 0);
}
#endif

class EachExport : public ::testing::TestWithParam<Export> {};

TEST_P(EachExport, CalledThroughAWinapiPointerKeepsTheStackBalanced) {
    const Export &e = GetParam();
    HMODULE module = LoadLibraryA("quillmark.dll");
    ASSERT_NE(module, nullptr);
    FARPROC proc = GetProcAddress(module, e.name);
    if (proc == nullptr) {
        FreeLibrary(module);
        FAIL() << e.name << " is not exported";
    }
    {
        Host host(module);
        for (int i = 0; i < e.calls; ++i) {
            if (!e.check(e.call(proc, host), host)) {
                ADD_FAILURE() << e.name << ": wrong result on call " << i;
                break;
            }
        }
        if constexpr (kMeasuresStack) {
#if defined(_M_IX86) || defined(__i386__)
            for (int i = 0; i < e.calls; ++i) {
                const Words words = e.arguments(host);
                ASSERT_EQ(words.size() * 4, static_cast<size_t>(e.argumentBytes)) << e.name;
                intptr_t left = -1;
                const uintptr_t result = StackCall(reinterpret_cast<void (*)()>(proc), words.data(),
                                                   static_cast<int>(words.size()), &left);
                if (left != 0 || !e.check(result, host)) {
                    ADD_FAILURE() << e.name << ": " << left
                                  << " bytes left on the stack (or a wrong result) on call " << i;
                    break;
                }
            }
#endif
        }
    }
    FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(Dll, EachExport, ::testing::ValuesIn(kExports),
                         [](const ::testing::TestParamInfo<Export> &each) {
                             return std::string(each.param.name);
                         });

// A directory of its own under the user's temporary directory, its entries
// listed by the system's own calls.
struct Folder {
    std::string path;
    Folder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(sizeof temp, temp);
        path = std::string(temp) + "quillmark-files-" + std::to_string(GetCurrentProcessId()) +
               "-" + std::to_string(GetTickCount());
        CreateDirectoryA(path.c_str(), nullptr);
    }
    ~Folder() {
        for (const std::string &name : Entries()) {
            // The extended form: a name may make the path longer than MAX_PATH.
            const std::string entry = "\\\\?\\" + path + "\\" + name;
            SetFileAttributesA(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileA(entry.c_str())) RemoveDirectoryA(entry.c_str());
        }
        RemoveDirectoryA(path.c_str());
    }
    std::string File(const std::string &name) const { return path + "\\" + name; }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::string name = found.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        std::sort(names.begin(), names.end());
        return names;
    }
};

std::string Contents(const std::string &path) {
    std::string bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char chunk[4096];
    DWORD n = 0;
    while (ReadFile(file, chunk, sizeof chunk, &n, nullptr) && n > 0) bytes.append(chunk, n);
    CloseHandle(file);
    return bytes;
}

bool Put(const std::string &path, const std::string &bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) &&
                    n == bytes.size();
    return CloseHandle(file) && ok;
}

// What the file exports make of each kind of name on Windows: a new or an
// old file is written whole, a directory and a device are refused, and no
// temporary file stays behind in any case.
TEST_F(Dll, FileExportsReplaceFilesAndRefuseDirectoriesAndDevices) {
    using FileExport = int(WINAPI *)(LPCSTR, int, int, int, BarParams *);
    struct Kind {
        const char *name;
        // Makes the target in the folder and gives the path to write.
        std::string (*make)(const Folder &);
        int result;
        bool written;  // the file named holds the picture afterwards
    };
    const Kind kinds[] = {
        {"a new file", [](const Folder &f) { return f.File("x"); }, BAR_OK, true},
        {"an old file",
         [](const Folder &f) {
             Put(f.File("x"), "old");
             return f.File("x");
         },
         BAR_OK, true},
        // The ANSI calls take paths of up to MAX_PATH characters, and the
        // temporary name beside a long name must not pass that: a name of 255
        // characters, in the current directory.
        {"a name of 255 characters",
         [](const Folder &f) {
             SetCurrentDirectoryA(f.path.c_str());
             return std::string(255, 'n');
         },
         BAR_OK, true},
        {"a directory",
         [](const Folder &f) {
             CreateDirectoryA(f.File("x").c_str(), nullptr);
             return f.File("x");
         },
         BAR_ERR_FILE, false},
        {"the null device", [](const Folder &) { return std::string("NUL"); }, BAR_ERR_FILE, false},
    };
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    char text[] = "12345670";
    params.lpszText = text;
    params.dwTypeMask = BAR_2OF5_INTERLEAVED;
    for (const char *name : {"BarToBmp", "BarToWmf"}) {
        const auto write = As<FileExport>(GetProcAddress(module_, name));
        ASSERT_NE(write, nullptr);
        for (const Kind &kind : kinds) {
            SCOPED_TRACE(std::string(name) + ", " + kind.name);
            char current[MAX_PATH] = {};
            GetCurrentDirectoryA(sizeof current, current);
            Folder folder;
            const std::string path = kind.make(folder);
            const std::vector<std::string> before = folder.Entries();
            EXPECT_EQ(write(path.c_str(), 5000, 2000, 300, &params), kind.result);
            const std::string after = Contents(path);
            if (kind.written) {
                EXPECT_GT(after.size(), 62u);
                EXPECT_EQ(folder.Entries().size(), 1u);
            } else {
                EXPECT_TRUE(after.empty() || after == "old");
                EXPECT_EQ(folder.Entries(), before);
            }
            SetCurrentDirectoryA(current);
        }
    }
}

}  // namespace

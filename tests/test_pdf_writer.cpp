// The PDF's cross-reference table read as a reader seeks through it: from
// startxref to the table, each entry exactly 20 bytes, each in-use entry
// the true byte offset of its object's "N 0 obj". Lenient readers rebuild
// a table that is off by a byte; a strict one does not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "quillmark.h"
#include "support/parameter_block.h"

namespace {

std::string Pdf(int textPos) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    o.dwFormat = BAR_PICTURE_PDF;
    o.nHeight = 1500;
    o.lpszFace = "Liberation Mono";
    BarParams p = qmtest::ParamsFor("12345670", BAR_2OF5_INTERLEAVED);
    p.nTextPos = textPos;
    void *data = nullptr;
    size_t size = 0;
    EXPECT_EQ(BarToPictureMemory(&data, &size, &o, &p), BAR_OK);
    std::string bytes(static_cast<const char *>(data), size);
    BarFreeMemory(data);
    return bytes;
}

bool Digits(const std::string &s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

TEST(PdfWriter, EveryCrossReferenceEntryIsTwentyBytesAtItsObjectsTrueOffset) {
    // Without text 4 objects; with it the font's and its file's too.
    for (const int textPos : {BAR_TEXT_NONE, BAR_TEXT_BELOW}) {
        SCOPED_TRACE(textPos == BAR_TEXT_NONE ? "without text" : "with text");
        const std::string pdf = Pdf(textPos);
        ASSERT_FALSE(pdf.empty());
        const size_t mark = pdf.rfind("startxref\n");
        ASSERT_NE(mark, std::string::npos);
        const size_t at = std::strtoul(pdf.c_str() + mark + 10, nullptr, 10);
        ASSERT_LT(at, pdf.size());
        ASSERT_EQ(pdf.compare(at, 7, "xref\n0 "), 0) << "startxref points elsewhere";
        const size_t countEnd = pdf.find('\n', at + 7);
        ASSERT_NE(countEnd, std::string::npos);
        const std::string count = pdf.substr(at + 7, countEnd - at - 7);
        ASSERT_TRUE(Digits(count)) << count;
        const int entries = std::atoi(count.c_str());
        EXPECT_GE(entries, textPos == BAR_TEXT_NONE ? 5 : 7);
        size_t entry = countEnd + 1;
        for (int n = 0; n < entries; ++n, entry += 20) {
            SCOPED_TRACE("entry " + std::to_string(n));
            ASSERT_LE(entry + 20, pdf.size());
            const std::string e = pdf.substr(entry, 20);
            // nnnnnnnnnn ggggg n, and a two-byte end of line.
            ASSERT_TRUE(Digits(e.substr(0, 10)) && e[10] == ' ' && Digits(e.substr(11, 5)) &&
                        e[16] == ' ')
                << e;
            const std::string eol = e.substr(18, 2);
            EXPECT_TRUE(eol == " \n" || eol == " \r" || eol == "\r\n") << e;
            if (n == 0) {
                EXPECT_EQ(e.substr(0, 18), "0000000000 65535 f");
                continue;
            }
            EXPECT_EQ(e[17], 'n');
            const size_t offset = std::strtoul(e.substr(0, 10).c_str(), nullptr, 10);
            const std::string object = std::to_string(n) + " 0 obj";
            ASSERT_LT(offset, pdf.size());
            EXPECT_EQ(pdf.compare(offset, object.size(), object), 0)
                << "at " << offset << ": " << pdf.substr(offset, 12);
            EXPECT_TRUE(offset == 0 || pdf[offset - 1] == '\n' || pdf[offset - 1] == '\r');
        }
        // The trailer straight after, its /Size the entries'.
        EXPECT_EQ(pdf.compare(entry, 8, "trailer\n"), 0) << pdf.substr(entry, 20);
        EXPECT_NE(pdf.find("/Size " + count + " ", entry), std::string::npos);
    }
}

}  // namespace

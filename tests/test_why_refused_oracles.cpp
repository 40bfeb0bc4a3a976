// BarWhyRefused against zint: the check digit a refusal names as the right
// one is the digit zint, an independent encoder, adds to the same data.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "oracles/zint_oracle.h"
#include "quillmark.h"

namespace {

std::string Why(const std::string &text, DWORD type) {
    char buffer[256];
    BarWhyRefused(text.c_str(), type, 0, buffer, sizeof buffer);
    return buffer;
}

struct Family {
    DWORD type;
    const char *name;
    int zint;
    size_t digits;  // the data digits, before the check digit
    const char *prefix;
};

TEST(BarWhyRefusedOracle, NamesTheCheckDigitZintAdds) {
    const Family families[] = {
        {BAR_EAN13, "EAN-13", qmtest::zint::kEan, 12, ""},
        {BAR_EAN8, "EAN-8", qmtest::zint::kEan, 7, ""},
        {BAR_UPCA, "UPC-A", qmtest::zint::kUpcA, 11, ""},
        // Number system 0 only, as both take it.
        {BAR_UPCE, "UPC-E", qmtest::zint::kUpcE, 6, "0"},
    };
    std::mt19937 random(1225);
    for (const Family &f : families) {
        int compared = 0;
        for (int round = 0; round < 200; ++round) {
            std::string data = f.prefix;
            while (data.size() < f.digits + std::char_traits<char>::length(f.prefix))
                data += static_cast<char>('0' + random() % 10);
            const std::string printed = qmtest::ZintText(f.zint, data);
            // zint refuses the UPC-E data whose UPC-A would not compress to it.
            if (printed.empty() && f.type == BAR_UPCE) continue;
            ++compared;
            ASSERT_EQ(printed.size(), data.size() + 1) << f.name << " " << data << ": " << printed;
            const char right = printed.back();
            const char wrong = static_cast<char>('0' + (right - '0' + 1 + random() % 9) % 10);
            SCOPED_TRACE(std::string(f.name) + " " + data + wrong);
            EXPECT_EQ(Why(data + wrong, f.type), std::string(f.name) + ": the check digit '" +
                                                     wrong + "' is wrong, the right one is '" +
                                                     right + "'");
            EXPECT_EQ(Why(data + right, f.type), "");
        }
        EXPECT_GT(compared, 100) << f.name;
    }
}

}  // namespace

// BarVersion and BarErrorText, as a host reports them.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "quillmark.h"

TEST(BarVersion, IsTheHeadersVersionInItsThreeParts) {
    EXPECT_STREQ(BarVersion(), QUILLMARK_VERSION);
    char parts[32];
    std::snprintf(parts, sizeof parts, "%d.%d.%d", QUILLMARK_VERSION_MAJOR, QUILLMARK_VERSION_MINOR,
                  QUILLMARK_VERSION_PATCH);
    EXPECT_STREQ(parts, QUILLMARK_VERSION);
    EXPECT_EQ(
        QUILLMARK_VERSION_NUMBER,
        QUILLMARK_VERSION_MAJOR * 10000 + QUILLMARK_VERSION_MINOR * 100 + QUILLMARK_VERSION_PATCH);
}

// Every result the header declares has a sentence of its own; anything
// else is said to be unknown, never null.
TEST(BarErrorText, GivesEveryDeclaredResultItsOwnSentence) {
    struct Case {
        int result;
        const char *says;  // a word a host's user must see
    };
    const Case cases[] = {
        {BAR_OK, "success"},          {BAR_ERR_DRAW, "cannot be drawn"}, {BAR_ERR_FILE, "file"},
        {BAR_ERR_RESOURCE, "memory"}, {BAR_ERR_OPTIONS, "options"},      {BAR_ERR_FONT, "face"},
    };
    const std::string unknown = BarErrorText(-1);
    EXPECT_EQ(unknown, "an unknown result");
    EXPECT_EQ(BarErrorText(1000), unknown);
    std::set<std::string> seen;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        const char *text = BarErrorText(c.result);
        ASSERT_NE(text, nullptr);
        EXPECT_NE(std::string(text).find(c.says), std::string::npos) << text;
        EXPECT_NE(text, unknown);
        EXPECT_TRUE(seen.insert(text).second) << "said twice: " << text;
    }
}

// GS1 Digital Link URIs: element strings written as links and links read
// back, the primary key and its qualifiers in their order, the data
// attributes in the query, and the refusals of each rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quillmark.h"

namespace {

struct Answer {
    int result;
    std::string text, reason;
};

Answer ToLink(const char *elements, const char *domain = nullptr) {
    char uri[512], reason[256];
    const int result =
        BarGs1ToDigitalLink(elements, domain, uri, sizeof uri, reason, sizeof reason);
    return {result, uri, reason};
}

Answer FromLink(const char *uri) {
    char elements[512], reason[256];
    const int result = BarGs1FromDigitalLink(uri, elements, sizeof elements, reason, sizeof reason);
    return {result, elements, reason};
}

// Both ways: the element string in its link's order, and its link. The
// links are the GS1 Digital Link standard's examples (its GTIN
// 09506000134352, SSCC 106141412345678908 and GLN 9520123456788) or
// written by its rules.
TEST(Gs1DigitalLink, ElementStringsAndLinksRoundTrip) {
    struct Case {
        const char *elements, *uri;
    };
    const Case cases[] = {
        {"(01)09506000134352(10)ABC123(17)261231",
         "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231"},
        {"(01)09506000134352", "https://id.gs1.org/01/09506000134352"},
        // Every qualifier of a GTIN in the order 22, 10, 21.
        {"(01)09506000134352(22)2A(10)ABC(21)12345",
         "https://id.gs1.org/01/09506000134352/22/2A/10/ABC/21/12345"},
        {"(01)09506000134352(235)TPX1", "https://id.gs1.org/01/09506000134352/235/TPX1"},
        {"(00)106141412345678908", "https://id.gs1.org/00/106141412345678908"},
        {"(414)9520123456788(254)32a%2Fb", "https://id.gs1.org/414/9520123456788/254/32a%252Fb"},
        // Values beyond the unreserved characters are percent-encoded.
        {"(01)09506000134352(21)A/B!C", "https://id.gs1.org/01/09506000134352/21/A%2FB%21C"},
        {"(01)09506000134352(21)12345(17)261231(3103)000195",
         "https://id.gs1.org/01/09506000134352/21/12345?17=261231&3103=000195"},
        // In square brackets once a value holds a parenthesis.
        {"[01]09506000134352[21]A(1)", "https://id.gs1.org/01/09506000134352/21/A%281%29"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.elements);
        const Answer link = ToLink(c.elements);
        EXPECT_EQ(link.reason, "");
        EXPECT_EQ(link.text, c.uri);
        EXPECT_EQ(link.result, static_cast<int>(std::strlen(c.uri)));
        const Answer back = FromLink(c.uri);
        EXPECT_EQ(back.reason, "");
        EXPECT_EQ(back.text, c.elements);
        EXPECT_EQ(back.result, static_cast<int>(std::strlen(c.elements)));
    }
}

// The qualifiers go into the path in their sequence's order whatever the
// element string's; a domain with a path prefix is kept, its last slash
// dropped.
TEST(Gs1DigitalLink, LinksTakeTheKeysOrderAndTheDomainGiven) {
    struct Case {
        const char *elements, *domain, *uri;
    };
    const Case cases[] = {
        {"(17)261231(21)12345(10)ABC(01)09506000134352", nullptr,
         "https://id.gs1.org/01/09506000134352/10/ABC/21/12345?17=261231"},
        {"(01)09506000134352", "", "https://id.gs1.org/01/09506000134352"},
        {"(01)09506000134352(10)ABC", "https://example.com/shop/",
         "https://example.com/shop/01/09506000134352/10/ABC"},
        {"(8004)0952012345ABC", "http://example.org", "http://example.org/8004/0952012345ABC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.elements);
        const Answer link = ToLink(c.elements, c.domain);
        EXPECT_EQ(link.reason, "");
        EXPECT_EQ(link.text, c.uri);
    }
}

// Links read: any prefix before the key, a GTIN-8, -12 or -13 as its 14
// digits, the resolver's own parameters left out, a fragment dropped.
TEST(Gs1DigitalLink, LinksReadBackWithTheirKeyPaddedAndTheirExtrasLeftOut) {
    struct Case {
        const char *uri, *elements;
    };
    const Case cases[] = {
        {"https://id.gs1.org/01/9506000134352", "(01)09506000134352"},
        {"https://id.gs1.org/01/036000291452", "(01)00036000291452"},
        {"https://id.gs1.org/01/95012346", "(01)00000095012346"},
        {"https://example.com/products/shop/01/09506000134352/10/ABC?linkType=gs1:pip&17=261231",
         "(01)09506000134352(10)ABC(17)261231"},
        {"https://id.gs1.org/01/09506000134352#top", "(01)09506000134352"},
        {"http://example.com/01/09506000134352/21/%41b%2f", "(01)09506000134352(21)Ab/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uri);
        const Answer back = FromLink(c.uri);
        EXPECT_EQ(back.reason, "");
        EXPECT_EQ(back.text, c.elements);
    }
}

// Each rule a link or its element string breaks, with its sentence: the
// element string's own in the same words as BarGs1Encode's.
TEST(Gs1DigitalLink, RefusalsNameTheRule) {
    struct Case {
        bool toLink;  // the element string to a link, else the link back
        const char *text, *reason;
    };
    const Case cases[] = {
        {false, "https://id.gs1.org/01/09506000134352/21/12345/10/ABC",
         "GS1 Digital Link (01): its qualifiers go in the order (22), (10), (21) or (235), not "
         "(10) after (21)"},
        {false, "https://id.gs1.org/01/09506000134352/10/ABC/235/X",
         "GS1 Digital Link (01): its qualifiers go in the order (22), (10), (21) or (235), not "
         "(235) after (10)"},
        {false, "https://id.gs1.org/01/09506000134352/17/261231",
         "GS1 Digital Link (01): /17/ is not one of its qualifiers (22), (10), (21) or (235)"},
        {false, "https://id.gs1.org/00/106141412345678908/10/ABC",
         "GS1 Digital Link (00): /10/ is not one of its qualifiers "},
        {false, "https://id.gs1.org/01/09506000134353",
         "GS1 (01): the check digit '3' is wrong, the right one is '2'"},
        {false, "https://id.gs1.org/01/09506000134352?17=261331",
         "GS1 (17): 261331 is not a date (YYMMDD)"},
        {false, "https://id.gs1.org/01/09506000134352?10=ABC",
         "GS1 Digital Link (10): may not stand in the query as a data attribute"},
        // 254 qualifies a GLN only, and is no data attribute.
        {false, "https://id.gs1.org/01/09506000134352?254=X",
         "GS1 Digital Link (254): may not stand in the query as a data attribute"},
        {false, "https://id.gs1.org/01/09506000134352?37=1", "GS1 (01): may not be used with (37)"},
        {false, "https://id.gs1.org/01/09506000134352?9999=1",
         "GS1: unknown application identifier (9999)"},
        {false, "https://id.gs1.org/gtin/09506000134352",
         "GS1 Digital Link: the path holds no primary key and its value, such as "
         "/01/09506000134352"},
        {false, "ftp://id.gs1.org/01/09506000134352",
         "GS1 Digital Link: a link starts with https:// or http://"},
        {false, "https://id.gs1.org/01/09506000134352/21/%4",
         "GS1 Digital Link: the value after /21/ has a '%' without two hexadecimal digits"},
        {true, "(01)09506000134352(8200)http://a.b",
         "GS1 Digital Link (8200): is neither a qualifier of the key (01) nor a data attribute a "
         "link may carry"},
        {true, "(01)09506000134352(10)A(235)B",
         "GS1 Digital Link (01): its qualifiers (22), (10), (21) or (235) do not all go together "
         "here"},
        {true, "(10)ABC(17)261231",
         "GS1 Digital Link: the element string holds no primary key, such as (01), (00) or (414)"},
        {true, "(01)09506000134352(10)A(10)B",
         "GS1 Digital Link (10): stands twice, and a link holds each identifier once"},
        {true, "(420)12345(421)2761234", "GS1 (420): may not be used with (421)"},
        {true, "(17)261331", "GS1 (17): 261331 is not a date (YYMMDD)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Answer a = c.toLink ? ToLink(c.text) : FromLink(c.text);
        EXPECT_EQ(a.result, 0);
        EXPECT_EQ(a.text, "");
        EXPECT_EQ(a.reason.rfind(c.reason, 0), 0u) << a.reason;
    }
}

TEST(Gs1DigitalLink, SmallBuffersAndNullsAreFailures) {
    char small[16], reason[128];
    EXPECT_EQ(BarGs1ToDigitalLink("(01)09506000134352", nullptr, small, sizeof small, reason,
                                  sizeof reason),
              -1);
    EXPECT_STREQ(small, "");
    EXPECT_STREQ(reason,
                 "GS1 Digital Link: the buffer is too small for the 36 characters of the answer");
    EXPECT_EQ(BarGs1FromDigitalLink("https://id.gs1.org/01/09506000134352", small, sizeof small,
                                    reason, sizeof reason),
              -1);
    EXPECT_EQ(BarGs1ToDigitalLink(nullptr, nullptr, small, sizeof small, nullptr, 0), 0);
    EXPECT_EQ(BarGs1FromDigitalLink(nullptr, small, sizeof small, reason, sizeof reason), 0);
    EXPECT_STREQ(reason, "GS1 Digital Link: no link");
}

}  // namespace

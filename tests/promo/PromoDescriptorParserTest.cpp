// The descriptor parser on the kinds of text a download can bring: what is
// kept, what is dropped but counted, and what makes a descriptor unreadable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "game/promo/PromoDescriptorParser.h"
#include "game/promo/PromoStoreLink.h"

namespace {

// Builds one list entry. The arguments are pasted in without JSON escaping, so a caller can pass
// escape sequences or malformed values through to the parser.
std::string App(const std::string& id, const std::string& icon = "https://cdn.example.com/i.png",
                const std::string& title = "A game") {
    return R"({"AppTitle":")" + title + R"(","IconUrl":")" + icon + R"(","Id":")" + id + R"("})";
}

// Both arguments go in as raw JSON: list is entries already joined by commas, and version may be a
// quoted string or a fraction for the rows that must be refused.
std::string Descriptor(const std::string& list, const std::string& version = "3") {
    return R"({"Version":)" + version + R"(,"AppsList-iOS":[],"AppsList-Android":[)" + list + "]}";
}

struct Case {
    const char* what;
    std::string text;
    bool readable;
    // Counts the list's entries up to the limit of 64, including those dropped as unusable, so it
    // can be larger than the number of ids.
    int appsCount;
    // Ids of the kept entries in list order; not compared when the text is unreadable or the count
    // is 64.
    std::vector<std::string> ids;
};

}  // namespace

TEST(PromoDescriptorParser, KeepsDropsOrRefuses) {
    engine::Debug::SetQuiet(true);
    std::string many;
    // Ids run from g0 to g69, six more than the parser keeps.
    for (int i = 0; i < 70; ++i) many += (i ? "," : "") + App("com.example.g" + std::to_string(i));
    // The brackets balance, so the text is valid JSON and only its depth can make the parser
    // refuse it.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // Several rows differ from a good descriptor in one respect only. 4294967296 is 2^32, which
    // would turn into 0 if cut to 32 bits. The 40 characters of the truncated row end inside the
    // second list's key. The padding goes in right after the opening brace, so that text stays
    // well formed and fails on size alone.
    const std::vector<Case> cases = {
        {"two apps",
         Descriptor(App("com.a.one") + "," + App("com.a.two")),
         true,
         2,
         {"com.a.one", "com.a.two"}},
        {"empty list", Descriptor(""), true, 0, {}},
        {"own entry dropped, counted",
         Descriptor(App("com.citycab.taxidriver") + "," + App("com.a.two")),
         true,
         2,
         {"com.a.two"}},
        {"entry missing AppTitle",
         Descriptor(R"({"IconUrl":"https://x.example/i.png","Id":"com.a.one"},)" + App("com.a.two")),
         true,
         2,
         {"com.a.two"}},
        {"entry with a numeric Id",
         Descriptor(R"({"AppTitle":"t","IconUrl":"https://x.example/i.png","Id":7})"),
         true,
         1,
         {}},
        {"entry not an object", Descriptor(R"("com.a.one",)" + App("com.a.two")), true, 2, {"com.a.two"}},
        {"id outside the package grammar", Descriptor(App("com.a&x=1") + "," + App("")), true, 2, {}},
        {"icon not http(s)",
         Descriptor(App("com.a.one", "file:///etc/passwd") + "," + App("com.a.two", "javascript:alert(1)")),
         true,
         2,
         {}},
        {"over-long icon address",
         Descriptor(App("com.a.one", "https://x.example/" + std::string(3000, 'a'))),
         true,
         1,
         {}},
        {"more than 64 apps: the first 64", Descriptor(many), true, 64, {}},
        {"nested deep inside an ignored key",
         R"({"Version":1,"AppsList-Android":[],"x":)" + deep + "}",
         false,
         0,
         {}},
        {"no Version", R"({"AppsList-Android":[]})", false, 0, {}},
        {"Version a string", Descriptor("", "\"3\""), false, 0, {}},
        {"Version fractional", Descriptor("", "3.5"), false, 0, {}},
        {"Version beyond int", Descriptor("", "4294967296"), false, 0, {}},
        {"Version twice: the last counts",
         R"({"Version":"x","Version":2,"AppsList-Android":[]})",
         true,
         0,
         {}},
        {"list an object", R"({"Version":1,"AppsList-Android":{}})", false, 0, {}},
        {"no list", R"({"Version":1})", false, 0, {}},
        {"an array", "[1,2]", false, 0, {}},
        {"not JSON", "<html>502</html>", false, 0, {}},
        {"truncated", Descriptor(App("com.a.one")).substr(0, 40), false, 0, {}},
        {"larger than 256 KiB",
         Descriptor(App("com.a.one")).insert(1, "\"pad\":\"" + std::string(256 * 1024, ' ') + "\","),
         false,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto d = PromoDescriptorParser::Parse(c.text, "com.citycab.taxidriver");
        ASSERT_EQ(d.has_value(), c.readable);
        // Refused text yields no descriptor, so there is nothing more to compare.
        if (!d) continue;
        EXPECT_EQ(d->AppsCount, c.appsCount);
        // Only the 70-app row has this count. Its ids are not written out in the table; the size
        // and the last id, g63, show that the first 64 were kept.
        if (c.appsCount == 64) {
            ASSERT_EQ(d->Items.size(), 64u);
            EXPECT_EQ(d->Items.back().Id, "com.example.g63");
            continue;
        }
        std::vector<std::string> ids;
        for (const auto& item : d->Items) ids.push_back(item.Id);
        EXPECT_EQ(ids, c.ids);
    }
    engine::Debug::SetQuiet(false);
}

TEST(PromoDescriptorParser, KeepsOwnEntryWhenAskedAndCleansTitles) {
    // No own id is passed here, so the game's own entry stays in the list. The doubled backslashes
    // reach the parser as JSON escapes, which it decodes to a bell character and a line break.
    const auto d = PromoDescriptorParser::Parse(Descriptor(App(
        "com.citycab.taxidriver", "http://x.example/i.png", "Bus\\u0007 Rush\\n" + std::string(200, 'z'))));
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Items.size(), 1u);
    // Both control characters are gone and the space is kept, so the first z directly follows
    // "Rush".
    EXPECT_EQ(d->Items[0].AppTitle.substr(0, 9), "Bus Rushz");
    // The cleaned title would be 8 + 200 = 208 characters without the limit.
    EXPECT_LE(d->Items[0].AppTitle.size(), 64u);
}

TEST(PromoStoreLink, OnlyPackageIdsMakeAnAddress) {
    EXPECT_EQ(PromoStoreLink::DetailsAddress("com.example.bus_2"),
              "https://apps.example.com/details?id=com.example.bus_2");
    // An id that is not a package name gives an empty string rather than an escaped address; "%41"
    // is refused as it stands, not decoded to a letter first.
    for (const char* bad : {"", "com.a&b", "com a", "../x", "com.a\nb", "%41"})
        EXPECT_EQ(PromoStoreLink::DetailsAddress(bad), "") << bad;
    // Encoding works on bytes: the accented letter is two bytes in UTF-8 and becomes two escapes,
    // and a space becomes %20, not a plus sign.
    EXPECT_EQ(PromoStoreLink::PercentEncode("a b&c/é"), "a%20b%26c%2F%C3%A9");
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"

using engine::Application;

namespace {

std::vector<std::string> g_opened;
bool Record(const std::string& url) {
    g_opened.push_back(url);
    return true;
}

}  // namespace

// Only plain web and store addresses reach the opener: a space, a control
// character, another scheme or an option-like word would change what it does.
TEST(Application, OpensOnlyPlainWebAndStoreAddresses) {
    g_opened.clear();
    Application::SetUrlOpener(Record);
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"market://details?id=com.citycab.taxidriver", true},
        {"https://", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nsecond line", false},
        {"HTTPS://example.org", false},
        {"https://example.org/" + std::string(3000, 'a'), false},
    };
    for (const Case& c : cases) {
        g_opened.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(g_opened.size(), c.opened ? 1u : 0u) << c.url;
    }
    Application::SetUrlOpener(nullptr);
}

/*
 * Turns descriptor text into checked entries: a fault at the top level refuses the whole document,
 * a fault inside an entry drops just that entry. Parse bounds the text, checks version and list,
 * then passes entries to ParseItem, which applies the length limits and the id and address tests.
 */
#include "game/promo/PromoDescriptorParser.h"

#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/io/JsonValue.h"
#include "game/analytics/Data_Vey.h"

namespace {

using engine::JsonValue;

// A string member of an entry within `maxBytes`; none when missing, of another type, or too long.
const std::string* BoundedString(const JsonValue& entry, const char* key, size_t maxBytes) {
    const JsonValue* v = entry.Find(key);
    if (!v || !v->isString() || v->string().size() > maxBytes) return nullptr;
    // Points into the entry itself, so it is valid only while the parsed document lives.
    return &v->string();
}

}  // namespace

std::optional<PromoDescriptor> PromoDescriptorParser::Parse(std::string_view text,
                                                            std::string_view dropOwnId) {
    if (text.size() > kMaxBytes) return std::nullopt;
    // The document is refused past the depth limit before any of it is built.
    const std::optional<JsonValue> doc = JsonValue::Parse(text, nullptr, kMaxDepth);
    if (!doc || !doc->isObject()) return std::nullopt;
    const JsonValue* version = doc->Find("Version");
    const JsonValue* list = doc->Find("AppsList-Android");
    // The range is checked before the cast to int: a version of 2147483648 makes the descriptor
    // unreadable instead of wrapping to a negative number.
    if (!version || !list || !version->isInteger() || version->integer() < std::numeric_limits<int>::min() ||
        version->integer() > std::numeric_limits<int>::max() || !list->isArray())
        return std::nullopt;

    PromoDescriptor out;
    out.Version = static_cast<int>(version->integer());
    const size_t count = list->items().size();
    if (count > static_cast<size_t>(kMaxApps))
        engine::Debug::LogWarning("Cross-promotion: descriptor lists " + std::to_string(count) +
                                  " apps; only the first " + std::to_string(kMaxApps) + " are read");
    out.AppsCount = static_cast<int>(count < static_cast<size_t>(kMaxApps) ? count : kMaxApps);
    for (int i = 0; i < out.AppsCount; ++i) {
        // Positions in Items close up after a drop: with 5 entries and the second dropped,
        // AppsCount is 5, Items holds 4, and Items[1] is the third entry.
        std::optional<PromoAppItem> item = ParseItem(list->items()[static_cast<size_t>(i)]);
        // Dropped but still counted: icon positions run up to AppsCount.
        if (!item || (!dropOwnId.empty() && item->Id == dropOwnId)) continue;
        out.Items.push_back(std::move(*item));
    }
    return out;
}

std::optional<PromoAppItem> PromoDescriptorParser::ParseItem(const engine::JsonValue& entry) {
    if (!entry.isObject()) return std::nullopt;
    const std::string* title = BoundedString(entry, "AppTitle", kMaxTitleBytes);
    const std::string* icon = BoundedString(entry, "IconUrl", kMaxUrlBytes);
    const std::string* id = BoundedString(entry, "Id", kMaxIdBytes);
    if (!title || !icon || !id || !IsPackageId(*id) || !IsHttpAddress(*icon)) return std::nullopt;
    return PromoAppItem{Data_Vey::SanitizeTitle(*title), *icon, *id};
}

bool PromoDescriptorParser::IsPackageId(std::string_view id) {
    // Emptiness needs its own test, as the loop below would accept an empty id.
    if (id.empty() || id.size() > kMaxIdBytes) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool PromoDescriptorParser::IsHttpAddress(std::string_view url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    if (!scheme || url.size() > kMaxUrlBytes) return false;
    const size_t host = url.find("://") + 3;
    if (host >= url.size() || url[host] == '/') return false;
    // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed and get
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

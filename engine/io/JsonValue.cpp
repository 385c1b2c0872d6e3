/*
 * Turns JSON text into a tree of JsonValue in three steps, each of which can refuse the document.
 * A scan of the raw characters bounds the bracket nesting, nlohmann::json then parses the text
 * without exceptions, and JsonBuilder copies the result value by value. The scan has to come
 * first, because the depth check in the copy runs only after the library has built its whole
 * document. Find searches the copied members, and no library type outlives Parse.
 */
#include "engine/io/JsonValue.h"

#include <climits>
#include <nlohmann/json.hpp>

namespace engine {

// A friend of JsonValue, so the private fields can be filled here while the header stays free of
// the library's types.
struct JsonBuilder {
    // Copies a parsed document into plain values; false past the depth limit.
    static bool Copy(const nlohmann::json& j, JsonValue& out, int depth, int maxDepth) {
        if (depth > maxDepth) return false;
        switch (j.type()) {
            case nlohmann::json::value_t::null:
            case nlohmann::json::value_t::discarded:
                out.type_ = JsonValue::Type::Null;
                return true;
            case nlohmann::json::value_t::boolean:
                out.type_ = JsonValue::Type::Bool;
                out.bool_ = j.get<bool>();
                return true;
            case nlohmann::json::value_t::number_integer:
                out.type_ = JsonValue::Type::Integer;
                out.integer_ = j.get<long long>();
                return true;
            case nlohmann::json::value_t::number_unsigned: {
                const unsigned long long u = j.get<unsigned long long>();
                // nlohmann::json parses non-negative integers as unsigned. Up to
                // 9223372036854775807 they fit long long and stay Integer; larger ones become a
                // Number, where the double may lose low digits.
                if (u > static_cast<unsigned long long>(LLONG_MAX)) {
                    out.type_ = JsonValue::Type::Number;
                    out.number_ = static_cast<double>(u);
                } else {
                    out.type_ = JsonValue::Type::Integer;
                    out.integer_ = static_cast<long long>(u);
                }
                return true;
            }
            case nlohmann::json::value_t::number_float:
                out.type_ = JsonValue::Type::Number;
                out.number_ = j.get<double>();
                return true;
            case nlohmann::json::value_t::string:
                out.type_ = JsonValue::Type::String;
                out.string_ = j.get<std::string>();
                return true;
            case nlohmann::json::value_t::array:
                out.type_ = JsonValue::Type::Array;
                out.items_.resize(j.size());
                for (size_t i = 0; i < j.size(); ++i)
                    if (!Copy(j[i], out.items_[i], depth + 1, maxDepth)) return false;
                return true;
            case nlohmann::json::value_t::object:
                out.type_ = JsonValue::Type::Object;
                out.members_.reserve(j.size());
                for (auto it = j.begin(); it != j.end(); ++it) {
                    out.members_.emplace_back(it.key(), JsonValue{});
                    if (!Copy(it.value(), out.members_.back().second, depth + 1, maxDepth)) return false;
                }
                return true;
            case nlohmann::json::value_t::binary:
                return false;
        }
        return false;
    }
};

namespace {

// Counts the nesting as the text goes, outside strings, so that a hostile
// document is refused before the library builds it.
bool WithinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and the brackets behind it stay uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '[' || c == '{') {
            // One more open bracket than maxDepth is let through because Copy counts the root as
            // depth 0. With maxDepth 1, [[]] passes both checks, while [[1]] passes here and is
            // refused by Copy, where the 1 sits at depth 2.
            if (++depth > maxDepth + 1) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error, int maxDepth) {
    auto fail = [&](const std::string& why) -> std::optional<JsonValue> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!WithinDepth(text, maxDepth)) return fail("nested deeper than " + std::to_string(maxDepth));
    // The final false turns exceptions off: bad text yields a discarded value, tested on the next
    // line.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    JsonValue out;
    if (!JsonBuilder::Copy(doc, out, 0, maxDepth))
        return fail("nested deeper than " + std::to_string(maxDepth));
    return out;
}

const JsonValue* JsonValue::Find(const std::string& key) const {
    for (const auto& [name, value] : members_)
        if (name == key) return &value;
    return nullptr;
}

}  // namespace engine

#pragma once
// A parsed JSON document as plain values, for content and game code that reads
// data files without reaching the JSON library. Parse is bounded: a document
// nested deeper than the limit, or that is not JSON, is refused with a reason.
// Numbers keep whether they were written as integers. Objects keep their
// members in file order.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class JsonValue {
public:
    enum class Type { Null, Bool, Integer, Number, String, Array, Object };

    static constexpr int kMaxDepth = 32;
    // The document, or none with `error` set ("not valid JSON", "nested deeper than 32").
    static std::optional<JsonValue> Parse(std::string_view text, std::string* error,
                                          int maxDepth = kMaxDepth);

    Type type() const { return type_; }
    bool isObject() const { return type_ == Type::Object; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isNumber() const { return type_ == Type::Number || type_ == Type::Integer; }  // either kind

    bool boolean() const { return bool_; }
    long long integer() const { return integer_; }  // integers only
    double number() const { return type_ == Type::Integer ? static_cast<double>(integer_) : number_; }
    const std::string& string() const { return string_; }
    const std::vector<JsonValue>& items() const { return items_; }                              // arrays
    const std::vector<std::pair<std::string, JsonValue>>& members() const { return members_; }  // objects
    // The first member named `key`, or null (also for a value that is not an object).
    const JsonValue* Find(const std::string& key) const;
    size_t size() const { return type_ == Type::Object ? members_.size() : items_.size(); }

private:
    friend struct JsonBuilder;
    Type type_ = Type::Null;
    bool bool_ = false;
    long long integer_ = 0;
    double number_ = 0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

}  // namespace engine

#include "game/promo/PromoDescriptorParser.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Debug.h"
#include "game/analytics/Data_Vey.h"

namespace {

using json = nlohmann::json;

const std::string kVersionKey = "Version";
const std::string kAppsKey = "AppsList-Android";

// Streams the descriptor and keeps only what the game reads. Every callback
// that returns false stops the parse at once: past the depth limit, or on a
// key of the wrong type (the descriptor is then unreadable as a whole).
class DescriptorSax {
public:
    explicit DescriptorSax(std::string_view dropOwnId) : dropOwnId_(dropOwnId) {}

    bool null() { return Scalar(false); }
    bool boolean(bool) { return Scalar(false); }
    bool number_integer(json::number_integer_t v) {
        return Integer(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(),
                       static_cast<int>(v));
    }
    bool number_unsigned(json::number_unsigned_t v) {
        return Integer(v <= static_cast<json::number_unsigned_t>(std::numeric_limits<int>::max()),
                       static_cast<int>(v));
    }
    bool number_float(json::number_float_t, const json::string_t&) { return Scalar(false); }
    bool binary(json::binary_t&) { return Scalar(false); }
    bool string(json::string_t& s) {
        if (depth_ == 3 && entryOpen_) {
            if (entryKey_ == "AppTitle")
                entry_.AppTitle = s, hasTitle_ = true;
            else if (entryKey_ == "IconUrl")
                entry_.IconUrl = s, hasIcon_ = true;
            else if (entryKey_ == "Id")
                entry_.Id = s, hasId_ = true;
            CheckEntryString(s);
            entryKey_.clear();
            return true;
        }
        return Scalar(false);
    }

    bool start_object(size_t) { return Open(true); }
    bool start_array(size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& k) {
        if (depth_ == 1) {
            if ((k == kVersionKey && sawVersion_) || (k == kAppsKey && sawApps_))
                return Fail("a key given twice");
            rootKey_ = k;
        } else if (depth_ == 3 && entryOpen_) {
            entryKey_ = k;
        }
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    std::optional<PromoDescriptor> Result() const {
        if (failed_ || !sawVersion_ || !sawApps_) return std::nullopt;
        return out_;
    }

private:
    bool Fail(const char*) {
        failed_ = true;
        return false;
    }

    // A number: the version when it is one, otherwise like any scalar.
    bool Integer(bool fitsInt, int v) {
        if (depth_ == 1 && rootKey_ == kVersionKey) {
            if (!fitsInt) return Fail("Version out of range");
            out_.Version = v;
            sawVersion_ = true;
            rootKey_.clear();
            return true;
        }
        return Scalar(false);
    }

    // Any value that is not a string of an entry, nor the version.
    bool Scalar(bool) {
        if (depth_ == 0) return Fail("not an object");
        if (depth_ == 1) {
            if (rootKey_ == kVersionKey) return Fail("Version is not an integer");
            if (rootKey_ == kAppsKey) return Fail("the app list is not an array");
            rootKey_.clear();
        } else if (depth_ == 2 && inApps_) {
            CountElement();  // not an object: counted, never kept
        } else if (depth_ == 3 && entryOpen_) {
            if (IsEntryKey(entryKey_)) entryBad_ = true;
            entryKey_.clear();
        }
        return true;
    }

    bool Open(bool object) {
        if (depth_ == 0 && !object) return Fail("not an object");
        if (depth_ == 1) {
            if (rootKey_ == kVersionKey) return Fail("Version is not an integer");
            if (rootKey_ == kAppsKey) {
                if (object) return Fail("the app list is not an array");
                inApps_ = true;
                sawApps_ = true;
            }
            rootKey_.clear();
        } else if (depth_ == 2 && inApps_) {
            const bool kept = CountElement();
            if (object && kept) {
                entryOpen_ = true;
                entry_ = {};
                entryKey_.clear();
                entryBad_ = hasTitle_ = hasIcon_ = hasId_ = false;
            }
        } else if (depth_ == 3 && entryOpen_) {
            if (IsEntryKey(entryKey_)) entryBad_ = true;
            entryKey_.clear();
        }
        if (++depth_ > PromoDescriptorParser::kMaxDepth) return Fail("nested too deep");
        return true;
    }

    bool Close() {
        --depth_;
        if (depth_ == 2 && entryOpen_) {
            entryOpen_ = false;
            KeepEntry();
        } else if (depth_ == 1 && inApps_) {
            inApps_ = false;
        }
        return true;
    }

    // Counts one list element; false once the list is past the cap.
    bool CountElement() {
        if (out_.AppsCount >= PromoDescriptorParser::kMaxApps) {
            capped_ = true;
            return false;
        }
        ++out_.AppsCount;
        return true;
    }

    static bool IsEntryKey(const std::string& k) { return k == "AppTitle" || k == "IconUrl" || k == "Id"; }

    void CheckEntryString(const std::string& s) {
        if (entryKey_ == "AppTitle" && s.size() > PromoDescriptorParser::kMaxTitleBytes) entryBad_ = true;
        if (entryKey_ == "IconUrl" && s.size() > PromoDescriptorParser::kMaxUrlBytes) entryBad_ = true;
    }

    void KeepEntry() {
        if (entryBad_ || !hasTitle_ || !hasIcon_ || !hasId_) return;
        if (!PromoDescriptorParser::IsPackageId(entry_.Id)) return;
        if (!PromoDescriptorParser::IsHttpAddress(entry_.IconUrl)) return;
        if (!dropOwnId_.empty() && entry_.Id == dropOwnId_) return;
        entry_.AppTitle = Data_Vey::SanitizeTitle(entry_.AppTitle);
        out_.Items.push_back(std::move(entry_));
    }

    std::string_view dropOwnId_;
    PromoDescriptor out_;
    int depth_ = 0;
    std::string rootKey_;
    bool sawVersion_ = false, sawApps_ = false, inApps_ = false, failed_ = false;
    bool capped_ = false;
    bool entryOpen_ = false, entryBad_ = false, hasTitle_ = false, hasIcon_ = false, hasId_ = false;
    std::string entryKey_;
    PromoAppItem entry_;

public:
    bool capped() const { return capped_; }
};

}  // namespace

std::optional<PromoDescriptor> PromoDescriptorParser::Parse(std::string_view text,
                                                            std::string_view dropOwnId) {
    if (text.size() > kMaxBytes) return std::nullopt;
    DescriptorSax sax(dropOwnId);
    const bool complete = json::sax_parse(text.begin(), text.end(), &sax);
    if (!complete) return std::nullopt;
    if (sax.capped())
        engine::Debug::LogWarning("Cross-promotion: descriptor lists more than " + std::to_string(kMaxApps) +
                                  " apps; the rest are ignored");
    return sax.Result();
}

bool PromoDescriptorParser::IsPackageId(std::string_view id) {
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
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

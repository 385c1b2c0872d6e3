#pragma once
// The store page of a promoted app: the store's app-details address (the
// "storeDetailsAddress" setting, ending in "details?id=") followed by the
// package id, percent-encoded. The id comes from a downloaded descriptor, so
// anything that is not a package id gives no address at all.
#include <string>
#include <string_view>

class PromoStoreLink {
public:
    // The details page of `id`, or an empty string when `id` is not a package id.
    static std::string DetailsAddress(std::string_view id);
    // Every byte outside A-Z a-z 0-9 - . _ ~ as %XX.
    static std::string PercentEncode(std::string_view text);
};

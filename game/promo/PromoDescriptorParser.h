#pragma once
// Reads the cross-promotion descriptor, which is downloaded text: bounded in
// size and nesting depth (the engine's JSON document refuses a deeper one
// before building any of it, so no input can exhaust the stack), with the
// types of the keys read checked. Used by every promotion handler for downloads and cached files.
//
// A descriptor is unreadable (nullopt) when the text is larger than
// kMaxBytes, nested deeper than kMaxDepth, not a JSON object, or lacks an
// integer "Version" (within int) or an array "AppsList-Android". Only the first
// kMaxApps entries of the list are read, and AppsCount counts those. An entry
// that is not an object, lacks a string "AppTitle", "IconUrl" or "Id", has one
// too long, an id outside [A-Za-z0-9_.]+ or an icon address that is not http(s)
// is dropped but still counted; so is the own entry when `dropOwnId` is given.
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/io/JsonValue.h"
#include "game/promo/PromoDescriptor.h"

class PromoDescriptorParser {
public:
    static constexpr size_t kMaxBytes = 256 * 1024;
    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxApps = 64;
    static constexpr size_t kMaxIdBytes = 255;
    static constexpr size_t kMaxUrlBytes = 2048;
    static constexpr size_t kMaxTitleBytes = 1024;  // as read; the kept title is shorter still

    static std::optional<PromoDescriptor> Parse(std::string_view json, std::string_view dropOwnId = {});
    // One list entry as kept, or none when it is to be dropped (see above).
    static std::optional<PromoAppItem> ParseItem(const engine::JsonValue& entry);

    // A store package id: non-empty, at most kMaxIdBytes of [A-Za-z0-9_.].
    static bool IsPackageId(std::string_view id);
    // An http:// or https:// address without spaces or control characters.
    static bool IsHttpAddress(std::string_view url);
};

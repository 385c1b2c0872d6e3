/*
 * Builds the address only once the parser accepts the id, so a rejected id never reaches the
 * encoder.
 */
#include "game/promo/PromoStoreLink.h"

#include "game/data/GameConstants.h"
#include "game/promo/PromoDescriptorParser.h"

std::string PromoStoreLink::DetailsAddress(std::string_view id) {
    if (!PromoDescriptorParser::IsPackageId(id)) return {};
    return GameConstants::_StoreDetails + PercentEncode(id);
}

std::string PromoStoreLink::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned so that c >> 4 stays within 0 to 15: a space, 0x20, becomes %20.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

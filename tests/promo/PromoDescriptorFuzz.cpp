// The cross-promotion descriptor parser on arbitrary text: it must never
// crash, and whatever it accepts keeps within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/promo/PromoDescriptorParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto d = PromoDescriptorParser::Parse(text, "com.citycab.taxidriver");
    if (d) {
        if (d->AppsCount < 0 || d->AppsCount > PromoDescriptorParser::kMaxApps) std::abort();
        if (d->Items.size() > static_cast<size_t>(d->AppsCount)) std::abort();
        for (const auto& item : d->Items)
            if (!PromoDescriptorParser::IsPackageId(item.Id) ||
                !PromoDescriptorParser::IsHttpAddress(item.IconUrl) || item.AppTitle.size() > 64)
                std::abort();
    }
    return 0;
}

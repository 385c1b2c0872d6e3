#pragma once
// One promoted app of a cross-promotion descriptor, as the parser accepted it:
// every field present, the id a valid store package id, the icon address
// http(s), the title stripped of control characters and short enough for the
// log and analytics.
#include <string>

struct PromoAppItem {
    std::string AppTitle;  // display title, reported with clicks
    std::string IconUrl;   // http(s) address of the app's PNG icon
    std::string Id;        // store package id: [A-Za-z0-9_.]+
};

#include "game/menu/VehicleSpecs.h"

// One line per vehicle index, in the order of the taxi list (rickshaws at 3, 7
// and 11). Weights are the taxis' own masses.
// clang-format off
const VehicleSpecification& VehicleSpecification::Garage() {
    static const VehicleSpecification specs{{
        {"City Hatchback",    95,  140, "Manual",    1050},
        {"Saloon",           150,  230, "Automatic", 1300},
        {"Estate",           140,  250, "Automatic", 1450},
        {"Classic Rickshaw",  12,   28, "Manual",     420},
        {"SUV",              240,  400, "Automatic", 1900},
        {"People Carrier",   160,  350, "Manual",    2100},
        {"Vintage Cab",      120,  210, "Manual",    1500},
        {"City Rickshaw",     14,   30, "Manual",     450},
        {"Sports Taxi",      420,  440, "Automatic", 1200},
        {"Green Compact",     80,  110, "CVT",        900},
        {"Executive",        300,  420, "Automatic", 1650},
        {"Cargo Rickshaw",    10,   32, "Manual",     480},
    }};
    return specs;
}
// clang-format on

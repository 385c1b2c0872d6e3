#pragma once
// The garage's performance records: one per vehicle index of the taxi list,
// shown as the vehicle's name and three bars by CustomizationManager. The
// records are content (the values are the garage's choice); the data asset
// `VehicleSpecification` holds them in vehicle-index order.
#include <string>
#include <vector>

struct VehicleSpecs {
    std::string VehicleType;       // shown as the vehicle's name
    int HP = 0;                    // horsepower; the bar is full at 900
    float Power = 0;               // pulling power (N*m); the bar is full at 450
    std::string TransmissionType;  // kept with the record, not shown
    int Weight = 0;                // kg; the bar is full at 5000
};

struct VehicleSpecification {
    std::vector<VehicleSpecs> vehicleSpecs;

    // The records of the garage's twelve taxis.
    static const VehicleSpecification& Garage();
};

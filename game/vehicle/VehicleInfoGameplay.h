#pragma once
// Fits wheel rims on a taxi from the saved customisation file in the data
// folder: the record's rim number picks one of the rim templates, fitted on
// every wheel's mounting point (left-side points turned to face out). On every
// taxi template; fits before the taxi's first frame. The file is only read.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/io/CustomisationRecord.h"

class VehicleInfoGameplay : public engine::Component {
public:
    // The file's name in the data folder: a plain name, set by "VehicleInfoGameplay.fileName".
    static std::string defaultFileName;

    std::vector<engine::Ref<engine::Transform>> wheelTransforms;  // rim mounting points, in wheel order
    std::string fileName = defaultFileName;
    std::optional<engine::CustomisationRecord> playerData;  // the record read, if any
    std::vector<engine::TemplateRef> rims;                  // rim templates, by rim number
    int rimNumber = -1;                                     // the rim fitted; -1 for none

    void Start() override;
    // The next rim (after the last one, the first again); for the level designer.
    void Add();
    // Takes the fitted rims off.
    void Delete();

    // Whether `name` can name a file in the data folder: not empty, no separator, no "..".
    static bool IsPlainFileName(const std::string& name);
    static void RegisterSettings();

private:
    void Fit(int rim);
};

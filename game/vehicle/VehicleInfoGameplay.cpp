/*
 * Start checks the file name, loads the record, checks its rim number and hands it to Fit, which
 * puts one copy of that rim on each mounting point. Any failed step returns early and leaves the
 * wheels without a rim from here. Add and Delete change the rims afterwards and rely on the fitted
 * rim being the first child of its point.
 */
#include "game/vehicle/VehicleInfoGameplay.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/Settings.h"

// Each component copies this into fileName when it is constructed, so a changed setting reaches
// only components created later.
std::string VehicleInfoGameplay::defaultFileName = "PlayerData.dat";

bool VehicleInfoGameplay::IsPlainFileName(const std::string& name) {
    // Keeps the joined path inside the data folder. Any ".." is refused, even within a name such
    // as "a..b", and so is an embedded null character.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

void VehicleInfoGameplay::RegisterSettings() {
    using engine::Settings;
    Settings::Register(
        {.key = "VehicleInfoGameplay.fileName",
         .type = Settings::Type::String,
         .defaultValue = defaultFileName,
         .appliesTo = "the saved customisation file in the data folder; the taxi's rims",
         .check =
             [](const Settings::Value& v) {
                 // An empty result accepts the value; other text is the reason for refusing it.
                 return IsPlainFileName(std::get<std::string>(v))
                            ? std::string()
                            : std::string("must be a plain file name (no separator, no \"..\")");
             },
         .apply = [](const Settings::Value& v) { defaultFileName = std::get<std::string>(v); }});
}

void VehicleInfoGameplay::Start() {
    playerData.reset();
    // Checked again here because fileName is a public field that can be set without passing
    // through the setting's check.
    if (!IsPlainFileName(fileName)) {
        engine::Debug::LogWarning("VehicleInfoGameplay: refused customisation file name \"" + fileName +
                                  "\"");
        return;
    }
    const std::string folder = engine::Application::persistentDataPath();
    if (folder.empty()) return;  // no data folder in use: nothing saved to read
    playerData = engine::CustomisationRecord::Load(std::filesystem::path(folder) / fileName);
    if (!playerData) return;
    const int rim = playerData->currentRim;
    // Fit indexes rims without a check of its own, so a number from the file must be proved in
    // range first.
    if (rim < 0 || rim >= static_cast<int>(rims.size())) {
        engine::Debug::Log("VehicleInfoGameplay: rim " + std::to_string(rim) + " is not among " +
                           std::to_string(rims.size()) + " rims; no rims fitted");
        return;
    }
    Fit(rim);
}

// Requires 0 <= rim < rims.size(). Empty mounting points are skipped but still count, which keeps
// the even and odd sides right.
void VehicleInfoGameplay::Fit(int rim) {
    rimNumber = rim;
    for (size_t i = 0; i < wheelTransforms.size(); ++i) {
        engine::Transform* point = wheelTransforms[i].get();
        if (!point) continue;
        engine::GameObject* fitted = engine::Instantiate(rims[rim], point);
        if (!fitted) continue;
        fitted->transform()->SetLocalPosition(engine::Vector3::zero());
        fitted->transform()->SetLocalRotation(engine::Quaternion::identity());
        // Even points are the left wheels: the rim turns to face out on that side.
        if (i % 2 == 0) fitted->transform()->Rotate(engine::Vector3::up(), 180.0f);
    }
}

void VehicleInfoGameplay::Add() {
    if (rims.empty()) return;
    // With three rims, 0 leads to 1 and 2 wraps to 0; the initial -1 leads to 0.
    const int next = rimNumber + 1 < static_cast<int>(rims.size()) ? rimNumber + 1 : 0;
    // Old rims go before new ones are fitted, since Delete takes whatever child is first on each
    // point.
    Delete();
    Fit(next);
}

// Takes one child per mounting point, the first; points without children are left alone.
void VehicleInfoGameplay::Delete() {
    for (const auto& ref : wheelTransforms)
        if (engine::Transform* point = ref.get(); point && !point->children().empty())
            engine::Destroy(point->children().front()->gameObject());
}

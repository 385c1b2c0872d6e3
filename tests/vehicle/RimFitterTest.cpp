// The taxi's rim fitter with the real taxi template and saved customisation
// files written by a real serializer: which rim is fitted, on which wheels
// and how turned, and what happens with a missing, foreign or unsafe file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/templates/RimTemplates.h"
#include "content/templates/TaxiTemplates.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Settings.h"
#include "game/vehicle/VehicleInfoGameplay.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;

class RimFitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetQuiet(true);
        engine::Application::SetPersistentDataPath(folder.path().string());
    }
    void TearDown() override {
        engine::Application::SetPersistentDataPath("");
        engine::Debug::SetQuiet(false);
    }

    // A taxi on its first frame, with `file` (one of the serializer's files, or none) saved under `savedAs`.
    VehicleInfoGameplay* Taxi(const char* file, const std::string& savedAs = "PlayerData.dat",
                              const std::string& fileName = "PlayerData.dat") {
        std::filesystem::remove(folder.path() / savedAs);
        if (file) std::filesystem::copy_file(std::filesystem::path(NRBF_DIR) / file, folder.path() / savedAs);
        GameObject* taxi = engine::Instantiate(content::TaxiTemplates::Get(1));
        auto* fitter = taxi->GetComponent<VehicleInfoGameplay>();
        fitter->fileName = fileName;
        engine.RunFrames(1, 1.0 / 60.0);
        return fitter;
    }
    static int Fitted(const VehicleInfoGameplay& fitter) {
        int n = 0;
        for (const auto& point : fitter.wheelTransforms) n += static_cast<int>(point->children().size());
        return n;
    }

    testkit::TempFolder folder{"rim-fitter"};
    engine::Engine engine;
};

TEST_F(RimFitterTest, FitsTheSavedRimOnEveryWheelWithTheLeftOnesTurnedOut) {
    VehicleInfoGameplay* fitter = Taxi("rim2.dat");
    ASSERT_TRUE(fitter->playerData);
    EXPECT_EQ(fitter->playerData->file_Name, "Taxi3");
    ASSERT_EQ(fitter->wheelTransforms.size(), 4u);
    EXPECT_EQ(fitter->rimNumber, 2);
    for (size_t i = 0; i < 4; ++i) {
        engine::Transform* point = fitter->wheelTransforms[i].get();
        ASSERT_EQ(point->children().size(), 1u) << i;
        engine::Transform* rim = point->children().front();
        EXPECT_EQ(rim->name(), content::RimTemplates::All()[2]->name) << i;
        EXPECT_TRUE(rim->localPosition() == engine::Vector3::zero()) << i;
        // Wheels 0 and 2 (the left ones) are turned half a turn, 1 and 3 not.
        const float yaw = rim->localEulerAngles().y;
        EXPECT_NEAR(std::abs(engine::Mathf::DeltaAngle(yaw, i % 2 == 0 ? 180.0f : 0.0f)), 0.0f, 0.01f) << i;
    }
}

TEST_F(RimFitterTest, NoRecordOrARimOutsideTheListFitsNothing) {
    const struct {
        const char* file;  // null: no file saved
        size_t rims;       // rim templates on offer
        bool record;
    } cases[] = {
        {nullptr, 5, false},                                           // nothing saved
        {"other-root.dat", 5, false},                                  // a graph whose root is another class
        {"string-root.dat", 5, false}, {"rim-negative.dat", 5, true},  // rim -7
        {"rim2.dat", 2, true},                                         // rim 2 of two templates
    };
    for (const auto& c : cases) {
        const std::string label = c.file ? c.file : "no file";
        std::filesystem::remove(folder.path() / "PlayerData.dat");
        if (c.file)
            std::filesystem::copy_file(std::filesystem::path(NRBF_DIR) / c.file,
                                       folder.path() / "PlayerData.dat");
        GameObject* taxi = engine::Instantiate(content::TaxiTemplates::Get(1));
        auto* fitter = taxi->GetComponent<VehicleInfoGameplay>();
        fitter->rims.resize(c.rims);
        engine.RunFrames(1, 1.0 / 60.0);
        EXPECT_EQ(fitter->playerData.has_value(), c.record) << label;
        EXPECT_EQ(Fitted(*fitter), 0) << label;
        EXPECT_EQ(fitter->rimNumber, -1) << label;
    }
}

TEST_F(RimFitterTest, AddStepsThroughTheRimsAndWrapsToTheFirst) {
    VehicleInfoGameplay* fitter = Taxi("rim2.dat");
    const int count = static_cast<int>(fitter->rims.size());
    ASSERT_GE(count, 3);
    for (int expected : {3 % count, 4 % count, 5 % count, 6 % count}) {
        fitter->Add();
        engine.RunFrames(1, 1.0 / 60.0);  // the old rims go at the end of the frame
        EXPECT_EQ(fitter->rimNumber, expected);
        EXPECT_EQ(Fitted(*fitter), 4);
        EXPECT_EQ(fitter->wheelTransforms[1]->children().front()->name(), fitter->rims[expected]->name);
    }
    fitter->Delete();
    engine.RunFrames(1, 1.0 / 60.0);
    EXPECT_EQ(Fitted(*fitter), 0);
}

TEST_F(RimFitterTest, AFileNameThatLeavesTheDataFolderIsRefused) {
    // The same record one folder up: a name reaching it must not be followed.
    std::filesystem::create_directories(folder.path() / "profile");
    engine::Application::SetPersistentDataPath((folder.path() / "profile").string());
    for (const std::string name : {"../PlayerData.dat", "sub/PlayerData.dat", "..\\PlayerData.dat", ".."}) {
        VehicleInfoGameplay* fitter = Taxi("rim2.dat", "PlayerData.dat", name);
        EXPECT_FALSE(fitter->playerData) << name;
        EXPECT_EQ(Fitted(*fitter), 0) << name;
        EXPECT_FALSE(VehicleInfoGameplay::IsPlainFileName(name)) << name;
    }
    EXPECT_TRUE(VehicleInfoGameplay::IsPlainFileName("PlayerData.dat"));
    EXPECT_FALSE(VehicleInfoGameplay::IsPlainFileName(""));

    // The setting refuses the same names and keeps the one in force.
    engine::Settings::Clear();
    VehicleInfoGameplay::RegisterSettings();
    const auto settings = folder.path() / "settings.json";
    for (const char* json : {R"({"VehicleInfoGameplay.fileName": "../x.dat"})",
                             R"({"VehicleInfoGameplay.fileName": "saves/x.dat"})"}) {
        std::FILE* f = std::fopen(settings.c_str(), "w");
        std::fputs(json, f);
        std::fclose(f);
        engine::Settings::Load(settings, true);
        EXPECT_EQ(VehicleInfoGameplay::defaultFileName, "PlayerData.dat") << json;
    }
    engine::Settings::Clear();
}

}  // namespace

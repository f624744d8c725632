#include "game/core/GameSettings.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/StringManager.hpp"
#include "support/EngineFixture.hpp"

using engine::StoredSettings;

namespace {

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Reset();
        engine::QualitySettings::Reset();
        StoredSettings::Use(store_.get());
    }
    void TearDown() override {
        StoredSettings::Use(nullptr);
        engine::Application::Reset();
        engine::QualitySettings::Reset();
    }

private:
    std::unique_ptr<engine::SettingsStore> store_ = engine::SettingsStore::InMemory();
};

}  // namespace

TEST_F(GameSettingsTest, MemoryThresholdsPickTheDefaults) {
    const struct {
        int megabytes;
        int graphic;
        int shadows;
    } cases[] = {{512, GameSettings::Low, 0},     {1024, GameSettings::Low, 0},   {1025, GameSettings::Medium, 0},
                 {2048, GameSettings::Medium, 0}, {2049, GameSettings::Medium, 1}, {8192, GameSettings::Medium, 1}};
    for (const auto& c : cases) {
        engine::Application::SetSystemMemorySize(c.megabytes);
        EXPECT_EQ(GameSettings::GetDefaultGraphicsQuality(), c.graphic) << c.megabytes;
        EXPECT_EQ(GameSettings::GetDefaultShadowQuality(), c.shadows) << c.megabytes;
        GameSettings fresh;
        EXPECT_EQ(fresh.graphic, c.graphic) << c.megabytes;
        EXPECT_EQ(fresh.shadowsQuality, c.shadows) << c.megabytes;
    }
}

TEST_F(GameSettingsTest, FirstLoadWritesAllSixteenKeysWithTheirDefaults) {
    engine::Application::SetSystemMemorySize(1024);
    GameSettings settings;
    settings.Load();

    const char* keys[] = {StringManager::SettingGame,           StringManager::SettingSteerId,
                          StringManager::SettingSteerSensitivity, StringManager::SettingSteerLeft,
                          StringManager::SettingMorning,        StringManager::SettingTimeCycle,
                          StringManager::SettingRain,           StringManager::SettingGraphic,
                          StringManager::SettingShaders,        StringManager::SettingShadows,
                          StringManager::SettingLivery,         StringManager::SettingBusPreference,
                          StringManager::SettingHorn,           StringManager::SettingTrafficDensity,
                          StringManager::SettingLeftRearView,   StringManager::SettingRightRearView};
    for (const char* key : keys) EXPECT_TRUE(StoredSettings::HasKey(key)) << key;

    EXPECT_EQ(StoredSettings::GetString("sGameSetting", "?"), "");
    EXPECT_EQ(StoredSettings::GetString("sSteerId"), "SW");
    EXPECT_EQ(StoredSettings::GetInt("sSensitivity"), 50);
    EXPECT_EQ(StoredSettings::GetInt("sSteerLeft"), 1);
    EXPECT_EQ(StoredSettings::GetInt("sGraphic"), GameSettings::Low);
    EXPECT_EQ(StoredSettings::GetInt("sShaders"), 1);
    EXPECT_EQ(StoredSettings::GetInt("sShadows"), 0);
    EXPECT_EQ(StoredSettings::GetInt("sTrafficDensity", -1), 0);
    EXPECT_EQ(StoredSettings::GetString("sLiveries"), R"({"liveryList":[]})");
    EXPECT_EQ(StoredSettings::GetString("sBusPrefs"), R"({"busPrefList":[]})");
    EXPECT_EQ(StoredSettings::GetString("sHorns"), R"({"busHornModelList":[]})");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), GameSettings::Low);
}

TEST_F(GameSettingsTest, LoadReadsStoredValuesAndOnlyOneCountsAsTrue) {
    StoredSettings::SetString("sSteerId", "TILT");
    StoredSettings::SetInt("sSensitivity", 80);
    StoredSettings::SetInt("sSteerLeft", 2);
    StoredSettings::SetInt("sMorning", 0);
    StoredSettings::SetInt("sRain", 1);
    StoredSettings::SetInt("sGraphic", GameSettings::High);
    StoredSettings::SetInt("sTrafficDensity", 3);
    StoredSettings::SetString("sBusPrefs", R"({"busPrefList":[{"id":"JB-001","driverHPosAdj":-15.5}]})");
    StoredSettings::SetString("sHorns", "");

    GameSettings settings;
    settings.Load();
    EXPECT_EQ(settings.steerID, "TILT");
    EXPECT_EQ(settings.steerSensitivity, 80);
    EXPECT_FALSE(settings.steerLeft);
    EXPECT_FALSE(settings.morningSchedule);
    EXPECT_TRUE(settings.timeCycle);
    EXPECT_TRUE(settings.rain);
    EXPECT_EQ(settings.graphic, GameSettings::High);
    EXPECT_EQ(settings.trafficDensity, 3);
    EXPECT_EQ(settings.busPreferences.Get("JB-001").driverHPosAdj, -15.5f);
    EXPECT_TRUE(settings.customHorn.busHornModelList.empty());
    // Written back as a clean 0, and the quality level applied.
    EXPECT_EQ(StoredSettings::GetInt("sSteerLeft"), 0);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), GameSettings::High);
}

TEST_F(GameSettingsTest, AStoredGraphicsLevelOutsideTheQualityLevelsIsClamped) {
    const struct {
        int stored;
        int level;
    } cases[] = {{-4, GameSettings::Low}, {0, GameSettings::Low}, {GameSettings::Medium, GameSettings::Medium},
                 {6, GameSettings::High}, {2147483647, GameSettings::High}};
    for (const auto& c : cases) {
        StoredSettings::SetInt("sGraphic", c.stored);
        GameSettings settings;
        settings.Load();
        EXPECT_EQ(settings.graphic, c.level) << c.stored;
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.level) << c.stored;
        EXPECT_EQ(StoredSettings::GetInt("sGraphic"), c.level) << c.stored;
    }
}

TEST_F(GameSettingsTest, MalformedJsonGivesAFreshRecordAndTheLoadGoesOn) {
    busgame::test::LogCapture log;
    StoredSettings::SetInt("sSensitivity", 70);
    StoredSettings::SetString("sBusPrefs", "{not json");
    StoredSettings::SetInt("sTrafficDensity", 2);

    GameSettings settings;
    settings.Load();
    EXPECT_EQ(settings.steerSensitivity, 70);
    EXPECT_EQ(settings.trafficDensity, 2) << "keys after the broken record are still read";
    EXPECT_TRUE(settings.busPreferences.busPrefList.empty());
    EXPECT_EQ(StoredSettings::GetString("sBusPrefs"), R"({"busPrefList":[]})") << "written back fresh";
    EXPECT_TRUE(StoredSettings::HasKey("sHorns"));
    EXPECT_TRUE(log.Contains("sBusPrefs is malformed"));
}

/*
 * Checks how GameSettings chooses its defaults, loads, corrects and saves itself through the
 * StoredSettings key-value store. Load() writes as well as reads: missing keys receive their
 * defaults, odd numbers go back in corrected form, and the graphics level is applied to
 * QualitySettings. The three list records are JSON text and follow a more careful rule: what can
 * be read is kept in memory, while damaged text stays in the store until the record really changes
 * and Save() runs. Each test starts from an empty in-memory store, so Load() finds just what the
 * test has put there.
 */
#include "game/core/GameSettings.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/serialization/Json.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/StringManager.hpp"
#include "support/EngineFixture.hpp"

using engine::StoredSettings;

namespace {

class GameSettingsTest : public ::testing::Test {
protected:
    // Application and QualitySettings keep process-wide state, so they are reset on both sides of
    // a test; a memory size set in one would otherwise change the defaults in the next.
    void SetUp() override {
        engine::Application::Reset();
        engine::QualitySettings::Reset();
        StoredSettings::Use(store_.get());
    }
    void TearDown() override {
        // StoredSettings holds only a plain pointer to the store, so it is detached here, before
        // the fixture and its store_ are destroyed.
        StoredSettings::Use(nullptr);
        engine::Application::Reset();
        engine::QualitySettings::Reset();
    }

private:
    // The test framework builds a new fixture object for every test, so each one gets its own
    // empty store and no file is touched.
    std::unique_ptr<engine::SettingsStore> store_ = engine::SettingsStore::InMemory();
};

}  // namespace

TEST_F(GameSettingsTest, MemoryThresholdsPickTheDefaults) {
    // The limits belong to the lower side: 1024 is still Low and 1025 is Medium; 2048 has no
    // shadows and 2049 has them. Even 8192 gives Medium, so High is not picked by default for any
    // size here.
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
        // Built after the memory size is set, because the constructor already takes both defaults
        // from it.
        GameSettings fresh;
        EXPECT_EQ(fresh.graphic, c.graphic) << c.megabytes;
        EXPECT_EQ(fresh.shadowsQuality, c.shadows) << c.megabytes;
    }
}

TEST_F(GameSettingsTest, FirstLoadWritesAllSixteenKeysWithTheirDefaults) {
    // Fixes the two defaults that depend on memory: 1024 gives Low graphics and shadow level 0.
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

    // From here on the keys are written out instead of taken from StringManager. A changed
    // constant would cut players off from the values they have stored, and these lines would then
    // fail.
    EXPECT_EQ(StoredSettings::GetString("sGameSetting", "?"), "");
    EXPECT_EQ(StoredSettings::GetString("sSteerId"), "SW");
    EXPECT_EQ(StoredSettings::GetInt("sSensitivity"), 50);
    EXPECT_EQ(StoredSettings::GetInt("sSteerLeft"), 1);
    EXPECT_EQ(StoredSettings::GetInt("sGraphic"), GameSettings::Low);
    EXPECT_EQ(StoredSettings::GetInt("sShaders"), 1);
    EXPECT_EQ(StoredSettings::GetInt("sShadows"), 0);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(StoredSettings::GetInt("sTrafficDensity", -1), 0);
    EXPECT_EQ(StoredSettings::GetString("sLiveries"), R"({"liveryList":[]})");
    EXPECT_EQ(StoredSettings::GetString("sBusPrefs"), R"({"busPrefList":[]})");
    EXPECT_EQ(StoredSettings::GetString("sHorns"), R"({"busHornModelList":[]})");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), GameSettings::Low);
}

TEST_F(GameSettingsTest, LoadReadsStoredValuesAndOnlyOneCountsAsTrue) {
    StoredSettings::SetString("sSteerId", "TILT");
    StoredSettings::SetInt("sSensitivity", 80);
    // Switches are stored as integers and only 1 means true, so this 2 must load as false.
    StoredSettings::SetInt("sSteerLeft", 2);
    StoredSettings::SetInt("sMorning", 0);
    StoredSettings::SetInt("sRain", 1);
    StoredSettings::SetInt("sGraphic", GameSettings::High);
    StoredSettings::SetInt("sTrafficDensity", 3);
    // -15.5 has an exact float form, so the loaded value can be compared with plain equality.
    StoredSettings::SetString("sBusPrefs", R"({"busPrefList":[{"id":"JB-001","driverHPosAdj":-15.5}]})");
    StoredSettings::SetString("sHorns", "");

    GameSettings settings;
    settings.Load();
    EXPECT_EQ(settings.steerID, "TILT");
    EXPECT_EQ(settings.steerSensitivity, 80);
    EXPECT_FALSE(settings.steerLeft);
    EXPECT_FALSE(settings.morningSchedule);
    // Nothing was stored for this one, so true is its default.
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

// The corrected level has to arrive in three places: the settings object, the engine's quality
// level and the store. With 6 stored, all three end at High; with -4, at Low.
TEST_F(GameSettingsTest, AStoredGraphicsLevelOutsideTheQualityLevelsIsClamped) {
    const struct {
        int stored;
        int level;
    } cases[] = {{-4, GameSettings::Low}, {0, GameSettings::Low}, {GameSettings::Medium, GameSettings::Medium},
                 {6, GameSettings::High}, {2147483647, GameSettings::High}};
    for (const auto& c : cases) {
        // Replaces the corrected value that the previous round's Load() wrote back.
        StoredSettings::SetInt("sGraphic", c.stored);
        GameSettings settings;
        settings.Load();
        EXPECT_EQ(settings.graphic, c.level) << c.stored;
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.level) << c.stored;
        EXPECT_EQ(StoredSettings::GetInt("sGraphic"), c.level) << c.stored;
    }
}

TEST_F(GameSettingsTest, MalformedJsonGivesAFreshRecordAndTheLoadGoesOn) {
    // Has to exist before Load(), which is when the warning is logged.
    busgame::test::LogCapture log;
    StoredSettings::SetInt("sSensitivity", 70);
    StoredSettings::SetString("sBusPrefs", "{not json");
    StoredSettings::SetInt("sTrafficDensity", 2);

    GameSettings settings;
    settings.Load();
    EXPECT_EQ(settings.steerSensitivity, 70);
    EXPECT_EQ(settings.trafficDensity, 2) << "keys after the broken record are still read";
    EXPECT_TRUE(settings.busPreferences.busPrefList.empty());
    EXPECT_EQ(StoredSettings::GetString("sBusPrefs"), "{not json") << "kept as stored: nothing was changed";
    EXPECT_TRUE(StoredSettings::HasKey("sHorns"));
    EXPECT_TRUE(log.Contains("sBusPrefs is malformed"));

    // Get() adds an entry for an id it does not know, so the empty record now differs from what
    // was loaded and Save() may replace the broken text.
    settings.busPreferences.Get("JB-001").driverHPosAdj = 0.5f;
    settings.Save();
    EXPECT_EQ(StoredSettings::GetString("sBusPrefs"), R"({"busPrefList":[{"id":"JB-001","driverHPosAdj":0.5}]})")
        << "a real change is stored";
}

TEST_F(GameSettingsTest, ADamagedListEntryCostsOnlyItselfAndTheStoredTextWaitsForARealChange) {
    // The good entries are spelled just as ToJson() writes them, with the same field order and no
    // spaces, so that records can be compared as text.
    const std::string jb1 = R"({"busID":"JB-001","liveryName":"JB-001.png","liveryFile":"/p/livery.png"})";
    const std::string jb3 = R"({"busID":"JB-003","liveryName":"JB-003.jpg","liveryFile":"/p/b.jpg"})";
    const std::string horn0 = R"({"busID":"JB-001","hornIndex":0,"fileName":"Horn-000.wav","originalPath":"/p/h.wav"})";
    const std::string horn2 = R"({"busID":"JB-003","hornIndex":2,"fileName":"Horn-002.mp3","originalPath":"/p/t.mp3"})";
    const std::string pref = R"({"id":"JB-002","driverHPosAdj":-12.5})";
    // Entries of the wrong kind are dropped one by one: a number as busID, a bare 42 or null, a
    // hornIndex given as text, or 1e20, which no int can hold. Their neighbours stay in order.
    // Text that breaks off midway cannot be parsed at all, so there even the complete first entry
    // is lost, and a 7 in place of the list gives an empty list.
    const struct {
        const char* key;
        std::string stored;
        std::string kept;  // the record as loaded
    } cases[] = {
        {"sLiveries", R"({"liveryList":[)" + jb1 + R"(,{"busID":5,"liveryName":"x.png","liveryFile":"/x"},)" + jb3 + "]}",
         R"({"liveryList":[)" + jb1 + "," + jb3 + "]}"},
        {"sLiveries", R"({"liveryList":[42,null,"JB-002",[],)" + jb3 + "]}", R"({"liveryList":[)" + jb3 + "]}"},
        {"sLiveries", R"({"liveryList":[)" + jb1 + R"(,{"busID":"JB-00)", R"({"liveryList":[]})"},
        {"sHorns", R"({"busHornModelList":[)" + horn0 +
                       R"(,{"busID":"JB-001","hornIndex":"1","fileName":"Horn-001.wav","originalPath":"/p"},)" + horn2 + "]}",
         R"({"busHornModelList":[)" + horn0 + "," + horn2 + "]}"},
        {"sHorns", R"({"busHornModelList":[{"busID":"JB-001","hornIndex":1e20,"fileName":"Horn-001.wav"},)" + horn2 + "]}",
         R"({"busHornModelList":[)" + horn2 + "]}"},
        {"sHorns", R"({"busHornModelList":7})", R"({"busHornModelList":[]})"},
        {"sBusPrefs", R"({"busPrefList":[{"id":"JB-001","driverHPosAdj":"left"},)" + pref + "]}",
         R"({"busPrefList":[)" + pref + "]}"},
    };
    for (const auto& c : cases) {
        // Several cases use the same key, and the previous round has saved a changed record under
        // it.
        StoredSettings::DeleteAll();
        StoredSettings::SetString(c.key, c.stored);
        // A new capture for each case, so a message from an earlier one cannot satisfy the check
        // below.
        busgame::test::LogCapture log;
        GameSettings settings;
        settings.Load();
        const std::string key = c.key;
        const auto loaded = key == "sLiveries" ? engine::JsonUtility::ToJson(settings.customLivery)
                            : key == "sHorns"  ? engine::JsonUtility::ToJson(settings.customHorn)
                                               : engine::JsonUtility::ToJson(settings.busPreferences);
        EXPECT_EQ(loaded, c.kept) << c.stored;
        EXPECT_TRUE(log.Contains(std::string("Stored settings record ") + c.key)) << c.stored;
        settings.Save();
        EXPECT_EQ(StoredSettings::GetString(c.key), c.stored) << "an unchanged record does not overwrite the text";

        // A change of another bus's record stores the kept entries with it.
        std::string changed;
        if (key == "sLiveries") {
            // No case contains JB-005, so the new entry is added after the kept ones and replaces
            // none of them.
            settings.customLivery.AddLivery({"JB-005", "JB-005.png", "/p/new.png"});
            changed = engine::JsonUtility::ToJson(settings.customLivery);
        } else if (key == "sHorns") {
            settings.customHorn.AddBusHornModel("JB-005", {"JB-005", 1, "Horn-001.ogg", "/p/new.ogg"});
            changed = engine::JsonUtility::ToJson(settings.customHorn);
        } else {
            // Asking for an unknown id is enough to change this record, since Get() creates the
            // entry.
            settings.busPreferences.Get("JB-005");
            changed = engine::JsonUtility::ToJson(settings.busPreferences);
        }
        settings.Save();
        EXPECT_EQ(StoredSettings::GetString(c.key), changed) << c.stored;
        // Both texts end in the two closing characters, so these are cut from the kept text and
        // the rest must be the start of the changed one. For an empty livery list of 17
        // characters, the first 15 are compared, up to the opening bracket.
        EXPECT_EQ(changed.substr(0, c.kept.size() - 2), c.kept.substr(0, c.kept.size() - 2)) << c.stored;

        // A second object that has only the store to go by, as after a restart.
        GameSettings next;
        next.Load();
        const auto reread = key == "sLiveries" ? engine::JsonUtility::ToJson(next.customLivery)
                            : key == "sHorns"  ? engine::JsonUtility::ToJson(next.customHorn)
                                               : engine::JsonUtility::ToJson(next.busPreferences);
        EXPECT_EQ(reread, changed) << "the next start reads every kept entry";
    }
}

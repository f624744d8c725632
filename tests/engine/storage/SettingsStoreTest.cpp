#include "engine/storage/SettingsStore.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <limits>
#include <fstream>
#include <string>

using engine::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "settings-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path DbPath() const { return folder_ / "data" / SettingsStore::FileName; }

    /// The rows in the file as "key:kind:value" lines, read through a connection of its own.
    std::string Rows() const {
        sqlite3* db = nullptr;
        std::string rows;
        if (sqlite3_open_v2(DbPath().string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_exec(
                db, "SELECT key, kind, value FROM stored_settings ORDER BY key",
                [](void* out, int, char** values, char**) {
                    auto& text = *static_cast<std::string*>(out);
                    text += std::string(values[0]) + ":" + values[1] + ":" + (values[2] ? values[2] : "NULL") + "\n";
                    return 0;
                },
                &rows, nullptr);
        }
        sqlite3_close(db);
        return rows;
    }

    std::filesystem::path folder_;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopeningTheFile) {
    {
        auto store = SettingsStore::OpenInFolder(folder_ / "data");
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("cash", 1500000);
        store->SetFloat("cFuelSecure", 0.1f);
        store->SetString("busId", "JB-001");
        store->SetString("it's; DROP TABLE stored_settings; --", "ünïcode \"text\"");
        store->Save();
    }
    auto store = SettingsStore::OpenFile(DbPath());
    EXPECT_EQ(store->GetInt("cash"), 1500000);
    EXPECT_EQ(store->GetFloat("cFuelSecure"), 0.1f);
    EXPECT_EQ(store->GetString("busId"), "JB-001");
    EXPECT_EQ(store->GetString("it's; DROP TABLE stored_settings; --"), "ünïcode \"text\"");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing", 7), 7);
}

TEST_F(SettingsStoreTest, AFramesChangesReachTheFileTogetherAtCommit) {
    auto store = SettingsStore::OpenInFolder(folder_ / "data");
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "x");
    EXPECT_EQ(Rows(), "") << "nothing is written before the end of the frame";
    store->CommitFrame();
    EXPECT_EQ(Rows(), "a:int:1\nb:int:2\nc:string:x\n");
    EXPECT_FALSE(store->HasPendingChanges());
}

TEST_F(SettingsStoreTest, AFailedCommitWritesNothingAndIsRetried) {
    auto store = SettingsStore::OpenInFolder(folder_ / "data");
    store->SetInt("a", 1);
    store->CommitFrame();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("a", 2);
    store->SetInt("b", 3);
    testing::internal::CaptureStderr();
    store->CommitFrame();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("StoredSettings:"), std::string::npos);
    EXPECT_TRUE(store->HasPendingChanges());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Rows(), "a:int:1\n");

    store->CommitFrame();
    EXPECT_EQ(Rows(), "a:int:2\nb:int:3\n");
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllReachTheFileAtTheNextCommit) {
    auto store = SettingsStore::OpenInFolder(folder_ / "data");
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    store->CommitFrame();

    store->DeleteKey("b");
    EXPECT_FALSE(store->HasKey("b"));
    store->CommitFrame();
    EXPECT_EQ(Rows(), "a:int:1\nc:int:3\n");

    store->DeleteAll();
    store->SetString("after", "kept");  // set in the same frame, after the wipe
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(Rows(), "a:int:1\nc:int:3\n");
    store->CommitFrame();
    EXPECT_EQ(Rows(), "after:string:kept\n");
}

TEST_F(SettingsStoreTest, AKeyResetWithAnotherKindHoldsOnlyTheNewKind) {
    auto store = SettingsStore::OpenInFolder(folder_ / "data");
    store->SetInt("k", 1);
    store->SetString("k", "text");
    EXPECT_TRUE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("k"), "text");
    store->SetFloat("k", 4.0f);
    EXPECT_EQ(store->GetString("k", "none"), "none");
    store->CommitFrame();
    EXPECT_EQ(Rows(), "k:float:4.0\n");

    auto reopened = SettingsStore::OpenFile(DbPath());
    EXPECT_EQ(reopened->GetFloat("k"), 4.0f);
    EXPECT_EQ(reopened->GetInt("k"), 0);
}

TEST_F(SettingsStoreTest, DestroyingTheStoreCommitsWhatIsPending) {
    SettingsStore::OpenInFolder(folder_ / "data")->SetInt("last", 9);
    EXPECT_EQ(Rows(), "last:int:9\n");
}

TEST_F(SettingsStoreTest, AnUnopenableFileFallsBackToMemory) {
    std::ofstream(folder_ / "data") << "a file where the folder should be";
    testing::internal::CaptureStderr();
    auto store = SettingsStore::OpenInFolder(folder_ / "data");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("keeping settings in memory only"), std::string::npos) << log;
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("a", 1);
    store->CommitFrame();
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, FloatsBeyondOrdinaryNumbersSurviveReopening) {
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(), -0.0f};
    {
        auto store = SettingsStore::OpenInFolder(folder_ / "data");
        for (std::size_t i = 0; i < std::size(cases); ++i) store->SetFloat("f" + std::to_string(i), cases[i]);
    }
    auto store = SettingsStore::OpenFile(DbPath());
    EXPECT_TRUE(std::isnan(store->GetFloat("f0", 1.0f)));
    for (std::size_t i = 1; i < std::size(cases); ++i) {
        const float read = store->GetFloat("f" + std::to_string(i), 1.0f);
        EXPECT_EQ(read, cases[i]) << i;
        EXPECT_EQ(std::signbit(read), std::signbit(cases[i])) << i;
    }
}

TEST_F(SettingsStoreTest, EditedRowsOutsideAKindsRangeReadAsTheNearestValue) {
    SettingsStore::OpenInFolder(folder_ / "data").reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO stored_settings VALUES ('huge', 'float', 1e300), ('tiny', 'float', -1e300),"
                           " ('text', 'float', 'abc'), ('big', 'int', 1e300)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto store = SettingsStore::OpenFile(DbPath());
    EXPECT_EQ(store->GetFloat("huge"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetFloat("tiny"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetFloat("text", 5.0f), 0.0f);
    EXPECT_EQ(store->GetInt("big"), std::numeric_limits<int>::max());
}

TEST(SettingsStoreMemoryTest, InMemoryStoreKeepsValuesWithoutAFile) {
    auto store = SettingsStore::InMemory();
    EXPECT_FALSE(store->IsPersistent());
    store->SetString("s", "v");
    store->Save();
    EXPECT_EQ(store->GetString("s"), "v");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("s"));
}

}  // namespace

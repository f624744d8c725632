#include "engine/storage/SettingsStore.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

// A child process commits frame after frame (three keys a frame, all set to the frame's number) and
// reports each finished commit through a pipe; it is killed with SIGKILL in the middle of that work.
// The file must then hold exactly the last reported frame or the one after it, all three keys alike.
TEST_F(SettingsStoreTest, AKilledProcessLosesAtMostTheFrameItWasSaving) {
    const std::filesystem::path folder = folder_ / "data";
    for (const int reportedBeforeKill : {1, 25, 200}) {
        std::filesystem::remove_all(folder);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            auto store = SettingsStore::OpenInFolder(folder);
            for (int frame = 1;; ++frame) {
                store->SetInt("frame", frame);
                store->SetString("text", std::to_string(frame));
                store->SetFloat("number", static_cast<float>(frame));
                store->CommitFrame();
                if (write(pipeFds[1], &frame, sizeof frame) != sizeof frame) _exit(1);
            }
        }
        close(pipeFds[1]);
        int reported = 0;
        while (reported < reportedBeforeKill) {
            ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Commits reported after the count was reached still count as done.
        int last = reported;
        while (read(pipeFds[0], &last, sizeof last) == static_cast<ssize_t>(sizeof last)) {
        }
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        auto reopened = SettingsStore::OpenInFolder(folder);
        ASSERT_TRUE(reopened->IsPersistent());
        const int stored = reopened->GetInt("frame", -1);
        EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last reported " << last;
        EXPECT_EQ(reopened->GetString("text"), std::to_string(stored));
        EXPECT_EQ(reopened->GetFloat("number"), static_cast<float>(stored));
    }
}

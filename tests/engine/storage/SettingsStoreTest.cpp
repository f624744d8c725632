/*
 * Puts a settings store kept in an SQLite file through its life: set, commit, reopen, damage, lock
 * and kill. Values set are visible through the store at once but pend until CommitFrame or the
 * store's destruction writes them together. Tests look at the file through a separate connection
 * with Rows, plant rows with Write before the store opens, or open a second store on the same
 * file. When the file cannot be used, the store goes on in memory and OpenFailure gives the
 * reason.
 */
#include "engine/storage/SettingsStore.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>

#include "support/SqlFile.hpp"

using engine::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer; folder_
        // is set only once the folder exists.
        std::string pattern = (std::filesystem::temp_directory_path() / "settings-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // SetUp does not create the data folder, so a test can let the store make it or put something
    // else in its place.
    std::filesystem::path DbPath() const { return folder_ / "data" / SettingsStore::FileName; }

    /// The rows in the file as "key:kind:value" lines, read through a connection of its own.
    std::string Rows() const {
        sqlite3* db = nullptr;
        std::string rows;
        // Opened read-only so that looking never creates the file. A missing file or table gives
        // an empty text, the same as a table without rows.
        if (sqlite3_open_v2(DbPath().string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_exec(
                db, "SELECT key, kind, value FROM stored_settings ORDER BY key",
                [](void* out, int, char** values, char**) {
                    auto& text = *static_cast<std::string*>(out);
                    // sqlite3_exec hands over values as text and SQL NULL as a null pointer, which
                    // std::string could not take.
                    text += std::string(values[0]) + ":" + values[1] + ":" + (values[2] ? values[2] : "NULL") + "\n";
                    return 0;
                },
                &rows, nullptr);
        }
        // SQLite gives out a handle even when opening fails, so the close is needed on both paths.
        sqlite3_close(db);
        return rows;
    }

    /// Runs sql on the file through a connection of its own, as another program would write it.
    void Write(const std::string& sql) const {
        std::filesystem::create_directories(DbPath().parent_path());
        ASSERT_EQ(busgame::test::ExecOnFile(DbPath(), sql), "");
    }

    std::filesystem::path folder_;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopeningTheFile) {
    {
        // The block destroys this store before the next one opens, so the values below can come
        // only from the file.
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

    // Nothing is set again: this writes what the failed commit left pending, both keys together.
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
    // The wipe and the new row have to be applied in call order; the other way round the wipe
    // would take after with it.
    store->CommitFrame();
    EXPECT_EQ(Rows(), "after:string:kept\n");
}

TEST_F(SettingsStoreTest, AKeyResetWithAnotherKindHoldsOnlyTheNewKind) {
    auto store = SettingsStore::OpenInFolder(folder_ / "data");
    store->SetInt("k", 1);
    store->SetString("k", "text");
    EXPECT_TRUE(store->HasKey("k"));
    // A getter of another kind gives the caller's default and does not convert the text.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("k"), "text");
    store->SetFloat("k", 4.0f);
    EXPECT_EQ(store->GetString("k", "none"), "none");
    store->CommitFrame();
    // SQLite prints a real as 4.0 and an integer as 4, so the row shows both the kind and the
    // stored type. One row is left of three sets.
    EXPECT_EQ(Rows(), "k:float:4.0\n");

    auto reopened = SettingsStore::OpenFile(DbPath());
    EXPECT_EQ(reopened->GetFloat("k"), 4.0f);
    EXPECT_EQ(reopened->GetInt("k"), 0);
}

TEST_F(SettingsStoreTest, DestroyingTheStoreCommitsWhatIsPending) {
    // The store is a temporary, destroyed at the end of this statement, so its destructor has
    // committed before Rows looks.
    SettingsStore::OpenInFolder(folder_ / "data")->SetInt("last", 9);
    EXPECT_EQ(Rows(), "last:int:9\n");
}

TEST_F(SettingsStoreTest, AnUnopenableFileFallsBackToMemory) {
    // A plain file takes the name of the folder, so the database path cannot be created. The
    // temporary stream closes with the statement, before the store opens.
    std::ofstream(folder_ / "data") << "a file where the folder should be";
    testing::internal::CaptureStderr();
    auto store = SettingsStore::OpenInFolder(folder_ / "data");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("keeping settings in memory only"), std::string::npos) << log;
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->OpenFailure(), (folder_ / "data").string() + " is not a folder");
    store->SetInt("a", 1);
    store->CommitFrame();
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, AFileThatCannotHoldTheSettingsSaysWhy) {
    std::filesystem::create_directories(DbPath().parent_path());
    std::ofstream(DbPath()) << "these bytes are no SQLite database, just text long enough to be read as a header";
    testing::internal::CaptureStderr();
    auto garbage = SettingsStore::OpenFile(DbPath());
    const std::filesystem::path folderDb = folder_ / "other" / SettingsStore::FileName;
    std::filesystem::create_directories(folderDb);
    auto folder = SettingsStore::OpenFile(folderDb);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(garbage->IsPersistent());
    EXPECT_EQ(garbage->OpenFailure(), DbPath().string() + " is not a database");
    EXPECT_FALSE(folder->IsPersistent());
    EXPECT_EQ(folder->OpenFailure(), folderDb.string() + " is a folder, not a file");
    std::ifstream kept(DbPath());
    // A database begins with SQLite's own 16-byte header text, so the first 17 characters would
    // differ if the opening had written one here.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}).substr(0, 17), "these bytes are n") << "left as it was";
    EXPECT_EQ(SettingsStore::OpenFile(folder_ / "fresh" / SettingsStore::FileName)->OpenFailure(), "");
}

TEST_F(SettingsStoreTest, AFileItMayOnlyReadIsRefusedRatherThanSavedToInVain) {
    {
        auto store = SettingsStore::OpenFile(DbPath());
        store->SetInt("cash", 4200);
    }
    std::filesystem::permissions(DbPath(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    // mkdtemp makes a folder for its owner alone, so another user could not reach the file. With
    // both folders opened up, the file's own read-only mode is the one thing left to cause the
    // refusal.
    std::filesystem::permissions(folder_, std::filesystem::perms::all);
    std::filesystem::permissions(DbPath().parent_path(), std::filesystem::perms::all);
    // The super-user writes any file, so the opening is tried by an ordinary user in a child process.
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(answer[0]);
        // Root ignores the file's mode, so the child gives up that identity; exit code 2 tells the
        // parent it could not.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
        testing::internal::CaptureStderr();
        auto store = SettingsStore::OpenFile(DbPath());
        testing::internal::GetCapturedStderr();
        const std::string why = (store->IsPersistent() ? "persistent|" : "memory|") + store->OpenFailure();
        const ssize_t written = write(answer[1], why.data(), why.size());
        // _exit ends the child here without running the rest of the test program a second time;
        // code 3 marks a short write.
        _exit(written == static_cast<ssize_t>(why.size()) ? 0 : 3);
    }
    // While the parent holds a write end of its own, the read loop would never see the end of the
    // pipe.
    close(answer[1]);
    std::string why;
    char buffer[512];
    for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) why.append(buffer, static_cast<std::size_t>(n));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(why, "memory|" + DbPath().string() + " cannot be written");
}

// value has no declared type, so SQLite keeps what is inserted: '987654' stays text and 2.5 stays
// real. That lets tests plant rows whose kind column disagrees with the stored value.
constexpr const char* kTable = "CREATE TABLE stored_settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);";

TEST_F(SettingsStoreTest, DamagedRowsReadClampedOrConvertedNeverWrapped) {
    // Wrapping would show up clearly: 3000000000 cut to 32 bits is -1294967296, and the largest
    // 64-bit integer becomes -1.
    Write(std::string(kTable) +
          "INSERT INTO stored_settings VALUES"
          "('over','int',3000000000),('under','int',-3000000000),('max64','int',9223372036854775807),"
          "('real','int',987654.0),('half','int',2.5),('text','int','987654'),('hugeReal','int',1e30),"
          "('bigFloat','float',1e39),('negFloat','float',-1e39),('floatText','float','12.5'),"
          "('intAsFloat','float',7),('numberAsText','string',42);");
    auto store = SettingsStore::OpenFile(DbPath());
    // Out of range values stop at the nearest int limit, while 2.5 rounds to 3, where cutting off
    // or rounding to even would give 2.
    const struct {
        const char* key;
        int expected;
    } ints[] = {{"over", std::numeric_limits<int>::max()},  {"under", std::numeric_limits<int>::min()},
                {"max64", std::numeric_limits<int>::max()}, {"real", 987654},
                {"half", 3},                                {"text", 987654},
                {"hugeReal", std::numeric_limits<int>::max()}};
    for (const auto& c : ints) {
        EXPECT_EQ(store->GetInt(c.key, -7), c.expected) << c.key;
        EXPECT_EQ(store->KindOf(c.key), SettingsStore::Kind::Int) << c.key;
    }
    // 1e39 is finite but above the largest float, about 3.4e38; it has to stop at that limit and
    // not turn into infinity.
    EXPECT_EQ(store->GetFloat("bigFloat"), std::numeric_limits<float>::max());
    EXPECT_EQ(store->GetFloat("negFloat"), -std::numeric_limits<float>::max());
    EXPECT_EQ(store->GetFloat("floatText"), 12.5f);
    EXPECT_EQ(store->GetFloat("intAsFloat"), 7.0f);
    EXPECT_EQ(store->GetString("numberAsText"), "42");
}

TEST_F(SettingsStoreTest, UnreadableRowsExistGiveDefaultsAndStayInTheFileUntilSet) {
    // The rows fail in different ways: null values, words, 9e999 that SQLite reads as infinity,
    // digits followed by letters, an unknown kind, a blob. 12abc has to be refused whole and not
    // read as 12.
    Write(std::string(kTable) +
          "INSERT INTO stored_settings VALUES"
          "('null','int',NULL),('word','int','lots'),('infinite','int',9e999),('partial','int','12abc'),"
          "('wordFloat','float','full'),('nullText','string',NULL),"
          "('odd','bogus',1),('blob','int',x'00ff');");
    testing::internal::CaptureStderr();
    auto store = SettingsStore::OpenFile(DbPath());
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* key : {"null", "word", "infinite", "partial", "wordFloat", "nullText", "odd", "blob"}) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->KindOf(key), SettingsStore::Kind::Unreadable) << key;
        EXPECT_EQ(store->GetInt(key, -7), -7) << key;
        EXPECT_EQ(store->GetFloat(key, -7.0f), -7.0f) << key;
        EXPECT_EQ(store->GetString(key, "?"), "?") << key;
        EXPECT_EQ(store->GetNumberAsInt(key), std::nullopt) << key;
        EXPECT_NE(log.find(std::string("key '") + key + "'"), std::string::npos) << "the warning names " << key;
    }
    // zz sorts after the other keys, so the untouched rows must come out as the same text with one
    // line added.
    const std::string before = Rows();
    store->SetInt("zz", 1);
    store->CommitFrame();
    EXPECT_EQ(Rows(), before + "zz:int:1\n") << "a commit leaves the unreadable rows as they are";

    store->SetInt("word", 5);
    store->DeleteKey("null");
    store->CommitFrame();
    EXPECT_EQ(store->KindOf("word"), SettingsStore::Kind::Int);
    EXPECT_FALSE(store->HasKey("null"));
    const std::string after = Rows();
    EXPECT_NE(after.find("word:int:5\n"), std::string::npos) << after;
    // The row of nullText reads nullText:string, so this search can match only the deleted key.
    EXPECT_EQ(after.find("null:int"), std::string::npos) << after;
}

TEST(SettingsStoreMemoryTest, NumbersOfAnyKindReadAsInts) {
    auto store = SettingsStore::InMemory();
    store->SetInt("int", 12);
    store->SetFloat("float", 987654.0f);
    // A finite number beyond int stops at its limit; infinity and NaN give no number at all.
    store->SetFloat("huge", 1e20f);
    store->SetFloat("infinite", std::numeric_limits<float>::infinity());
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("text", "987654");
    store->SetString("realText", "-2.5e3");
    store->SetString("word", "lots");
    store->SetString("empty", "");
    const struct {
        const char* key;
        std::optional<int> expected;
    } cases[] = {{"int", 12},          {"float", 987654},     {"huge", std::numeric_limits<int>::max()},
                 {"infinite", std::nullopt}, {"nan", std::nullopt}, {"text", 987654},
                 {"realText", -2500},  {"word", std::nullopt}, {"empty", std::nullopt},
                 {"absent", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(store->GetNumberAsInt(c.key), c.expected) << c.key;
    EXPECT_EQ(store->KindOf("float"), SettingsStore::Kind::Float);
    EXPECT_EQ(store->KindOf("text"), SettingsStore::Kind::String);
    EXPECT_EQ(store->KindOf("absent"), std::nullopt);
}

TEST_F(SettingsStoreTest, OpeningWaitsForAnotherProgramsLockAndFailsPlainlyWhenItStays) {
    {
        auto store = SettingsStore::OpenFile(DbPath());
        store->SetInt("cash", 4200);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().string().c_str(), &other), SQLITE_OK);
    // A write-ahead log lets readers past an ordinary write transaction; a connection in exclusive
    // locking mode keeps everyone out until it closes.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);

    testing::internal::CaptureStderr();
    auto refused = SettingsStore::OpenFile(DbPath(), std::chrono::milliseconds(50));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(refused->IsPersistent()) << "a store it could not read is no store of the file";
    EXPECT_FALSE(refused->HasKey("cash"));
    EXPECT_NE(log.find("keeping settings in memory only"), std::string::npos) << log;
    EXPECT_EQ(refused->OpenFailure(), DbPath().string() + " is locked by another process");

    // A lock held for longer than a frame's wait, but let go within the opening's wait.
    std::thread holder([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        // COMMIT alone does not let others in under exclusive locking mode; the close does.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    // The wait is not given here, so the default has to outlast the 600 ms of the holder.
    auto store = SettingsStore::OpenFile(DbPath());
    holder.join();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("cash"), 4200);
}

TEST_F(SettingsStoreTest, FloatsBeyondOrdinaryNumbersSurviveReopening) {
    // SQLite turns a bound NaN into NULL, so f0 is the value a plain real cannot carry. Keys
    // follow the array: f0 is NaN, f5 is negative zero.
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(), -0.0f};
    {
        auto store = SettingsStore::OpenInFolder(folder_ / "data");
        for (std::size_t i = 0; i < std::size(cases); ++i) store->SetFloat("f" + std::to_string(i), cases[i]);
    }
    auto store = SettingsStore::OpenFile(DbPath());
    // NaN equals nothing, itself included, so it needs isnan; the default 1.0 would show a lost
    // row.
    EXPECT_TRUE(std::isnan(store->GetFloat("f0", 1.0f)));
    for (std::size_t i = 1; i < std::size(cases); ++i) {
        const float read = store->GetFloat("f" + std::to_string(i), 1.0f);
        EXPECT_EQ(read, cases[i]) << i;
        // -0.0f equals 0.0f, so only the sign bit shows whether f5 kept its sign.
        EXPECT_EQ(std::signbit(read), std::signbit(cases[i])) << i;
    }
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
        // Each round starts without a file, so a frame number from an earlier round cannot be
        // taken for this one's.
        std::filesystem::remove_all(folder);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            auto store = SettingsStore::OpenInFolder(folder);
            // The loop has no end of its own: the child is killed, or leaves by _exit when the
            // pipe fails, and so never returns into the test program.
            for (int frame = 1;; ++frame) {
                store->SetInt("frame", frame);
                store->SetString("text", std::to_string(frame));
                store->SetFloat("number", static_cast<float>(frame));
                store->CommitFrame();
                // Reported after the commit has returned, so a number in the pipe stands for a
                // finished commit.
                if (write(pipeFds[1], &frame, sizeof frame) != sizeof frame) _exit(1);
            }
        }
        // Otherwise the draining loop below would wait forever on the parent's own write end.
        close(pipeFds[1]);
        int reported = 0;
        while (reported < reportedBeforeKill) {
            ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        }
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is gone its write end is closed too, and the reports left in the pipe can
        // be drained to the end.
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
        // If 25 was the last report, 26 is possible too: the kill can fall between the end of a
        // commit and its report.
        EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last reported " << last;
        // Compared with stored, not last, since the three keys must belong to one and the same
        // frame.
        EXPECT_EQ(reopened->GetString("text"), std::to_string(stored));
        EXPECT_EQ(reopened->GetFloat("number"), static_cast<float>(stored));
    }
}

/*
 * Runs CustomFileWriter::Replace against real folders under the system's temporary directory. The
 * first test prepares different states of the target and of its ".part" neighbour, then expects
 * the new bytes in a regular file, no part file left and linked files untouched. The second blocks
 * the write in several ways and expects a message naming the file, with the earlier content kept.
 * Replace returns nullopt on success and the reason as text on failure.
 */
#include "game/garage/CustomFileWriter.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing copy fails the comparison
// with the expected text instead of throwing.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class CustomFileWriterTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process share the path, so whatever an earlier one left is removed before the folders are
    // made.
    CustomFileWriterTest() : root_(fs::temp_directory_path() / ("custom-file-writer-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(folder());
        fs::create_directories(outside());
    }
    ~CustomFileWriterTest() override {
        std::error_code error;
        // The overload with an error code reports a failed removal through it. The throwing one
        // would end the process if it threw inside a destructor.
        fs::remove_all(root_, error);
    }
    fs::path folder() const { return root_ / "livery"; }
    fs::path outside() const { return root_ / "elsewhere"; }

    fs::path root_;
};

const std::vector<std::uint8_t> kNew{'N', 'E', 'W'};

// Every case starts from empty folders and must end in the same state, whatever stood at the
// target before.
TEST_F(CustomFileWriterTest, TheNewCopyTakesThePlaceOnlyWhenWholeAndNeverWritesThroughALink) {
    const struct {
        const char* what;
        std::function<void(const fs::path& target, const fs::path& outside)> before;
    } cases[] = {
        {"no file yet", [](const fs::path&, const fs::path&) {}},
        {"an old copy", [](const fs::path& target, const fs::path&) { Write(target, "OLD"); }},
        {"a part file a killed write left", [](const fs::path& target, const fs::path&) {
             Write(target, "OLD");
             // The += appends text without a separator and works on a temporary path, so this
             // names "JB-001.png.part" and leaves target as it is. The leftover is longer than the
             // new content: writing "NEW" over "TORN" without truncating would give "NEWN".
             Write(fs::path(target) += ".part", "TORN");
         }},
        {"a link at the copy's place", [](const fs::path& target, const fs::path& outside) {
             Write(outside / "mine.png", "MINE");
             // Opening the target for writing would follow the link and change mine.png, so the
             // link itself has to be replaced.
             fs::create_symlink(outside / "mine.png", target);
         }},
        {"a link at the part file's place", [](const fs::path& target, const fs::path& outside) {
             Write(outside / "mine.png", "MINE");
             // Here the risk lies in the temporary file: writing to the part path as it stands
             // would put the new bytes into mine.png.
             fs::create_symlink(outside / "mine.png", fs::path(target) += ".part");
         }},
        {"a dangling link at the copy's place", [](const fs::path& target, const fs::path& outside) {
             // An existence check that follows links reports nothing at the target here, and a
             // write through the link would create absent.png outside the folder.
             fs::create_symlink(outside / "absent.png", target);
         }},
    };
    for (const auto& c : cases) {
        const fs::path target = folder() / "JB-001.png";
        // Both folders are rebuilt so that a link or part file of one case cannot affect the next.
        fs::remove_all(folder());
        fs::remove_all(outside());
        fs::create_directories(folder());
        fs::create_directories(outside());
        c.before(target, outside());

        EXPECT_EQ(CustomFileWriter::Replace(target, kNew), std::nullopt) << c.what;
        EXPECT_FALSE(fs::is_symlink(target)) << c.what;
        EXPECT_EQ(Read(target), "NEW") << c.what;
        // symlink_status looks at the link itself. A plain exists would follow a dangling part
        // link and miss that it was left behind.
        EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(target) += ".part"))) << c.what;
        if (fs::exists(outside() / "mine.png")) EXPECT_EQ(Read(outside() / "mine.png"), "MINE") << c.what;
        EXPECT_FALSE(fs::exists(outside() / "absent.png")) << c.what;
    }
}

// The cases share one root without a reset between them, so each uses a target of its own. What
// they left is checked after the loop.
TEST_F(CustomFileWriterTest, AFailedWriteSaysWhyAndLeavesWhatWasThere) {
    // Denied writes are made by the layout, not by access rights, which root passes.
    const struct {
        const char* what;
        fs::path target;
        std::function<void()> before;
    } cases[] = {
        {"a folder in the copy's place", folder() / "JB-001.png",
         [this] { fs::create_directories(folder() / "JB-001.png" / "inside"); }},
        {"a folder whose place holds a file", root_ / "horn" / "JB-001" / "Horn-001.wav",
         [this] { Write(root_ / "horn", "a file, not a folder"); }},
        {"a folder in the part file's place", folder() / "JB-001.jpg", [this] {
             Write(folder() / "JB-001.jpg", "OLD");
             fs::create_directories(folder() / "JB-001.jpg.part" / "inside");
         }},
    };
    for (const auto& c : cases) {
        c.before();
        const auto failure = CustomFileWriter::Replace(c.target, kNew);
        ASSERT_TRUE(failure.has_value()) << c.what;
        EXPECT_NE(failure->find(c.target.filename().string()), std::string::npos) << *failure;
        // This asks for a regular file and not for mere existence, because the last case puts a
        // folder at the part path and that folder stays.
        EXPECT_FALSE(fs::is_regular_file(fs::path(c.target) += ".part")) << c.what;
    }
    // The folder has a child so that it is not empty; an empty one could be removed to make room
    // for the copy.
    EXPECT_TRUE(fs::is_directory(folder() / "JB-001.png" / "inside"));
    EXPECT_EQ(Read(folder() / "JB-001.jpg"), "OLD");
}

}  // namespace

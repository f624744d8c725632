/*
 * Tests `FileBrowser` by queueing answers in advance and then opening the window, which takes one
 * answer and closes during later steps. The fixture builds a small temporary folder, maps the
 * virtual root "/storage" onto it and sets an image filter. Results come back as real paths, so
 * the expected values are built from the temporary folder. The tests cover which answers are
 * accepted, the order they are used in, what hiding does, folder mode and the mapping of roots.
 */
#include "engine/packages/FileBrowser.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "ServiceFixture.hpp"

namespace {

using engine::FileBrowser;
using engine::FileBrowserDisplayMode;
using engine::FileBrowserFetchMode;

class FileBrowserTest : public busgame::test::ServiceFixture {
protected:
    FileBrowserTest() {
        std::filesystem::create_directories(files.path() / "Pictures");
        // The capital extension is deliberate: the filter lists ".png", so finding this file
        // proves that case is ignored.
        std::ofstream(files.path() / "Pictures" / "bus.PNG") << "x";
        std::ofstream(files.path() / "notes.txt") << "x";
        FileBrowser::MapRoot("/storage", files.path());
        FileBrowser::SetFilters({{"Images", {".png", ".jpg"}}});
        FileBrowser::RebuildFilters();
    }

    /// Opens the window for one file and steps until it closes (at most a few frames).
    std::string Pick(FileBrowserFetchMode fetch = FileBrowserFetchMode::SingleFile) {
        FileBrowser::Show("/storage", FileBrowserDisplayMode::FilesAndFolders, fetch, "");
        EXPECT_TRUE(FileBrowser::isOpen());
        // The limit of five steps turns a window that stays open into a failed check below and not
        // an endless loop.
        for (int i = 0; i < 5 && FileBrowser::isOpen(); ++i) Step();
        EXPECT_FALSE(FileBrowser::isOpen());
        return FileBrowser::resultPath();
    }

    // Built before the constructor body runs, which is why the body can already create files in
    // it.
    busgame::test::TempFolder files;
};

TEST_F(FileBrowserTest, QueuedPicksAnswerLaterOpeningsInOrderAndOnlyExistingFilesOfTheFiltersCount) {
    const std::string picture = (files.path() / "Pictures" / "bus.PNG").string();
    struct Case {
        std::optional<std::string> queued;
        std::string expected;
    } cases[] = {
        {"/storage/Pictures/bus.PNG", picture},  // mapped root, extension in any case
        {picture, picture},                       // a real path outside the roots
        {"/storage/Pictures/missing.png", ""},    // missing
        {"/storage/Pictures", ""},                // a directory
        {"/storage/notes.txt", ""},               // no filter lists it
        {std::nullopt, ""},                       // cancel
    };
    // Everything is queued before the first opening, so each `Pick` below must take exactly one
    // answer, the refused ones included, or the later cases would be out of step.
    for (const auto& c : cases) FileBrowser::QueuePick(c.queued);
    for (const auto& c : cases) {
        EXPECT_EQ(Pick(), c.expected) << c.queued.value_or("cancel");
    }
    // Nothing left in the queue: the window closes as a cancel rather than staying open for ever.
    EXPECT_EQ(Pick(), "");
    // Six cases and the extra opening with an empty queue make seven.
    EXPECT_EQ(FileBrowser::shows(), 7);
    EXPECT_EQ(FileBrowser::startPath(), "/storage");
}

TEST_F(FileBrowserTest, ACancelAfterAPickLeavesNoStaleResultAndHideDropsThePendingAnswer) {
    FileBrowser::QueuePick("/storage/Pictures/bus.PNG");
    ASSERT_NE(Pick(), "");
    // A cancel right after a successful pick must not hand back the earlier picture.
    FileBrowser::QueuePick(std::nullopt);
    EXPECT_EQ(Pick(), "");

    FileBrowser::QueuePick("/storage/Pictures/bus.PNG");
    FileBrowser::Show("/storage", FileBrowserDisplayMode::Files, FileBrowserFetchMode::SingleFile, "");
    // Hidden before any step, so the window had no frame in which to take the queued answer; the
    // three steps after it give a late answer time to turn up.
    FileBrowser::Hide();
    Step(3);
    EXPECT_FALSE(FileBrowser::isOpen());
    EXPECT_EQ(FileBrowser::resultPath(), "");
    EXPECT_EQ(FileBrowser::queuedPicks(), 1u);  // the hidden window took no pick
}

TEST_F(FileBrowserTest, FolderModeTakesFoldersAndRefusesFiles) {
    // The same two paths as in file mode, with the outcome reversed: the folder is accepted and
    // the existing picture refused.
    FileBrowser::QueuePick("/storage/Pictures");
    FileBrowser::QueuePick("/storage/Pictures/bus.PNG");
    EXPECT_EQ(Pick(FileBrowserFetchMode::SingleFolder), (files.path() / "Pictures").string());
    EXPECT_EQ(Pick(FileBrowserFetchMode::SingleFolder), "");
}

TEST_F(FileBrowserTest, RootsMapOnlyAtFolderBoundaries) {
    EXPECT_EQ(FileBrowser::Resolve("/storage"), files.path());
    EXPECT_EQ(FileBrowser::Resolve("/storage/a/b.png"), files.path() / "a" / "b.png");
    // "/storagex" begins with the same letters but is another folder, so the path comes back
    // unchanged; a plain prefix comparison would map it wrongly.
    EXPECT_EQ(FileBrowser::Resolve("/storagex/a.png"), std::filesystem::path("/storagex/a.png"));
}

}  // namespace

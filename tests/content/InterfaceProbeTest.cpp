// The loading bar as the runner prints it, and the fingerprint that tells the runner when to read the interface.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/InterfaceProbe.hpp"
#include "content/MenuSceneFixture.hpp"
#include "engine/core/SceneManager.hpp"

namespace {

TEST(InterfaceProbeTest, ProgressBarFillsOneCellPerTenthAndClampsThePercent) {
    struct Case {
        float percent;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {0.0f, "Loading", "[..........] 0% Loading"},
        {50.0f, "Loading", "[#####.....] 50% Loading"},
        {89.9f, "Preparing Bus", "[########..] 89% Preparing Bus"},
        {104.3f, "finishing", "[##########] 100% finishing"},
        {-3.0f, "", "[..........] 0%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterfaceProbe::ProgressBar(c.percent, c.message), c.expected) << c.percent;
    }
}

}  // namespace

namespace {

// Watches the interface after every frame of a journey through the menus: whenever the sections
// changed, the fingerprint changed with them (the runner's printer reads the sections only then).
class InterfaceFingerprintTest : public MenuSceneFixture {
protected:
    void Look(const char* when) {
        std::vector<InterfaceProbe::Section> sections = InterfaceProbe::Sections();
        std::string fingerprint = InterfaceProbe::Fingerprint();
        if (sections != sections_) {
            ++changes_;
            EXPECT_NE(fingerprint, fingerprint_) << when << ", frame " << frame_;
        }
        sections_ = std::move(sections);
        fingerprint_ = std::move(fingerprint);
    }
    void Watch(int frames) {
        for (int i = 0; i < frames; ++i, ++frame_) {
            Step();
            Look("after a frame");
        }
    }
    void TapAndWatch(std::string_view label, int frames) {
        ASSERT_TRUE(InterfaceProbe::Press(label)) << label;
        Look("after a tap");
        Watch(frames);
    }

    int changes_ = 0;

private:
    std::vector<InterfaceProbe::Section> sections_;
    std::string fingerprint_;
    int frame_ = 0;
};

TEST_F(InterfaceFingerprintTest, EveryFrameInWhichTheSectionsChangeChangesTheFingerprint) {
    engine::SceneManager::LoadScene(content::kMainScene);
    Watch(600);  // the loading bar, the remote data and the advertising networks
    ASSERT_TRUE(InterfaceProbe::IsOpen("page MainMenu"));
    TapAndWatch("Side Jobs", 10);
    TapAndWatch("Watch Ad", 600);
    ASSERT_TRUE(InterfaceProbe::IsOpen("popup"));
    TapAndWatch("Yes", 10);
    TapAndWatch("Settings", 10);
    TapAndWatch("Close", 10);
    TapAndWatch("Career", 120);
    EXPECT_GE(changes_, 10) << "the journey changes the interface many times";
}

}  // namespace

/*
 * Checks how resource names turn into files below a content root, and that names leading out of it
 * are refused. The fixture writes a small content folder plus one file beside it, then points
 * `Resources` at the folder. The root is static state, so the last test checks that a new engine
 * replaces it.
 */
#include "engine/core/Resources.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class ResourcesTest : public busgame::test::EngineFixture {
protected:
    ResourcesTest() {
        root = storageFolder() / "content";
        std::filesystem::create_directories(root / "Lang");
        std::ofstream(root / "Lang" / "English.txt") << "KEY=Value\n";
        std::ofstream(root / "data.json") << "{\"a\":1}";
        // Lies one level above the root, so "../secret" names a file that exists and a null result
        // means refusal, not absence.
        std::ofstream(storageFolder() / "secret.txt") << "outside";
        Resources::SetContentRoot(root);
    }
    std::filesystem::path root;
};

TEST_F(ResourcesTest, LoadTextReadsTxtOrJsonUnderTheRoot) {
    EXPECT_EQ(Resources::LoadText("Lang/English"), std::optional<std::string>("KEY=Value\n"));
    EXPECT_EQ(Resources::LoadText("data"), std::optional<std::string>("{\"a\":1}"));
    EXPECT_EQ(Resources::LoadText("Lang/Klingon"), std::nullopt);
    // Extensions are tried in turn: there is no data.bin, so the 7 bytes of data.json come back.
    auto bytes = Resources::LoadBytes("data", {".bin", ".json"});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 7u);
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    const std::string absolute = (storageFolder() / "secret").string();
    for (const std::string& path : {std::string("../secret"), std::string("Lang/../../secret"), absolute,
                                    std::string("..\\secret"), std::string("")}) {
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        EXPECT_FALSE(Resources::IsSafePath(path)) << path;
    }
    EXPECT_TRUE(log.Contains("refused path"));
    EXPECT_TRUE(Resources::IsSafePath("Lang/English"));
}

TEST(ResourcesDefaultTest, EachEngineStartsFromItsOwnContentRoot) {
    Resources::SetContentRoot("/elsewhere");
    {
        // The inner scope ends this engine before the next one is made.
        engine::Engine::Options options;
        options.inMemoryStore = true;
        options.contentRoot = "/given";
        engine::Engine engine(options);
        EXPECT_EQ(Resources::contentRoot(), "/given");
    }
    engine::Engine engine;
    EXPECT_EQ(Resources::contentRoot(), Resources::DefaultContentRoot()) << "a root left by an earlier run is reset";
}

}  // namespace

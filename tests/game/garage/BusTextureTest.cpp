/*
 * Tests how a bus livery puts textures on its shell and takes them off again. Setting a texture
 * makes private copies of the livery and glass materials once and reuses them, and the texture's
 * format decides whether the glass shows it too. A committed default texture is kept beside the
 * shown one, so that a trial can be reverted to it.
 */
#include "game/garage/BusTexture.hpp"

#include <gtest/gtest.h>

#include "tests/game/garage/GarageFixture.hpp"

namespace {

class BusTextureTest : public GarageFixture {
protected:
    BusTextureTest() {
        bus = MakeBus("G1");
        // The argument includes inactive objects in the search.
        livery = bus->GetComponentInChildren<BusTexture>(true);
        shell = bus->transform().Find("Livery/Shell")->gameObject().GetComponent<engine::MeshRenderer>();
    }
    static std::shared_ptr<engine::Texture2D> Texture(engine::TextureFormat format) {
        return std::make_shared<engine::Texture2D>(4, 4, format, false);
    }
    engine::GameObject* bus = nullptr;
    BusTexture* livery = nullptr;
    engine::MeshRenderer* shell = nullptr;
};

TEST_F(BusTextureTest, TexturesGoOnPrivateCopiesWithTheGlassFollowingTransparency) {
    EXPECT_EQ(livery->GetLiveryTexture(), nullptr);
    auto opaque = Texture(engine::TextureFormat::RGB24);
    // RGB24 has no alpha channel, so the glass stays plain and gets no texture.
    livery->SetLiveryTexture(opaque);
    ASSERT_NE(livery->liveryMaterialCopy, nullptr);
    EXPECT_NE(livery->liveryMaterialCopy, livery->liveryMaterial);
    EXPECT_EQ(shell->sharedMaterials()[0], livery->liveryMaterialCopy);
    EXPECT_EQ(shell->sharedMaterials()[1], livery->glassMaterialCopy);
    EXPECT_EQ(livery->liveryMaterial->mainTexture(), nullptr) << "the shared material is untouched";
    EXPECT_EQ(livery->GetLiveryTexture(), opaque);
    EXPECT_EQ(livery->glassMaterialCopy->mainTexture(), nullptr);
    EXPECT_EQ(livery->glassMaterialCopy->color(), livery->plainGlassColor);

    auto decal = Texture(engine::TextureFormat::ARGB32);
    // ARGB32 carries alpha, so the same texture goes on the glass as well, with the decal colour.
    livery->SetLiveryTexture(decal);
    EXPECT_EQ(livery->glassMaterialCopy->mainTexture(), decal);
    EXPECT_EQ(livery->glassMaterialCopy->color(), livery->decalGlassColor);

    const auto copy = livery->liveryMaterialCopy;
    livery->SetLiveryTexture(nullptr);
    EXPECT_TRUE(Logged("livery texture null"));
    EXPECT_EQ(livery->liveryMaterialCopy, copy) << "copies are made once";
    EXPECT_EQ(livery->GetLiveryTexture(), decal);
}

TEST_F(BusTextureTest, ATrialIsRevertedToTheCommittedTexture) {
    auto committed = Texture(engine::TextureFormat::RGB24);
    livery->SetLiveryTexture(committed);
    livery->SetDefaultTexture(committed);
    // A null default is ignored; otherwise the revert below would have nothing to go back to.
    livery->SetDefaultTexture(nullptr);
    EXPECT_EQ(livery->CurrentTexture(), committed);
    livery->SetLiveryTexture(Texture(engine::TextureFormat::RGB24));
    livery->RevertTexture();
    EXPECT_EQ(livery->GetLiveryTexture(), committed);
    // Clearing is a coroutine, and its effect is expected as soon as it has been started, without
    // a step.
    livery->StartRoutine(livery->ClearLiveryTexture());
    EXPECT_EQ(livery->GetLiveryTexture(), nullptr);
    EXPECT_EQ(livery->ShownTexture, nullptr);
}

}  // namespace

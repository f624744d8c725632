// The layout of a bus's strobe animation texture: lamp groups, their column bands and per-state textures.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.hpp"
#include "game/bus/StrobesAnimationData.hpp"

namespace engine {
class Texture2D;
}
class StrobesController;

/// One per strobe controller. Every state texture is 64 columns by 128 rows; each lamp position (a part)
/// owns a fixed band of columns, and the lamps of a group share its animation and three colours.
class StrobeSystem {
public:
    static constexpr int kTextureWidth = 64;
    static constexpr int kTextureHeight = 128;

    enum class GroupId {
        FrontMain, FrontLeftRight1, FrontLeftRight2, FrontCenter1, FrontCenter2, RearMain, RearCenter1,
        RearCenter2, RearLeftRight1, RearLeftRight2, LeftRightTrail, LeftRightCenter1, LeftRightCenter2, Beacons
    };
    enum class PartId {
        FrontMain, FrontLeft1, FrontLeft2, FrontRight1, FrontRight2, FrontCenter1, FrontCenter2, RearMain,
        RearCenter1, RearCenter2, RearLeft1, RearLeft2, RearRight1, RearRight2, LeftTrail, LeftCenter1,
        LeftCenter2, RightTrail, RightCenter1, RightCenter2, Beacons
    };
    static constexpr int kGroupCount = 14;
    static constexpr int kPartCount = 21;

    struct Part;
    struct Group {
        StrobesController* controller = nullptr;
        GroupId id = GroupId::FrontMain;
        engine::Color color1 = engine::Color::white();
        engine::Color color2 = engine::Color::white();
        engine::Color color3 = engine::Color::white();
        std::shared_ptr<engine::Texture2D> animation;
        std::vector<Part*> parts;
        /// (colour 1, 2, 3 in use): some pixel of the animation has red, green, blue above 0.01.
        void SupportColors(const std::function<void(bool, bool, bool)>& callback) const;
    };
    struct Part {
        Group* parent = nullptr;
        PartId id = PartId::FrontMain;
        int pos = 0;
        int width = 0;
    };
    struct StateAnimationReplacer {
        Part* part = nullptr;
        std::shared_ptr<engine::Texture2D> replaceTexture;
    };
    struct StateAnimation {
        std::shared_ptr<engine::Texture2D> animationTexture;
        std::vector<StateAnimationReplacer> replacers;
    };

    /// Registers the 21 parts and prepares the per-state replacers from the data asset (when there is one).
    explicit StrobeSystem(StrobesController* controller);

    /// The width of a group's band (8, 1, 1, 1, 1, 24, 1, 1, 1, 1, 4, 1, 1, 8).
    static int GetGropTextureSize(GroupId id);
    static const char* GroupName(GroupId id);

    /// The first group of that id, or nullptr.
    Group* FindGroup(GroupId id) const;
    Part* FindPart(PartId id) const;

    void RegisterAnimationPart(GroupId groupId, PartId partId, int pos, int width);

    std::vector<std::unique_ptr<Group>> groups;
    std::vector<std::unique_ptr<Part>> parts;
    std::array<StateAnimation, StrobesAnimationData::kBusStateCount> stateAnimations;
    StrobesController* controller = nullptr;
};

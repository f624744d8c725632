/*
 * Builds the fixed table of strobe lamp parts and gathers them into groups that share an animation
 * and colours. The constructor registers each part from the layout table, creating a group when
 * its first part appears, and then resolves the asset's per-state replacements to those parts.
 * Without the data asset the parts and groups still exist, but with white colours, no animation
 * and no replacers.
 */
#include "game/bus/StrobeSystem.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/render/Texture2D.hpp"

namespace {
// One row of the layout: `pos` is the first column of the band and `width` its number of columns.
struct PartLayout {
    StrobeSystem::GroupId group;
    StrobeSystem::PartId part;
    int pos;
    int width;
};
using G = StrobeSystem::GroupId;
using P = StrobeSystem::PartId;
// The bands follow each other without gap or overlap: RearMain starts at 14 and is 24 wide, so
// RearCenter1 starts at 38, and Beacons ends at 56 + 8 = 64, the texture width. Changing one width
// means moving every later band.
constexpr PartLayout kLayout[StrobeSystem::kPartCount] = {
    {G::FrontMain, P::FrontMain, 0, 8},          {G::FrontLeftRight1, P::FrontLeft1, 8, 1},
    {G::FrontLeftRight2, P::FrontLeft2, 9, 1},   {G::FrontLeftRight1, P::FrontRight1, 10, 1},
    {G::FrontLeftRight2, P::FrontRight2, 11, 1}, {G::FrontCenter1, P::FrontCenter1, 12, 1},
    {G::FrontCenter2, P::FrontCenter2, 13, 1},   {G::RearMain, P::RearMain, 14, 24},
    {G::RearCenter1, P::RearCenter1, 38, 1},     {G::RearCenter2, P::RearCenter2, 39, 1},
    {G::RearLeftRight1, P::RearLeft1, 40, 1},    {G::RearLeftRight2, P::RearLeft2, 41, 1},
    {G::RearLeftRight1, P::RearRight1, 42, 1},   {G::RearLeftRight2, P::RearRight2, 43, 1},
    {G::LeftRightTrail, P::LeftTrail, 44, 4},    {G::LeftRightCenter1, P::LeftCenter1, 48, 1},
    {G::LeftRightCenter2, P::LeftCenter2, 49, 1}, {G::LeftRightTrail, P::RightTrail, 50, 4},
    {G::LeftRightCenter1, P::RightCenter1, 54, 1}, {G::LeftRightCenter2, P::RightCenter2, 55, 1},
    {G::Beacons, P::Beacons, 56, 8},
};
// Indexed by the value of GroupId, as are the names below, so both must keep the order of the
// enum. Each width must also equal that of the group's parts in kLayout.
constexpr int kGroupWidths[StrobeSystem::kGroupCount] = {8, 1, 1, 1, 1, 24, 1, 1, 1, 1, 4, 1, 1, 8};
constexpr const char* kGroupNames[StrobeSystem::kGroupCount] = {
    "FrontMain",   "FrontLeftRight1", "FrontLeftRight2", "FrontCenter1",   "FrontCenter2",
    "RearMain",    "RearCenter1",     "RearCenter2",     "RearLeftRight1", "RearLeftRight2",
    "LeftRightTrail", "LeftRightCenter1", "LeftRightCenter2", "Beacons"};
}  // namespace

int StrobeSystem::GetGropTextureSize(GroupId id) { return kGroupWidths[static_cast<int>(id)]; }

const char* StrobeSystem::GroupName(GroupId id) { return kGroupNames[static_cast<int>(id)]; }

// Calls back before returning, exactly once, and needs a callable callback, since it is not tested
// for being empty.
void StrobeSystem::Group::SupportColors(const std::function<void(bool, bool, bool)>& callback) const {
    if (!animation) {
        callback(false, false, false);
        return;
    }
    bool red = false, green = false, blue = false;
    for (const engine::Color& p : animation->GetPixels()) {
        red = red || p.r > 0.01f;
        green = green || p.g > 0.01f;
        blue = blue || p.b > 0.01f;
    }
    callback(red, green, blue);
}

StrobeSystem::StrobeSystem(StrobesController* owner) : controller(owner) {
    // Parts come first because FindPart, used for the replacers below, searches the parts
    // registered here.
    for (const PartLayout& p : kLayout) RegisterAnimationPart(p.group, p.part, p.pos, p.width);
    const StrobesAnimationData* data = StrobesAnimationData::I();
    if (data == nullptr) return;
    for (int state = 0; state < StrobesAnimationData::kBusStateCount; ++state) {
        for (const auto& setup : data->busStateSetup) {
            // Only the first setup for a state counts; the break below ignores later duplicates. A
            // state without a setup keeps an empty replacer list.
            if (static_cast<int>(setup.state) != state) continue;
            for (const auto& replace : setup.replacePartAnimation) {
                // A part id that matches no registered part is stored with a null part, so users
                // of the replacers must test for it.
                stateAnimations[static_cast<std::size_t>(state)].replacers.push_back(
                    {FindPart(static_cast<PartId>(replace.partId)), replace.texture});
            }
            break;
        }
    }
}

StrobeSystem::Group* StrobeSystem::FindGroup(GroupId id) const {
    for (const auto& g : groups) {
        if (g->id == id) return g.get();
    }
    return nullptr;
}

StrobeSystem::Part* StrobeSystem::FindPart(PartId id) const {
    for (const auto& p : parts) {
        if (p->id == id) return p.get();
    }
    return nullptr;
}

// Parts naming the same group join it: FrontLeft1 creates FrontLeftRight1, and FrontRight1 is
// later added to it. Animation and colours are chosen only at creation, checked against the first
// part's width.
void StrobeSystem::RegisterAnimationPart(GroupId groupId, PartId partId, int pos, int width) {
    Group* group = FindGroup(groupId);
    if (group == nullptr) {
        auto created = std::make_unique<Group>();
        created->controller = controller;
        created->id = groupId;
        const StrobesAnimationData* data = StrobesAnimationData::I();
        if (data != nullptr) {
            for (const auto& d : data->defaultAnimations) {
                // The first entry for the group decides. If its texture is missing or, say, 4
                // columns wide for an 8-column band, the search still stops, and the error below
                // is logged.
                if (d.groupId != static_cast<int>(groupId)) continue;
                if (d.animationTexture && d.animationTexture->width() == width) created->animation = d.animationTexture;
                break;
            }
            // The first preset in the asset serves as the default colours for every group.
            if (!data->colorPresets.empty()) {
                created->color1 = data->colorPresets.front().color1;
                created->color2 = data->colorPresets.front().color2;
                created->color3 = data->colorPresets.front().color3;
            }
        }
        if (!created->animation) {
            engine::Log::Error(std::string("Default strobe animation for [") + GroupName(groupId) +
                               "] filled incorrect in Resources/StrobesAnimationData");
        }
        group = created.get();
        // Groups and parts are held by unique_ptr, so the raw pointers between them stay valid
        // while the vectors grow.
        groups.push_back(std::move(created));
    }
    auto part = std::make_unique<Part>();
    part->parent = group;
    part->id = partId;
    part->pos = pos;
    part->width = width;
    // The group only refers to the part; `parts` of the system owns it.
    group->parts.push_back(part.get());
    parts.push_back(std::move(part));
}

/*
 * Places a pre-rendered map tile, its sign icons and the markers of followed objects, and moves
 * them each frame. `Init` is the gate: it clears the old icons, parses the tile's atlas, places
 * the signs once and sets `isMapUpdating`, without which `Update` moves nothing. World positions
 * reach the screen through `Flat` and then `MapPosition`, which needs both `_AtlasData` and
 * `_MapImage`. The map container is then shifted and the rotation container turned, so signs and
 * markers below them are corrected afterwards in the same frame.
 */
#include "game/minimap/MinimapUI.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Shadow.hpp"

namespace {
// Drops the height, so world z becomes the map's y: (12, 3, 40) gives (12, 40).
engine::Vector2 Flat(engine::Vector3 world) { return {world.x, world.z}; }

/// An interface object under `parent` at scale 1 and local zero, anchored at the parent's bottom-left.
engine::RectTransform* MakeIcon(const std::string& name, engine::RectTransform& parent, engine::Vector2 size) {
    engine::GameObject* icon = engine::GameObject::Create(name, &parent.transform());
    auto* rect = icon->AddComponent<engine::RectTransform>();
    icon->transform().SetLocalScale(engine::Vector3::one());
    icon->transform().SetLocalPosition(engine::Vector3::zero());
    // With both anchors on one point, the size delta is the icon's whole size and anchored
    // positions count from the same corner as `MapPosition` results.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetSizeDelta(size);
    return rect;
}
}  // namespace

void MinimapUI::Start() {
    engine::Transform* parent = transform().parent();
    minimapParent = parent;
    if (parent != nullptr) minimapStartPos = parent->position();
}

// Moves the map first and handles a load request last, so a tile loaded here is first followed on
// the next frame. The model check matters because `isMapUpdating` is a public field.
void MinimapUI::Update() {
    if (isMapUpdating && _MinimapModel) {
        UpdateMapPosition();
        UpdateSigns();
        UpdateEntities();
    }
    if (DoLoadMap) {
        // Cleared before loading, so one request gives one attempt even when `Init` returns early.
        DoLoadMap = false;
        Init(ManualMinimap, mapID, ManualSetChar.get());
    }
}

void MinimapUI::Init(const std::shared_ptr<MinimapData>& minimapData, const std::string& minimapId,
                     engine::Transform* characterTransform) {
    // Switched off first and on again only at the very end, so each early return leaves the
    // minimap idle. Null data returns before the reset and therefore keeps the existing icons.
    isMapUpdating = false;
    if (minimapData == nullptr) {
        engine::Log::Error("MinimapData is null!");
        return;
    }
    // This also drops the markers of other followed objects; they have to be added again through
    // `AddOtherPlayer` after a map change.
    ResetCurrentMap();
    const MinimapModel* model = minimapData->getMinimap(minimapId);
    _Character = characterTransform;
    if (model == nullptr) return;
    // A tile whose atlas cannot be read would place everything at infinity: it is not shown at all.
    std::string why;
    std::optional<MapCapturer::MinimapAtlas> atlas = MapCapturer::ParseAtlas(model->CornerData, why);
    if (!atlas) {
        engine::Log::Warning("Minimap tile \"" + model->ID + "\": " + why + "; no minimap");
        _MinimapModel.reset();
        _AtlasData.reset();
        if (_MapImage) _MapImage->sprite.clear();
        return;
    }
    _MinimapModel = *model;
    if (_MapImage) _MapImage->sprite = model->MapImage;
    // The atlas must be stored before the signs are placed: `MapPosition` reads its corners from
    // here and returns zero without them, which would pile the icons up in the corner.
    _AtlasData = std::move(atlas);
    for (const MapCapturer::SignInstanceModel& sign : _AtlasData->Signs) PlaceSign(*minimapData, sign);
    isMapUpdating = true;
}

// A sign gets its position once, since neither the sign nor the tile's corners change while the
// tile is loaded. An unknown tag is logged, but its icon is still created, without a sprite, and
// listed so that `ResetCurrentMap` can destroy it.
void MinimapUI::PlaceSign(const MinimapData& data, const MapCapturer::SignInstanceModel& sign) {
    if (!_SignsContainer) return;
    engine::RectTransform* rect = MakeIcon(sign.Tag, *_SignsContainer, {kSignSize, kSignSize});
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    if (const SignModel* model = data.getSignModel(sign.Tag)) {
        image->sprite = model->SpriteImage;
    } else {
        engine::Log::Error("Tidak ada signmodel dengan tag:" + sign.Tag);
    }
    rect->SetAnchoredPosition(MapPosition(sign.Position));
    instantiatedSignsList.emplace_back(rect);
}

// Scales linearly between the tile's corners. On a picture 1000 wide whose corners span x from 200
// to 700, world x 450 gives 1000 * 250 / 500 = 500. Nothing is clamped, so a point outside the
// tile gets a coordinate below zero or beyond the picture's size. The corners must differ on both
// axes, as their differences are the divisors.
engine::Vector2 MinimapUI::MapPosition(engine::Vector2 world) const {
    if (!_AtlasData || !_MapImage) return {};
    const auto* image = _MapImage->GetComponent<engine::RectTransform>();
    const engine::Vector2 size = image != nullptr ? engine::Vector2{image->rect().width, image->rect().height}
                                                  : engine::Vector2{};
    const MapCapturer::CornerData& c = _AtlasData->Corner;
    return {size.x * (world.x - c.BottomLeft.x) / (c.BottomRight.x - c.BottomLeft.x),
            size.y * (world.y - c.BottomLeft.y) / (c.TopRight.y - c.BottomRight.y)};
}

void MinimapUI::UpdateMapPosition() {
    if (!_Character || !_AtlasData || !_CharacterMarker) return;
    const engine::Vector2 marker = MapPosition(Flat(_Character->position()));
    _CharacterMarker->SetAnchoredPosition(marker);
    const float yaw = _Character->eulerAngles().y;
    // The marker turns by -yaw inside a container turned by +yaw. The two cancel, so the marker
    // keeps pointing up while the map turns beneath it.
    _CharacterMarker->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -yaw));
    if (_MinimapRotationContainer) {
        _MinimapRotationContainer->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, yaw));
    }
    if (_MapImageContainer && _MinimapContainer) {
        const engine::Rect window = _MinimapContainer->rect();
        // Shifts the tile so that the marker's point lands in the middle of the window: with the
        // marker at x 300 and a window 200 wide, the offset is -300 + 100 = -200.
        _MapImageContainer->SetAnchoredPosition({-marker.x + window.width * 0.5f, -marker.y + window.height * 0.5f});
    }
}

// Aiming each icon at a point with its own x and y leaves only the z axis as its facing, which
// cancels the turn inherited from the rotation container. It has to follow `UpdateMapPosition`,
// which sets that turn.
void MinimapUI::UpdateSigns() {
    for (const engine::Ref<engine::RectTransform>& sign : instantiatedSignsList) {
        if (!sign) continue;
        const engine::Vector3 at = sign->transform().position();
        sign->transform().LookAt(engine::Vector3{at.x, at.y, -1000.0f});
    }
}

void MinimapUI::UpdateEntities() {
    // Runs backwards because erasing shifts the later entries down, and those have been handled
    // already. Removing index 1 of 3 moves entry 2 into its place, and the loop goes on with 0.
    for (std::size_t i = additionalEntities.size(); i-- > 0;) {
        Entity& entity = additionalEntities[i];
        if (!entity.transform) {
            if (entity.rectTransform) engine::Destroy(&entity.rectTransform->gameObject());
            // Ids of gone objects may be handed out again: forget this one so a newcomer gets a marker.
            additionalEntitiesHash.erase(entity.instanceId);
            additionalEntities.erase(additionalEntities.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The tracked object still exists but its marker is gone: the entry stays, so the object
        // counts as followed and gets no second marker.
        if (!entity.rectTransform) continue;
        engine::Transform& target = *entity.transform;
        // An inactive object keeps its entry and only has its marker hidden, so the marker returns
        // with the same colour.
        entity.rectTransform->gameObject().SetActive(target.gameObject().activeInHierarchy());
        entity.rectTransform->SetAnchoredPosition(MapPosition(Flat(target.position())));
        entity.rectTransform->transform().SetLocalRotation(
            engine::Quaternion::Euler(0.0f, 0.0f, -target.eulerAngles().y));
    }
}

// The marker is created at local zero and gets its real place in the next `UpdateEntities`. It
// shares `_SignsContainer` with the signs, which puts it in the tile's pixel frame and under
// `SetOpacity`.
void MinimapUI::AddOtherPlayer(engine::Transform* targetTransform) {
    if (targetTransform == nullptr || additionalEntitiesHash.contains(targetTransform->GetInstanceID())) return;
    if (!_SignsContainer) return;
    const engine::Vector2 size = _CharacterMarker ? _CharacterMarker->sizeDelta() : engine::Vector2{kSignSize, kSignSize};
    engine::RectTransform* marker = MakeIcon(targetTransform->gameObject().name(), *_SignsContainer, size);
    auto* image = marker->gameObject().AddComponent<engine::Image>();
    image->sprite = otherPlayerSprite;
    const float r = engine::Random::Range(0.0f, 1.0f), g = engine::Random::Range(0.0f, 1.0f);
    image->SetColor({r, g, engine::Random::Range(0.0f, 1.0f), 1.0f});
    marker->gameObject().AddComponent<engine::Outline>();
    marker->gameObject().AddComponent<engine::Shadow>()->effectDistance = {2.0f, -2.0f};
    // The vector and the id set must change together: the set blocks duplicates, while the vector
    // drives the updates.
    additionalEntities.push_back({targetTransform, marker, {}, targetTransform->GetInstanceID()});
    additionalEntitiesHash.insert(targetTransform->GetInstanceID());
}

void MinimapUI::ResetCurrentMap() {
    for (const engine::Ref<engine::RectTransform>& sign : instantiatedSignsList) {
        if (sign) engine::Destroy(&sign->gameObject());
    }
    for (const Entity& entity : additionalEntities) {
        if (entity.rectTransform) engine::Destroy(&entity.rectTransform->gameObject());
    }
    instantiatedSignsList.clear();
    additionalEntities.clear();
    // Ids left here would make `AddOtherPlayer` refuse objects whose markers have just been
    // destroyed.
    additionalEntitiesHash.clear();
}

void MinimapUI::SetOpacity(float value) {
    if (_PanelImage) _PanelImage->SetAlpha(value);
    if (_CharacterMarker) {
        if (auto* marker = _CharacterMarker->GetComponent<engine::Image>()) marker->SetAlpha(value);
    }
    if (_ButtonShowImage) _ButtonShowImage->SetAlpha(value);
    if (!_SignsContainer) return;
    // Walks the container's children rather than the two lists, so signs and other objects'
    // markers are both covered. Icons created later keep their own alpha until the next call.
    for (int i = 0; i < _SignsContainer->transform().childCount(); ++i) {
        if (auto* image = _SignsContainer->transform().GetChild(i)->gameObject().GetComponent<engine::Image>()) {
            image->SetAlpha(value);
        }
    }
}

void MinimapUI::EnableSelf(bool on) {
    if (minimapParent) minimapParent->gameObject().SetActive(on);
    // The show button follows `on` only while the minimap is hidden; otherwise its state is left
    // alone.
    if (isHidden && _ButtonShowImage) _ButtonShowImage->gameObject().SetActive(on);
}

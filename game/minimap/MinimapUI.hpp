// The sprite minimap: a pre-rendered map tile under a marker for the tracked object, with sign icons.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Vector.hpp"
#include "game/minimap/MapCapturer.hpp"
#include "game/minimap/MinimapData.hpp"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

/// Idle until `Init` finds its tile and reads the tile's atlas; from then on, every frame, the tile is
/// moved and turned so that the tracked object sits at the minimap's centre under its marker, the sign
/// icons stay upright and the other followed objects' markers follow them. A scene starts it by setting
/// `mapID`, `ManualMinimap`, `ManualSetChar` and then `DoLoadMap`.
///
/// Layout the scene gives it: `_MinimapContainer` (the visible window) holds `_MinimapRotationContainer`,
/// which holds `_MapImageContainer`, which holds `_MapImage` (the tile at its picture's size, anchored at
/// its bottom-left), `_SignsContainer` and `_CharacterMarker`; map positions are in the tile's pixels
/// from its bottom-left corner.
class MinimapUI : public engine::Behaviour {
public:
    struct Entity {
        engine::Ref<engine::Transform> transform;
        engine::Ref<engine::RectTransform> rectTransform;
        std::string sprite;
        /// The tracked object's id, kept to forget it in `additionalEntitiesHash` once it is gone.
        int instanceId = 0;
    };

    /// The size of a sign icon, in the tile's pixels.
    static constexpr float kSignSize = 30.0f;

    engine::Ref<engine::Transform> _Character;
    engine::Ref<engine::Image> _MapImage;
    engine::Ref<engine::RectTransform> _MapImageContainer;
    engine::Ref<engine::RectTransform> _MinimapContainer;
    engine::Ref<engine::RectTransform> _SignsContainer;
    engine::Ref<engine::RectTransform> _MinimapRotationContainer;
    engine::Ref<engine::RectTransform> _CharacterMarker;
    engine::Ref<engine::Image> _PanelImage;
    engine::Ref<engine::Image> _ButtonShowImage;
    engine::Ref<engine::Image> _MarkerImage;
    std::optional<MinimapModel> _MinimapModel;
    std::optional<MapCapturer::MinimapAtlas> _AtlasData;
    std::vector<engine::Ref<engine::RectTransform>> instantiatedSignsList;
    std::vector<Entity> additionalEntities;
    /// Instance ids of the objects that have a marker.
    std::set<int> additionalEntitiesHash;
    std::string mapID;
    bool DoLoadMap = false;
    std::shared_ptr<MinimapData> ManualMinimap;
    engine::Ref<engine::Transform> ManualSetChar;
    bool isMapUpdating = false;
    engine::Vector3 minimapStartPos;
    engine::Ref<engine::Transform> minimapParent;
    bool isHidden = false;
    std::string otherPlayerSprite;

    void Start() override;
    void Update() override;

    /// Shows the tile `minimapId` of `minimapData` under a marker for `characterTransform`. A missing
    /// tile leaves the minimap idle; an atlas that cannot be read does too, after a warning.
    void Init(const std::shared_ptr<MinimapData>& minimapData, const std::string& minimapId,
              engine::Transform* characterTransform);
    /// Removes every sign icon and every other object's marker.
    void ResetCurrentMap();
    void SetOpacity(float value);
    void EnableSelf(bool on);
    /// Follows another object with a marker of a random colour; an object followed already is ignored.
    void AddOtherPlayer(engine::Transform* targetTransform);

    /// Where a world (x, z) lies on the loaded tile, in its pixels from the bottom-left corner.
    engine::Vector2 MapPosition(engine::Vector2 world) const;
    bool IsShowingMap() const { return isMapUpdating && _MinimapModel.has_value(); }

private:
    void UpdateMapPosition();
    void UpdateSigns();
    void UpdateEntities();
    void PlaceSign(const MinimapData& data, const MapCapturer::SignInstanceModel& sign);
};

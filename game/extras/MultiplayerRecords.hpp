// Data and configuration records of the online mode; nothing in the game fills or reads them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "game/core/JsonDatabase.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

/// Where another player is on the route.
struct PlayerPosModel {
    std::string UserId;
    JsonDatabase::GameplayRoute gameplayRoute;
    JsonDatabase::GameplayState gameplayState;
    int trackIndex = 0;
    engine::Vector3 position;
    /// Euler angles.
    engine::Vector3 rotation;
    std::string BusId;
};

/// One leaderboard row; `Position` counts from 1.
struct LeaderboardItemData {
    int Position = 0;
    std::string Name;
    int Value = 0;

    LeaderboardItemData() = default;
    LeaderboardItemData(int index, std::string name, int value)
        : Position(index + 1), Name(std::move(name)), Value(value) {}
};

/// The widgets of one leaderboard row.
struct LeaderboardItemContent {
    engine::Ref<engine::GameObject> Parent;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Value;

    LeaderboardItemContent() = default;
    LeaderboardItemContent(engine::Ref<engine::GameObject> parent, engine::Ref<engine::Text> name,
                           engine::Ref<engine::Text> value)
        : Parent(std::move(parent)), Name(std::move(name)), Value(std::move(value)) {}
};

struct APIURLConfig {
    std::string liveryReportURL, liveryUploadURL, liveryTouchURL, liveryGetURL, liveryDeleteURL;
};

struct ExpansionConfig {
    bool autoDownload = false;
};

struct LiveryConfig {
    std::vector<int> targetHeights;
    int maxSentData = 0;
    float sendLiveryDelay = 0.0f;
    int maxSimultaneousDownload = 0;
};

struct MultiplayerConvoyConfig {
    int maxDuration = 0;
};

struct MultiplayerLodgerConfig {
    int maxDuration = 0;
};

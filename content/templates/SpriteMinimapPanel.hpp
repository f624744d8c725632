// The driving interface's sprite minimap: the current track's pre-rendered tile under the bus's marker.
#pragma once

namespace engine {
class GameObject;
}

class MinimapUI;

/// Builds "SpriteMinimap" (the panel the minimap shows and hides) with the minimap's window, its
/// turning container, the tile, the sign icons' container and the bus marker. The minimap stays idle
/// until a track scene hands it its tile (see TrackMinimapTile).
class SpriteMinimapPanel {
public:
    /// The tiles' pictures are this many pixels square (scripts/capture-minimaps writes them so); the
    /// tile is shown at its picture's size.
    static constexpr float kTileSize = 512.0f;
    /// The visible window onto the tile.
    static constexpr float kWindowSize = 160.0f;
    static constexpr const char* kPanelName = "SpriteMinimap";

    static MinimapUI& Build(engine::GameObject& root);
};

// The run's cache of livery textures held by the game controller; empty until the livery loader exists.
#pragma once

/// Created by the game controller on first use and kept for the run.
class PlayerTextureCache {
public:
    PlayerTextureCache() = default;
};

// A minimap atlas read from any text: it is refused, or it is a tile with a width and a height whose
// corners and signs lie inside the world; the sprite minimap shown on it places every sign at a finite
// pixel and follows the bus without harm, and one refused leaves the minimap idle with no icons.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "FuzzCheck.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/minimap/MapCapturer.hpp"
#include "game/minimap/MinimapUI.hpp"

namespace {

using busgame::fuzz::Check;
using busgame::fuzz::Printable;

// Both limits are inclusive and apply to each axis on its own, so the world is a square around the
// origin.
bool Inside(engine::Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= MapCapturer::kLargestCoordinate &&
           std::fabs(p.y) <= MapCapturer::kLargestCoordinate;
}

engine::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 size) {
    auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    return rect;
}

// Wires up by hand the fields the minimap works with. The parts nest as Minimap, Rotation,
// Container, with the map, signs and marker side by side in the last, so each parent has to be
// made before its children.
MinimapUI* MakeMinimap() {
    engine::RectTransform* self = Rect("Minimap", nullptr, {160, 160});
    auto* ui = self->gameObject().AddComponent<MinimapUI>();
    ui->_MinimapContainer = self;
    ui->_MinimapRotationContainer = Rect("Rotation", &self->transform(), {160, 160});
    ui->_MapImageContainer = Rect("Container", &ui->_MinimapRotationContainer->transform(), {512, 512});
    ui->_MapImage = Rect("Map", &ui->_MapImageContainer->transform(), {512, 512})->gameObject().AddComponent<engine::Image>();
    ui->_SignsContainer = Rect("Signs", &ui->_MapImageContainer->transform(), {512, 512});
    ui->_CharacterMarker = Rect("Marker", &ui->_MapImageContainer->transform(), {24, 24});
    return ui;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The process id keeps fuzzers running side by side in separate folders.
    static const std::filesystem::path storage =
        std::filesystem::temp_directory_path() / ("busgame-fuzz-atlas-" + std::to_string(::getpid()));
    // The comma expression silences the log as a side effect of initialising a static, so it
    // happens once, on the first input.
    static bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    // Built with an explicit length, so zero bytes inside the input are kept.
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string why;
    const auto atlas = MapCapturer::ParseAtlas(text, why);
    if (atlas) {
        const MapCapturer::CornerData& c = atlas->Corner;
        Check(Inside(c.TopLeft) && Inside(c.BottomLeft) && Inside(c.TopRight) && Inside(c.BottomRight),
              "an atlas read has its corners inside the world", Printable(text));
        // The width is taken along the bottom edge and the height along the right one. The
        // absolute value accepts mirrored corners: x from 100 to -100 is a width of 200.
        Check(std::fabs(c.BottomRight.x - c.BottomLeft.x) >= MapCapturer::kSmallestSide &&
                  std::fabs(c.TopRight.y - c.BottomRight.y) >= MapCapturer::kSmallestSide,
              "an atlas read has a width and a height", Printable(text));
        for (const auto& sign : atlas->Signs) Check(Inside(sign.Position), "a sign read is inside the world");
    } else {
        Check(!why.empty(), "a refused atlas says why", Printable(text));
    }

    engine::Engine::Options options;
    options.storageFolder = storage;
    options.inMemoryStore = true;
    // A new engine for each input, destroyed on both ways out of the function.
    engine::Engine engine(options);
    MinimapUI* ui = MakeMinimap();
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    auto minimapData = std::make_shared<MinimapData>();
    // The first name has to match the one given to Init below, and the text is the same one parsed
    // above, so the two outcomes can be compared.
    minimapData->minimaps = {{"Tile", "Minimap/Tile", text}};
    engine.Frame(1.0f / 60.0f);
    ui->Init(minimapData, "Tile", &bus->transform());
    // Fails in both directions: a refused atlas that is shown, and a good one that is not.
    Check(ui->IsShowingMap() == atlas.has_value(), "the minimap shows exactly the atlases that read", Printable(text));
    // Everything after this block dereferences the atlas, so a refused one must leave here.
    if (!atlas) {
        Check(ui->instantiatedSignsList.empty(), "a refused atlas leaves no icons");
        return 0;
    }
    // Signs at the same position still need an icon each.
    Check(ui->instantiatedSignsList.size() == atlas->Signs.size(), "one icon per sign of the atlas");
    for (const auto& icon : ui->instantiatedSignsList) {
        const engine::Vector2 at = icon->anchoredPosition();
        Check(std::isfinite(at.x) && std::isfinite(at.y), "every icon is at a finite pixel", Printable(text));
    }
    // The atlas is flat, so its y becomes the world's z: a corner at (120, 45) puts the bus at
    // (120, 0, 45), on the very edge of the tile.
    bus->transform().SetPosition({atlas->Corner.TopRight.x, 0.0f, atlas->Corner.TopRight.y});
    // The marker is read only after this frame, which lets the minimap see the bus's new position.
    engine.Frame(1.0f / 60.0f);
    const engine::Vector2 marker = ui->_CharacterMarker->anchoredPosition();
    Check(std::isfinite(marker.x) && std::isfinite(marker.y), "the bus's marker is at a finite pixel", Printable(text));
    return 0;
}

// The sprite minimap's data asset: the pre-rendered map tiles and the icons of the sign kinds on them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// One kind of sign shown on a tile: scene objects carrying `Tag` are drawn with the icon `SpriteImage`.
struct SignModel {
    std::string SpriteImage;
    std::string Tag;

    template <class V>
    void Reflect(V& v) {
        v("SpriteImage", SpriteImage);
        v("Tag", Tag);
    }
};

/// One tile: its id, the sprite of its picture (the picture's resource path) and its atlas text.
struct MinimapModel {
    std::string ID;
    std::string MapImage;
    /// The tile's atlas JSON (see MapCapturer::MinimapAtlas), read from the text asset the data file names.
    std::string CornerData;

    template <class V>
    void Reflect(V& v) {
        v("ID", ID);
        v("MapImage", MapImage);
        v("CornerData", CornerData);
    }
};

class MinimapData {
public:
    /// The resource the capture tool and the drive read the data from.
    static constexpr const char* kResourcePath = "Minimap/MinimapData";

    std::vector<SignModel> signs;
    std::vector<MinimapModel> minimaps;

    /// Orders models by `ID` with the locale's string comparison.
    struct MinimapComparer {
        bool operator()(const MinimapModel& a, const MinimapModel& b) const;
        /// Below zero, zero or above zero as a sorts before, with or after b.
        static int Compare(const std::string& a, const std::string& b);
    };

    /// The model whose `ID` is `id`, or nullptr (also for an empty id, which leaves the list unsorted).
    /// Sorts `minimaps` by id in place and bisects it; the pointer lives until the list changes.
    const MinimapModel* getMinimap(const std::string& id);
    /// The first sign model with that tag, or nullptr.
    const SignModel* getSignModel(const std::string& tag) const;

    /// Reads the data file at a resource path. In the file each tile names its picture and its atlas
    /// by resource path ("MapImage", "CornerData"); the atlas text is read in here. A tile whose picture
    /// or atlas is missing, or whose path leaves the resources, is left out with a warning; a missing or
    /// damaged file gives nullptr with a warning.
    static std::shared_ptr<MinimapData> Load(std::string_view path = kResourcePath);
    /// The sign kinds of the data file alone (the tiles are not looked at); empty, after the same warning
    /// as Load's, when the file is missing or damaged.
    static std::vector<SignModel> LoadSigns(std::string_view path = kResourcePath);
};

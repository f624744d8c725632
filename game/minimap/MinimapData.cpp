/*
 * Loads the sprite minimap's signs and tiles from a JSON resource and looks them up by tag and by
 * id. Load and LoadSigns both go through ReadStored; Load then passes each tile to ResolveTile and
 * swaps its atlas path for the atlas text, dropping tiles that fail. Sorting and searching the
 * tiles rest on one comparison, Compare, and must go on sharing it.
 */
#include "game/minimap/MinimapData.hpp"

#include <algorithm>
#include <locale>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/serialization/Json.hpp"

namespace {
/// What the data file holds: the tiles name their atlas by path, not by text.
struct StoredMinimapData {
    std::vector<SignModel> signs;
    std::vector<MinimapModel> minimaps;

    template <class V>
    void Reflect(V& v) {
        v("signs", signs);
        v("minimaps", minimaps);
    }
};

/// The atlas text of a stored tile, or an empty text after a warning saying why not.
std::string ResolveTile(MinimapModel& tile) {
    const std::string where = "Minimap tile \"" + tile.ID + "\": ";
    // getMinimap turns an empty id away, so it could not find such a tile.
    if (tile.ID.empty()) {
        engine::Log::Warning(where + "has no id; left out");
        return {};
    }
    for (const std::string* path : {&tile.MapImage, &tile.CornerData}) {
        if (path->empty() || !engine::Resources::IsSafePath(*path)) {
            engine::Log::Warning(where + "the path \"" + *path + "\" is not a resource path; left out");
            return {};
        }
    }
    // The picture is only checked to exist; MapImage remains a path.
    if (!engine::Resources::FindFile(tile.MapImage, {".png"})) {
        engine::Log::Warning(where + "no picture at \"" + tile.MapImage + "\"; left out");
        return {};
    }
    std::optional<std::string> atlas = engine::Resources::LoadText(tile.CornerData);
    // An empty atlas counts as missing, because Load reads an empty result as a rejected tile.
    if (!atlas || atlas->empty()) {
        engine::Log::Warning(where + "no atlas at \"" + tile.CornerData + "\"; left out");
        return {};
    }
    return std::move(*atlas);
}
}  // namespace

int MinimapData::MinimapComparer::Compare(const std::string& a, const std::string& b) {
    // The user's locale when the system has it; the classic one otherwise (a bare container).
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    const auto& collate = std::use_facet<std::collate<char>>(locale);
    return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

bool MinimapData::MinimapComparer::operator()(const MinimapModel& a, const MinimapModel& b) const {
    // Equal ids give false, as std::sort demands of its ordering.
    return Compare(a.ID, b.ID) < 0;
}

const MinimapModel* MinimapData::getMinimap(const std::string& id) {
    if (id.empty()) return nullptr;
    // The list is public and may have changed since the last call, so it is sorted each time.
    // Models can move in it, so a pointer from an earlier call should not be kept across this one.
    std::sort(minimaps.begin(), minimaps.end(), MinimapComparer{});
    std::size_t lo = 0, hi = minimaps.size();
    while (lo < hi) {
        // The id lies in [lo, hi) if present. For d among a, b, c, d: index 2 sorts before it, lo
        // becomes 3, and index 3 is the match.
        const std::size_t mid = lo + (hi - lo) / 2;
        const int order = MinimapComparer::Compare(minimaps[mid].ID, id);
        if (order == 0) return &minimaps[mid];
        if (order < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return nullptr;
}

const SignModel* MinimapData::getSignModel(const std::string& tag) const {
    for (const SignModel& sign : signs) {
        if (sign.Tag == tag) return &sign;
    }
    return nullptr;
}

namespace {
std::optional<StoredMinimapData> ReadStored(std::string_view path) {
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    StoredMinimapData stored;
    // Text that fails to parse is treated like no text, and whatever was filled in by then is
    // dropped.
    if (!text || !engine::JsonUtility::FromJsonOverwrite(*text, stored)) {
        engine::Log::Warning("Minimap data \"" + std::string(path) + "\" is missing or damaged; no sprite minimap");
        return std::nullopt;
    }
    return stored;
}
}  // namespace

std::vector<SignModel> MinimapData::LoadSigns(std::string_view path) {
    std::optional<StoredMinimapData> stored = ReadStored(path);
    return stored ? std::move(stored->signs) : std::vector<SignModel>{};
}

std::shared_ptr<MinimapData> MinimapData::Load(std::string_view path) {
    std::optional<StoredMinimapData> read = ReadStored(path);
    if (!read) return nullptr;
    StoredMinimapData& stored = *read;
    auto data = std::make_shared<MinimapData>();
    data->signs = std::move(stored.signs);
    for (MinimapModel& tile : stored.minimaps) {
        std::string atlas = ResolveTile(tile);
        if (atlas.empty()) continue;
        // Replaced only now, since ResolveTile reads the path from this field.
        tile.CornerData = std::move(atlas);
        data->minimaps.push_back(std::move(tile));
    }
    return data;
}

/*
 * Maps picked files to the names their copies are stored under, and checks stored names against
 * the same scheme. Picked paths go through Listed, which looks the lower-cased extension up in an
 * allow-list; the name builders then join it to a bus id or slot. The IsStored checks accept only
 * what those builders can produce, so a change to the scheme has to be made on both sides.
 */
#include "game/garage/CustomFileNames.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/core/Application.hpp"
#include "game/core/GameController.hpp"

namespace {

// Only the part from the last dot of the file name counts: "/a/Photo.PNG" gives ".png", while a
// file named just ".png" gives an empty string. The lambda takes unsigned char because tolower is
// undefined for negative char values.
std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension;
}

template <std::size_t N>
std::optional<std::string> Listed(const std::string& path, const std::array<std::string_view, N>& list) {
    const std::string extension = LowerExtension(path);
    if (std::find(list.begin(), list.end(), extension) == list.end()) return std::nullopt;
    return extension;
}

constexpr std::array<std::string_view, 3> kLivery{".png", ".jpg", ".jpeg"};
// The container formats libsndfile reads.
constexpr std::array<std::string_view, 11> kHorn{".wav", ".flac", ".ogg", ".oga", ".aif", ".aiff",
                                                 ".au",  ".snd",  ".caf", ".w64", ".mp3"};

}  // namespace

std::optional<std::string> CustomFileNames::LiveryExtension(const std::string& pickedPath) {
    return Listed(pickedPath, kLivery);
}

std::optional<std::string> CustomFileNames::HornExtension(const std::string& pickedPath) {
    return Listed(pickedPath, kHorn);
}

std::optional<std::string> CustomFileNames::LiveryFileName(const std::string& busId, const std::string& pickedPath) {
    const auto extension = LiveryExtension(pickedPath);
    if (!extension || !IsCatalogueBus(busId)) return std::nullopt;
    // Both JPEG spellings end up as ".jpg": bus "b1" with "x.JPEG" gives "b1.jpg". A bus therefore
    // has two possible livery names, the two that IsStoredLiveryName compares with.
    return busId + (*extension == ".png" ? ".png" : ".jpg");
}

std::optional<std::string> CustomFileNames::HornFileName(int slot, const std::string& pickedPath) {
    const auto extension = HornExtension(pickedPath);
    if (!extension || slot < 0) return std::nullopt;
    // The slot follows a fixed "00" and is not padded to a width: slot 2 gives "Horn-002.wav",
    // slot 12 gives "Horn-0012.wav".
    return "Horn-00" + std::to_string(slot) + *extension;
}

bool CustomFileNames::IsStoredLiveryName(const std::string& busId, const std::string& liveryName) {
    return IsCatalogueBus(busId) && (liveryName == busId + ".png" || liveryName == busId + ".jpg");
}

bool CustomFileNames::IsStoredHornName(int slot, const std::string& fileName) {
    const std::string stem = "Horn-00" + std::to_string(slot);
    if (slot < 0 || fileName.size() <= stem.size() || fileName.compare(0, stem.size(), stem) != 0) return false;
    // All that follows the stem must be a listed extension, which keeps slots apart: for slot 1,
    // "Horn-0012.wav" leaves "2.wav" and is refused. Upper-case extensions fail too, as
    // HornFileName writes them in lower case.
    const std::string extension = fileName.substr(stem.size());
    return std::find(kHorn.begin(), kHorn.end(), extension) != kHorn.end();
}

std::filesystem::path CustomFileNames::LiveryFolder() { return engine::Application::persistentDataPath() / "livery"; }

std::string CustomFileNames::LiveryCacheKey(const std::string& liveryName) {
    return (LiveryFolder() / liveryName).string();
}

std::filesystem::path CustomFileNames::HornFolder(const std::string& busId) {
    return engine::Application::persistentDataPath() / "horn" / busId;
}

bool CustomFileNames::IsCatalogueBus(const std::string& busId) {
    if (busId.empty()) return false;
    const auto all = GameController::GetAllBuses();
    return std::find(all.begin(), all.end(), busId) != all.end();
}

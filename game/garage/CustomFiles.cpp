/*
 * Checks picked and stored livery and horn files and loads them as textures and clips. A name read
 * from a record goes through LiveryCopy or HornCopy, which return a path only if the bus is in the
 * catalogue and the name has exactly the expected form. LoadLivery and LoadHorn test the extension
 * first, then the file type and size, and decode last, so a refused file costs little. Failures
 * come back as none or null; the loaders and ReadFile also put a reason in why, which may be null.
 */
#include "game/garage/CustomFiles.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/render/ImageCodec.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/core/Database.hpp"

namespace {

// The extension is lower-cased before the comparison, so the entries of the lists have to be in
// lower case with their dot. The caller gets the lower-cased form, not the spelling in the path,
// and HornCopy relies on that.
std::optional<std::string> AllowedExtension(const std::string& pickedPath, std::initializer_list<const char*> allowed) {
    std::string extension = std::filesystem::path(pickedPath).filename().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* entry : allowed) {
        if (extension == entry) return extension;
    }
    return std::nullopt;
}

const std::initializer_list<const char*> kLivery = {".png", ".jpg", ".jpeg"};
const std::initializer_list<const char*> kHorn = {".wav", ".flac", ".ogg", ".oga", ".mp3", ".aif", ".aiff"};

}  // namespace

std::optional<std::string> CustomFiles::LiveryExtension(const std::string& pickedPath) {
    return AllowedExtension(pickedPath, kLivery);
}

std::optional<std::string> CustomFiles::HornExtension(const std::string& pickedPath) {
    return AllowedExtension(pickedPath, kHorn);
}

bool CustomFiles::IsCatalogueBus(const std::string& busId) {
    // A catalogue id names a file below the storage folder: it must not be able to leave it.
    if (busId.empty() || busId == "." || busId == ".." || busId.find_first_of("/\\:") != std::string::npos) {
        return false;
    }
    // The match is exact, including letter case. The path characters were refused above, so even a
    // catalogue entry that contains a slash is not accepted as a folder or file name.
    for (const Bus& bus : Database::GetAllBus()) {
        if (bus.id == busId) return true;
    }
    return false;
}

std::filesystem::path CustomFiles::LiveryFolder() { return engine::Application::persistentDataPath() / "livery"; }

std::optional<std::filesystem::path> CustomFiles::HornFolder(const std::string& busId) {
    if (!IsCatalogueBus(busId)) return std::nullopt;
    return engine::Application::persistentDataPath() / "horn" / busId;
}

std::optional<std::filesystem::path> CustomFiles::LiveryCopy(const std::string& busId, const std::string& liveryName) {
    // The name is compared with the two full names allowed for this bus, so nothing else, such as
    // "b1.jpeg" or a name with a folder in it, can reach the join below.
    if (!IsCatalogueBus(busId) || (liveryName != busId + ".png" && liveryName != busId + ".jpg")) return std::nullopt;
    return LiveryFolder() / liveryName;
}

std::optional<std::filesystem::path> CustomFiles::HornCopy(const std::string& busId, int slot,
                                                           const std::string& fileName) {
    const auto folder = HornFolder(busId);
    const std::string stem = "Horn-00" + std::to_string(slot);
    // Calling rfind with position 0 tests only whether the name starts with the stem. This is not
    // enough alone: for slot 1, "Horn-0012.wav" also starts with "Horn-001".
    if (!folder || slot < 0 || fileName.rfind(stem, 0) != 0) return std::nullopt;
    const auto extension = HornExtension(fileName);
    // Rebuilding the whole name closes that gap: stem plus ".wav" is "Horn-001.wav", which differs
    // from "Horn-0012.wav". A name ending in ".WAV" is refused as well, because the extension
    // returned is in lower case.
    if (!extension || fileName != stem + *extension) return std::nullopt;
    return *folder / fileName;
}

std::optional<std::vector<std::uint8_t>> CustomFiles::ReadFile(const std::string& path, std::string* why) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        if (why) *why = "not a file";
        return std::nullopt;
    }
    // The size is checked before the buffer is allocated, so a huge file never claims memory. When
    // the size cannot be read, file_size sets error and returns the largest value, which is why
    // the reason is chosen by error and not by size.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes) {
        if (why) *why = error ? "unreadable" : "file too large";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that could not be opened, or that has shrunk since its size was taken, fails here
    // because fewer bytes arrive than were asked for. An empty file passes and gives an empty
    // vector, so rejecting it is left to the decoder.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        if (why) *why = "unreadable";
        return std::nullopt;
    }
    return bytes;
}

std::shared_ptr<engine::Texture2D> CustomFiles::LoadLivery(const std::string& path, std::string* why) {
    if (!LiveryExtension(path)) {
        if (why) *why = "not a PNG or JPEG file name";
        return nullptr;
    }
    // ReadFile has already filled in why when it returns none, so the caller gets its reason
    // unchanged.
    auto bytes = ReadFile(path, why);
    if (!bytes) return nullptr;
    // Checked whole before a texture is made, so that a damaged or oversized image changes nothing.
    if (!engine::DecodeImage(*bytes, kMaxLiverySide, why)) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    texture->name = path;
    if (!texture->LoadImage(*bytes)) {
        if (why) *why = "damaged image data";
        return nullptr;
    }
    return texture;
}

std::shared_ptr<engine::AudioClip> CustomFiles::LoadHorn(const std::string& path, std::string* why) {
    if (!HornExtension(path)) {
        if (why) *why = "not a sound file name";
        return nullptr;
    }
    std::error_code error;
    // The order matters: error is tested last so that it reflects the file_size call just before
    // it. The file is not read into memory here; the decoder is given the path.
    if (path.empty() || !std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > kMaxFileBytes || error) {
        if (why) *why = "not a file of a sane size";
        return nullptr;
    }
    return engine::AudioClip::Decode(path, why);
}

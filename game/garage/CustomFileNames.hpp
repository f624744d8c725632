// Where custom livery and horn files live under the storage folder, and which names are acceptable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// Names of the copies are built by the game from a catalogue bus id and a slot, never from a picked
/// file's name; only an allow-listed extension (compared in any letter case) is kept from it.
class CustomFileNames {
public:
    /// ".png", ".jpg" or ".jpeg" in lower case when the path ends in one of them (any case), else none.
    static std::optional<std::string> LiveryExtension(const std::string& pickedPath);
    /// The lower-case extension when it is a sound format libsndfile reads, else none.
    static std::optional<std::string> HornExtension(const std::string& pickedPath);

    /// "<busId>.png" or "<busId>.jpg" for the picked file (a JPEG keeps ".jpg"); none for a bus id
    /// the catalogue lacks or an extension off the list.
    static std::optional<std::string> LiveryFileName(const std::string& busId, const std::string& pickedPath);
    /// "Horn-00<slot><ext>"; none for a negative slot or an extension off the list.
    static std::optional<std::string> HornFileName(int slot, const std::string& pickedPath);

    /// Whether a stored livery name is one the game could have made for that bus.
    static bool IsStoredLiveryName(const std::string& busId, const std::string& liveryName);
    /// Whether a stored horn file name is one the game could have made for that slot.
    static bool IsStoredHornName(int slot, const std::string& fileName);

    /// <storage>/livery and <storage>/horn/<busId>.
    static std::filesystem::path LiveryFolder();
    static std::filesystem::path HornFolder(const std::string& busId);
    /// The cache key of a custom livery texture: the path of the copy the game stored (one per bus),
    /// not the picked file's, which two buses can share while their copies differ.
    static std::string LiveryCacheKey(const std::string& liveryName);
    /// True when the id names a catalogue bus.
    static bool IsCatalogueBus(const std::string& busId);
};

// Static access to the current settings store, as game code calls it.
#pragma once

#include <optional>
#include <string>

#include "engine/storage/SettingsStore.hpp"

namespace engine {

/// Forwards every call to the store selected with Use. Calling anything but Use and Current while no store
/// is selected is a programming error: it stops the program with a message.
class StoredSettings {
public:
    /// Selects the store that the calls below reach; nullptr deselects. The store must outlive its use.
    static void Use(SettingsStore* store);
    /// The selected store, or nullptr.
    static SettingsStore* Current();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static std::optional<SettingsStore::Kind> KindOf(const std::string& key);
    static std::optional<int> GetNumberAsInt(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes pending changes to the file now.
    static void Save();

private:
    static SettingsStore& Store();
};

}  // namespace engine

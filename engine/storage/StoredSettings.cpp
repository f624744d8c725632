/*
 * Keeps one process-wide pointer to a settings store and passes reads, writes, deletes and saves
 * straight to it; Use must select a store before the first of these calls, because they reach the
 * pointer through Store, which stops the program while it is null.
 */
#include "engine/storage/StoredSettings.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
// Not owned: nothing here deletes the store, and selecting another one neither saves nor clears
// the previous one.
SettingsStore* current = nullptr;
}

void StoredSettings::Use(SettingsStore* store) { current = store; }

SettingsStore* StoredSettings::Current() { return current; }

SettingsStore& StoredSettings::Store() {
    // Aborting keeps a forgotten Use from passing as a lost write or a default value. Current
    // skips this check, so it can be called to find out whether a store is selected.
    if (!current) {
        std::fputs("StoredSettings: no settings store selected; call StoredSettings::Use first\n", stderr);
        std::abort();
    }
    return *current;
}

void StoredSettings::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
int StoredSettings::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void StoredSettings::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
float StoredSettings::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void StoredSettings::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
std::string StoredSettings::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool StoredSettings::HasKey(const std::string& key) { return Store().HasKey(key); }
std::optional<SettingsStore::Kind> StoredSettings::KindOf(const std::string& key) { return Store().KindOf(key); }
std::optional<int> StoredSettings::GetNumberAsInt(const std::string& key) { return Store().GetNumberAsInt(key); }
void StoredSettings::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void StoredSettings::DeleteAll() { Store().DeleteAll(); }
void StoredSettings::Save() { Store().Save(); }

}  // namespace engine

// The stored JSON records read from any text: a record that loads saves a text that loads back to the
// same record (the same text again). The first byte picks the record, the rest is the stored text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.hpp"
#include "engine/serialization/Json.hpp"
#include "game/core/BusAccessoryData.hpp"
#include "game/core/BusHornData.hpp"
#include "game/core/BusLiveryData.hpp"
#include "game/core/BusPreference.hpp"
#include "game/core/JsonDatabase.hpp"

namespace {

using busgame::fuzz::Check;
using busgame::fuzz::Printable;

// The engine utility's style, as the player, the settings and the route state are stored.
template <class T>
void UtilityRoundTrip(const std::string& text, const char* name) {
    auto record = engine::JsonUtility::FromJson<T>(text);
    if (!record) {
        // Malformed for this record, the documented answer: a record read into stays as it was.
        T kept{};
        const std::string before = engine::JsonUtility::ToJson(kept);
        Check(!engine::JsonUtility::FromJsonOverwrite(text, kept) && engine::JsonUtility::ToJson(kept) == before,
              "a failed read leaves the record untouched", std::string(name) + ": " + Printable(text));
        return;
    }
    const std::string saved = engine::JsonUtility::ToJson(*record);
    auto again = engine::JsonUtility::FromJson<T>(saved);
    Check(again.has_value(), "a saved record loads back", std::string(name) + ": " + Printable(saved));
    const std::string resaved = engine::JsonUtility::ToJson(*again);
    Check(resaved == saved, "a record loaded back saves the same text",
          std::string(name) + ":\n" + Printable(saved) + "\n" + Printable(resaved));
}

// The object-and-map writer, as the passengers of a career are stored.
template <class T>
void ConvertRoundTrip(const std::string& text, const char* name) {
    auto record = engine::JsonConvert::DeserializeObject<T>(text);
    if (!record) return;
    const std::string saved = engine::JsonConvert::SerializeObject(*record);
    auto again = engine::JsonConvert::DeserializeObject<T>(saved);
    Check(again.has_value(), "a saved record loads back", std::string(name) + ": " + Printable(saved));
    const std::string resaved = engine::JsonConvert::SerializeObject(*again);
    Check(resaved == saved, "a record loaded back saves the same text",
          std::string(name) + ":\n" + Printable(saved) + "\n" + Printable(resaved));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 8) {
        case 0: UtilityRoundTrip<BusAccessoryData>(text, "BusAccessoryData"); break;
        case 1: UtilityRoundTrip<BusLiveryData>(text, "BusLiveryData"); break;
        case 2: UtilityRoundTrip<BusHornData>(text, "BusHornData"); break;
        case 3: UtilityRoundTrip<BusPreference>(text, "BusPreference"); break;
        case 4: UtilityRoundTrip<JsonDatabase::GameplayRoute>(text, "GameplayRoute"); break;
        case 5: UtilityRoundTrip<JsonDatabase::GameplayState>(text, "GameplayState"); break;
        case 6: UtilityRoundTrip<JsonDatabase::RainData>(text, "RainData"); break;
        default: ConvertRoundTrip<JsonDatabase::PassengerData>(text, "PassengerData"); break;
    }
    return 0;
}

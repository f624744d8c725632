// Per-bus driver preferences (the driver-seat camera's starting yaw); stored with the settings.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

/// The driver preferences of one bus.
struct BusPreferenceModel {
    std::string id;
    /// Horizontal orbit value (yaw preset) that the driver-seat camera starts from on this bus.
    float driverHPosAdj = 0.0f;

    template <class V> void Reflect(V& v) {
        v("id", id);
        v("driverHPosAdj", driverHPosAdj);
    }
};

/// The list of per-bus preferences with a lookup memo by bus id (not stored, empty at start).
class BusPreference {
public:
    static constexpr const char* TypeName = "BusPreference";

    std::vector<BusPreferenceModel> busPrefList;

    /// The model of busId; a missing one is appended with offset 0 and saved with the settings
    /// at their next save. The reference stays valid until `busPrefList` grows or changes.
    BusPreferenceModel& Get(const std::string& busId);

    template <class V> void Reflect(V& v) { v("busPrefList", busPrefList); }

private:
    // Positions in busPrefList, which only ever grows at its end through Get.
    std::map<std::string, std::size_t> memo_;
};

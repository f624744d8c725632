/*
 * Puts the records of the saved game back to their empty state and answers whether a station was
 * visited. Numbers without a value get EMPTY_INT or EMPTY_FLOAT and not 0, so readers have to test
 * for these markers. The local helpers trim white space from UTF-8 text for the station lookup.
 */
#include "game/core/JsonDatabase.hpp"

#include <algorithm>
#include <string_view>

namespace {

// Expects a code point and not a byte: in UTF-8 the byte 0xA0 is also the tail of other
// characters.
bool IsWhiteSpace(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

/// The code point of the well-formed UTF-8 sequence of exactly `s`; 0xFFFFFFFF for anything else.
char32_t Decode(std::string_view s) {
    constexpr char32_t kInvalid = 0xFFFFFFFF;
    if (s.empty() || s.size() > 4) return kInvalid;
    const auto lead = static_cast<unsigned char>(s[0]);
    // The high bits of the first byte give the length. A continuation byte gives 0, which cannot
    // equal the size of a non-empty text and is therefore rejected.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length != s.size()) return kInvalid;
    if (length == 1) return lead;
    // Keeps the value bits of the first byte: 5, 4 or 3 for lengths 2, 3 and 4. For E3 80 80 this
    // gives 3, then 0xC0, then 0x3000, the ideographic space.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return kInvalid;
        c = (c << 6) | (b & 0x3F);
    }
    // An overlong form ("\xC0\xA0" for a space) is no character.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return c < kSmallest[length] ? kInvalid : c;
}

// Unlike Decode, it answers 1 for a malformed first byte, so the caller has something to cut out;
// Decode then rejects it and the trimming stops.
std::size_t SequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}

/// Trims Unicode white space (spaces, line and paragraph separators, tab to carriage return, next
/// line, no-break spaces) from both ends of UTF-8 text, as the platform's trim does.
std::string_view TrimWhiteSpace(std::string_view s) {
    while (!s.empty()) {
        // The limit keeps a sequence cut off at the end of the text from being read past it.
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(s[0])), s.size());
        if (!IsWhiteSpace(Decode(s.substr(0, length)))) break;
        s.remove_prefix(length);
    }
    while (!s.empty()) {
        // Steps back over continuation bytes to the first byte of the last character, at most 4
        // bytes in all. For "A" followed by C2 A0, start goes from 2 to 1 and both bytes are
        // removed.
        std::size_t start = s.size() - 1;
        while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        if (!IsWhiteSpace(Decode(s.substr(start)))) break;
        s.remove_suffix(s.size() - start);
    }
    return s;
}

}  // namespace

void JsonDatabase::GameplayRoute::Reset() {
    sourceCity.clear();
    destinationCity.clear();
    trackIndex = EMPTY_INT;
    enterGate.reset();
    exitGate.reset();
    visitedStations = {};
    paidGates = {};
}

// Stores the name as given and keeps duplicates.
void JsonDatabase::GameplayRoute::VisitStation(const std::string& station) { visitedStations.push_back(station); }

bool JsonDatabase::GameplayRoute::IsStationVisited(const std::string& station) const {
    // A query of "Stop A " finds a stored "Stop A". The comparison itself is byte for byte, so
    // upper and lower case differ.
    const std::string_view wanted = TrimWhiteSpace(station);
    return std::find(visitedStations.begin(), visitedStations.end(), wanted) != visitedStations.end();
}

void JsonDatabase::GameplayState::Reset() {
    // Zero is also a possible position, so the vectors alone do not show that the state is empty;
    // the EMPTY_FLOAT and EMPTY_INT fields do.
    worldPosition = engine::Vector3::zero();
    worldEulerAngles = engine::Vector3::zero();
    hourTime = EMPTY_FLOAT;
    travelDur = EMPTY_FLOAT;
    avgSpeed = EMPTY_FLOAT;
    maxSpeed = EMPTY_FLOAT;
    restorePosition = engine::Vector3::zero();
    restoreEulerAngles = engine::Vector3::zero();
    vehicleId.clear();
    passengersLimit = EMPTY_INT;
}

void JsonDatabase::RainData::Reset() {
    // Target and current level are set together, so no change of rain is left pending.
    targetState = RainLevel::Stop;
    currentState = RainLevel::Stop;
    timeToRain = EMPTY_FLOAT;
    timeToChange = EMPTY_FLOAT;
    rainDuration = EMPTY_FLOAT;
    isStorm = false;
    timeToLightning = EMPTY_FLOAT;
}

void JsonDatabase::PassengerState::Reset() {
    passengerName.clear();
    sourceCity.clear();
    destinationCity.clear();
}

void JsonDatabase::PassengerSpawnerState::Reset() {
    trackID.clear();
    spawnerInfo.clear();
}

void JsonDatabase::PassengerData::Reset() {
    // Clearing the containers also drops the records in them, so these need no Reset of their own.
    visitedCityTerminals.clear();
    passengerStates.clear();
    passengerSpawnerStates.clear();
    passengerDroppedPerCity.clear();
}

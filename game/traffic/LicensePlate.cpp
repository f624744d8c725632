// Licence plates of traffic vehicles and the setter that writes region codes on all of them per track.
#include "game/traffic/LicensePlate.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"

// Non-owning pointers to the plates between their Awake and OnDestroy. The setter dereferences
// every entry without a check, so a plate must leave the list before it is gone.
std::vector<LicensePlate*> LicensePlate::list_;

void LicensePlate::Awake() { list_.push_back(this); }

void LicensePlate::OnDestroy() { list_.erase(std::remove(list_.begin(), list_.end(), this), list_.end()); }

// Builds one plate string and one date string before the loops, so all texts of a vehicle agree,
// for example front and back; null text entries are skipped.
void LicensePlate::Generate(const std::string& firstLetter) {
    static constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The integer Range excludes its upper bound, which the draws below rely on: letter index 0 to
    // 25, month 1 to 12, year offset -4 to 4.
    const int number = engine::Random::Range(100, 9999);
    const char letter = kLetters[engine::Random::Range(0, 26)];
    const std::string plate = fmt::format("{} {} {}", firstLetter, number, letter);
    const std::time_t now = std::chrono::system_clock::to_time_t(engine::Application::Now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 125 means 2025; an offset of 2 gives 2027, and with month 3 the
    // date reads "03·27".
    const int year = local.tm_year + 1900 + engine::Random::Range(-4, 5);
    const int month = engine::Random::Range(1, 13);
    const std::string date = fmt::format("{:02}\u00b7{:02}", month, year % 100);
    for (const auto& text : NumberTexts) {
        if (text) text->SetText(plate);
    }
    for (const auto& text : DateTexts) {
        if (text) text->SetText(date);
    }
}

void LicensePlateSetter::Awake() { SetupLicenseDictionary(); }

// Leaves the dictionary empty when the controller or its database is absent.
void LicensePlateSetter::SetupLicenseDictionary() {
    GameController* gc = GameController::Instance();
    if (gc == nullptr || gc->database == nullptr) return;
    for (const auto& city : gc->database->cities) {
        if (!city) continue;
        // emplace reports true only for a new id. A duplicate id therefore keeps its first code
        // and adds nothing to codes_, and calling this twice does not double the entries. Two
        // cities sharing a code both count, which doubles that code's chance in RandomCode.
        if (LicenseDictionary.emplace(city->id, city->licensePlateCode).second) codes_.push_back(city->licensePlateCode);
    }
}

// An unknown key is logged and yields an empty string, which PickCode and SetupLicensePlates treat
// as "no code here".
std::string LicensePlateSetter::CodeOf(const std::string& key) const {
    const auto found = LicenseDictionary.find(key);
    if (found != LicenseDictionary.end()) return found->second;
    engine::Log::Error("KAGAK PUNYA KEY:" + key);
    return {};
}

// Draws evenly over cities through the indexable codes_. The map is public and can be filled
// without codes_, so it serves as the fallback; map iterators cannot jump, hence the advance. With
// both empty the result is empty.
std::string LicensePlateSetter::RandomCode() const {
    if (!codes_.empty()) return codes_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(codes_.size())))];
    if (LicenseDictionary.empty()) return {};
    auto it = LicenseDictionary.begin();
    std::advance(it, engine::Random::Range(0, static_cast<int>(LicenseDictionary.size())));
    return it->second;
}

// The draw runs up to the sum of the shares, so they are weights and need not add up to 1. With
// the defaults on a city track the limits are 0.15, 0.80 and 0.95: r = 0.5 gives the current city,
// 0.9 the next one and 0.97 a random one.
std::string LicensePlateSetter::PickCode(const std::string& prevCode, const std::string& currentCode,
                                         const std::string& nextCode, bool cityTrack, bool nextIsNearer) const {
    if (cityTrack) {
        const float total = prevCityPercentage + currentCityPercentage + nextCityPercentage + randomCityPercentage;
        const float r = engine::Random::Range(0.0f, total);
        if (r <= prevCityPercentage) return prevCode.empty() ? currentCode : prevCode;
        if (r <= prevCityPercentage + currentCityPercentage) return currentCode;
        if (r <= prevCityPercentage + currentCityPercentage + nextCityPercentage) {
            return nextCode.empty() ? currentCode : nextCode;
        }
        return RandomCode();
    }
    // Between cities the default limits are 0.65 and 0.95, so r = 0.7 picks the farther city.
    const std::string& nearer = nextIsNearer ? nextCode : prevCode;
    const std::string& farther = nextIsNearer ? prevCode : nextCode;
    const float r = engine::Random::Range(0.0f, nearestCityPercentage + otherCityPercentage + randomCityPercentage);
    // A side without a known city gives its share to the other one.
    if (r <= nearestCityPercentage) return nearer.empty() ? farther : nearer;
    if (r <= nearestCityPercentage + otherCityPercentage) return farther.empty() ? nearer : farther;
    return RandomCode();
}

void LicensePlateSetter::SetupLicensePlates(const std::string& prev, const std::string& current,
                                            const std::string& next, int dPrev, int dNext) {
    // At an end of the route the missing neighbour is replaced by the current city, so its share
    // falls to that city's code.
    const std::string prevCode = CodeOf(prev.empty() ? current : prev);
    const std::string nextCode = CodeOf(next.empty() ? current : next);
    // Tested with count rather than CodeOf, so a track that is not a city logs no error.
    const bool cityTrack = LicenseDictionary.count(current) != 0;
    const std::string currentCode = cityTrack ? LicenseDictionary.at(current) : std::string();
    const bool nextIsNearer = !(dPrev < dNext);
    for (LicensePlate* plate : LicensePlate::licensePlateList()) {
        // Drawn anew for each plate, so one track shows a mix of regions.
        std::string code = PickCode(prevCode, currentCode, nextCode, cityTrack, nextIsNearer);
        // An unknown city leaves no code; the plate then takes whichever code the track has.
        if (code.empty()) code = !currentCode.empty() ? currentCode : !prevCode.empty() ? prevCode : nextCode;
        plate->Generate(code);
    }
    engine::Log::Info("prevCityId:" + prev + " , nextCityId:" + next);
    engine::Log::Info("prevCityLicense:" + prevCode + " , nextCityLicense:" + nextCode);
    engine::Log::Info(fmt::format("distance nextCity:{}, prevCity:{}", dNext, dPrev));
}

// Licence plates of traffic vehicles and the setter that writes region codes on all of them per track.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Text;
}

/// A plate registers itself while it exists; Generate writes "<code> <100..9998> <letter>" and an expiry
/// "MM·YY" within four years of today.
class LicensePlate : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Text>> NumberTexts;
    std::vector<engine::Ref<engine::Text>> DateTexts;

    static const std::vector<LicensePlate*>& licensePlateList() { return list_; }
    void Generate(const std::string& firstLetter);

    void Awake() override;
    void OnDestroy() override;

private:
    static std::vector<LicensePlate*> list_;
};

/// Region codes by shares: on a city track the previous, current and next city and a random catalogue
/// city; between cities the nearer city (the next one on a tie), the farther one and a random city.
class LicensePlateSetter : public engine::Behaviour {
public:
    std::map<std::string, std::string> LicenseDictionary;
    float prevCityPercentage = 0.15f;
    float currentCityPercentage = 0.65f;
    float nextCityPercentage = 0.15f;
    float nearestCityPercentage = 0.65f;
    float otherCityPercentage = 0.3f;
    float randomCityPercentage = 0.05f;

    void SetupLicenseDictionary();
    void SetupLicensePlates(const std::string& prevCityId, const std::string& currentCityId,
                            const std::string& nextCityId, int distanceToPrevCity, int distanceToNextCity);
    /// The region code chosen for one plate (what SetupLicensePlates draws per plate).
    std::string PickCode(const std::string& prevCode, const std::string& currentCode, const std::string& nextCode,
                         bool cityTrack, bool nextIsNearer) const;

    void Awake() override;

private:
    std::string CodeOf(const std::string& key) const;
    std::string RandomCode() const;
    std::vector<std::string> codes_;
};

// The garage's bus chooser: steps through the owned buses and shows each with the player's cosmetics.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/core/BusLiveryData.hpp"
#include "game/core/CatalogueRecords.hpp"

namespace engine {
class Text;
}
class LoadBusModel;

/// Reports every change through OnBusChanged at once; the preview follows on later frames.
class ChooseBus : public engine::Behaviour {
public:
    std::vector<std::string> purchasedBusList;
    /// The owned ids the catalogue knows, in catalogue order.
    std::vector<std::string> buses;
    std::optional<BusLiveryModel> busLiveryModel;
    Bus busData;
    engine::Ref<engine::Text> BusIdText;
    std::vector<engine::Ref<engine::GameObject>> ChooseBusButtons;
    std::function<void(const std::string&)> OnBusChanged;
    bool isLoading = false;
    engine::Ref<LoadBusModel> _BusGarage;

    const std::string& SelectedBusId() const { return selectedBusId; }

    void Awake() override;
    void OnEnable() override;

    void SetBuses(std::vector<std::string> busList, std::string selectedBus);
    void SetChooseButton(bool enable);
    void ChangeBus();
    void Up();
    void Down();
    void ShowBus();
    void RefreshFullBusList();
    virtual void SetSelectedBus() {}

private:
    void Step(int direction);
    engine::Routine ShowingSequence();
    LoadBusModel* BusGarage();

    std::string selectedBusId;
    bool previewDone_ = false;
};

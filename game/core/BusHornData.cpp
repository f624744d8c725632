/*
 * Keeps the horn list and a bus-and-slot index of positions in it. Lookups go through the index
 * and fill it from the list when it is empty; adding files the new last position, and removing
 * shifts the positions behind the gap.
 */
#include "game/core/BusHornData.hpp"

#include <utility>

BusHornModel* BusHornData::GetBusHornModelAt(const std::string& busID, int index) {
    if (auto bus = index_.find(busID); bus != index_.end()) {
        if (auto slot = bus->second.find(index); slot != bus->second.end()) {
            return slot->second < busHornModelList.size() ? &busHornModelList[slot->second] : nullptr;
        }
    }
    // A non-empty index is taken as complete, so a miss in it is final and the list is not
    // scanned.
    if (busHornModelList.empty() || !index_.empty()) return nullptr;

    // The index is empty but the list is not, as after a load: file the whole list again.
    RebuildIndex();
    BusHornModel* found = nullptr;
    // Runs to the end so that the last duplicate wins, as it does in RebuildIndex, where later
    // positions overwrite earlier ones.
    for (auto& model : busHornModelList) {
        if (model.busID == busID && model.hornIndex == index) found = &model;
    }
    return found;
}

void BusHornData::AddBusHornModel(const std::string& busID, BusHornModel model) {
    const int slot = model.hornIndex;
    busHornModelList.push_back(std::move(model));
    index_[busID][slot] = busHornModelList.size() - 1;
}

void BusHornData::RemoveBusHornModel(const std::string& busID, int index) {
    // Goes from the back, because Erase moves down only the models behind i, which have been
    // visited already.
    for (std::size_t i = busHornModelList.size(); i-- > 0;) {
        const auto& model = busHornModelList[i];
        if (model.busID == busID && model.hornIndex == index) Erase(i);
    }
    if (auto bus = index_.find(busID); bus != index_.end()) bus->second.erase(index);
}

void BusHornData::RebuildIndex() {
    for (std::size_t i = 0; i < busHornModelList.size(); ++i) {
        const auto& model = busHornModelList[i];
        index_[model.busID][model.hornIndex] = i;
    }
}

void BusHornData::Erase(std::size_t position) {
    busHornModelList.erase(busHornModelList.begin() + static_cast<std::ptrdiff_t>(position));
    // Keep the index on the same models: those behind moved down by one, the removed one goes.
    for (auto& [bus, slots] : index_) {
        for (auto it = slots.begin(); it != slots.end();) {
            if (it->second == position) {
                it = slots.erase(it);
                continue;
            }
            // With positions 0, 1 and 2 filed, erasing 1 drops that entry and turns 2 into 1.
            if (it->second > position) --it->second;
            ++it;
        }
    }
}

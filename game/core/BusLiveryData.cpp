/*
 * Looks up liveries by bus id, remembering each hit's position in memo_, and removes them while
 * correcting those positions. Adding appends at the end, so remembered positions stay right.
 */
#include "game/core/BusLiveryData.hpp"

#include <utility>

BusLiveryModel* BusLiveryData::GetLivery(const std::string& busId) {
    if (auto hit = memo_.find(busId); hit != memo_.end() && hit->second < liveryList.size()) {
        return &liveryList[hit->second];
    }
    for (std::size_t i = 0; i < liveryList.size(); ++i) {
        if (liveryList[i].busID == busId) {
            memo_[busId] = i;
            return &liveryList[i];
        }
    }
    return nullptr;
}

void BusLiveryData::AddLivery(BusLiveryModel model) { liveryList.push_back(std::move(model)); }

void BusLiveryData::RemoveLivery(const std::string& busId) {
    std::size_t found = 0;
    while (found < liveryList.size() && liveryList[found].busID != busId) ++found;
    // Forgotten even when the list has no such livery, so the memo keeps no position for this bus.
    memo_.erase(busId);
    if (found == liveryList.size()) return;
    liveryList.erase(liveryList.begin() + static_cast<std::ptrdiff_t>(found));
    // Entries behind the removed one moved down by one; one that still pointed at it is dropped.
    for (auto it = memo_.begin(); it != memo_.end();) {
        if (it->second == found) {
            it = memo_.erase(it);
            continue;
        }
        // Removing position 0 turns remembered positions 1 and 2 into 0 and 1.
        if (it->second > found) --it->second;
        ++it;
    }
}

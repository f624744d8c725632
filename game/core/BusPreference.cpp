#include "game/core/BusPreference.hpp"

BusPreferenceModel& BusPreference::Get(const std::string& busId) {
    // A memo entry is trusted only while it still names busId: the public list may have been
    // replaced or edited since it was taken.
    if (auto hit = memo_.find(busId);
        hit != memo_.end() && hit->second < busPrefList.size() && busPrefList[hit->second].id == busId) {
        return busPrefList[hit->second];
    }
    for (std::size_t i = 0; i < busPrefList.size(); ++i) {
        if (busPrefList[i].id == busId) {
            memo_[busId] = i;
            return busPrefList[i];
        }
    }
    busPrefList.push_back(BusPreferenceModel{busId, 0.0f});
    memo_[busId] = busPrefList.size() - 1;
    return busPrefList.back();
}

// Custom horn sounds the player picked, per bus and horn slot; stored with the settings as JSON.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

/// One custom horn of one bus slot.
struct BusHornModel {
    std::string busID;
    /// Horn slot of the bus.
    int hornIndex = 0;
    /// File name of the copy in the bus's horn folder: "Horn-00", the slot and the extension.
    std::string fileName;
    /// Path of the picked file, as shown to the player.
    std::string originalPath;

    template <class V> void Reflect(V& v) {
        v("busID", busID);
        v("hornIndex", hornIndex);
        v("fileName", fileName);
        v("originalPath", originalPath);
    }
};

/// The list of custom horns with an index by bus and slot. The index is not stored: it is
/// empty after creation and after a load, and rebuilt by the first lookup that needs it.
/// Change `busHornModelList` only through the Add/Remove operations while the index is in use.
class BusHornData {
public:
    static constexpr const char* TypeName = "BusHornData";

    std::vector<BusHornModel> busHornModelList;

    /// The horn of busID in slot index, or nullptr. The pointer stays valid until the list
    /// changes.
    BusHornModel* GetBusHornModelAt(const std::string& busID, int index);
    /// Appends model and files it under busID and model.hornIndex. The slot must be free:
    /// look it up first and update the model found instead of adding.
    void AddBusHornModel(const std::string& busID, BusHornModel model);
    /// Removes every horn of busID in slot index from the list, and the slot from the index.
    void RemoveBusHornModel(const std::string& busID, int index);

    template <class V> void Reflect(V& v) { v("busHornModelList", busHornModelList); }

private:
    void RebuildIndex();
    void Erase(std::size_t position);

    // Bus id -> slot -> position in busHornModelList.
    std::map<std::string, std::map<int, std::size_t>> index_;
};

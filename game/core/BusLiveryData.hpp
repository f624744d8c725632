// Custom liveries the player picked for buses; stored with the settings as JSON.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

/// One bus's custom livery.
struct BusLiveryModel {
    std::string busID;
    /// File name of the copy in the livery folder: the bus id followed by ".png" or ".jpg".
    std::string liveryName;
    /// Path of the file the player picked.
    std::string liveryFile;

    template <class V> void Reflect(V& v) {
        v("busID", busID);
        v("liveryName", liveryName);
        v("liveryFile", liveryFile);
    }
};

/// The list of custom liveries with a lookup memo by bus id. The memo is not stored and is
/// rebuilt lazily after a load. Change `liveryList` through `AddLivery`/`RemoveLivery` so that
/// the memo stays in step with it.
class BusLiveryData {
public:
    static constexpr const char* TypeName = "BusLiveryData";

    std::vector<BusLiveryModel> liveryList;

    /// The bus's livery (the first in list order), or nullptr; a hit is memoised, a miss is
    /// not. The pointer stays valid until the list changes.
    BusLiveryModel* GetLivery(const std::string& busId);
    /// Appends model; the memo is not touched.
    void AddLivery(BusLiveryModel model);
    /// Removes the first livery of busId from the list and from the memo; no-op without one.
    void RemoveLivery(const std::string& busId);

    template <class V> void Reflect(V& v) { v("liveryList", liveryList); }

private:
    // Positions in liveryList, kept in step by RemoveLivery.
    std::map<std::string, std::size_t> memo_;
};

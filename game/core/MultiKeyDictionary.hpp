// A map keyed by two keys: the outer map from K1 to an inner map from K2 to V.
#pragma once

#include <map>

/// Is the outer map itself. Reading it with `operator[](k1)` gives k1's inner map, adding an
/// empty one when missing (so `dict[k1][k2] = v` always works).
template <class K1, class K2, class V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
public:
    using Inner = std::map<K2, V>;
    using std::map<K1, Inner>::map;

    /// True when k1's inner map exists and holds k2; adds nothing.
    bool ContainsKey(const K1& k1, const K2& k2) const {
        auto outer = this->find(k1);
        return outer != this->end() && outer->second.count(k2) != 0;
    }
};

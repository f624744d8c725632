// A text-keyed map that enumerates in insertion order, as the platform's generic map does.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serialization/Reflect.hpp"

namespace engine {

/// Entries keep the order in which they were first inserted; a stream written from the map lists them in
/// that order and a stream read into it keeps the stream's order. Lookups are by hash, so a map read from a
/// long hostile stream stays linear to build. Iterators are those of a vector: inserting invalidates them.
template <class K, class V>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& entry : entries) emplace(entry.first, entry.second);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    iterator find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    const_iterator find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    bool contains(const K& key) const { return index_.contains(key); }
    std::size_t count(const K& key) const { return contains(key) ? 1 : 0; }

    /// Inserts at the end unless the key is there; the bool says whether it was inserted.
    template <class KeyArg, class... Args>
    std::pair<iterator, bool> emplace(KeyArg&& key, Args&&... args) {
        K k(std::forward<KeyArg>(key));
        if (auto it = find(k); it != end()) return {it, false};
        index_.emplace(k, entries_.size());
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(k)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        return {entries_.end() - 1, true};
    }
    V& operator[](const K& key) { return emplace(key).first->second; }
    /// Replaces the value of a present key in place (its position stays) or appends it.
    void insert_or_assign(const K& key, V value) { (*this)[key] = std::move(value); }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, std::size_t> index_;
};

/// The serialisers treat it as a map.
template <class K, class V>
struct IsStdMap<OrderedMap<K, V>> : std::true_type {
    using Key = K;
    using Mapped = V;
};

}  // namespace engine

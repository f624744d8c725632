/*
 * Builds the .NET generic class names that streams carry, and takes list and map objects apart for
 * the templates that read records. Names nest: an already qualified element name goes between the
 * brackets that a prefix opens, and the same prefixes are tested on reading. ListItems and
 * MapPairs hand out pointers into the objects of the given value, so it must outlive their
 * results.
 */
#include "engine/serialization/Nrbf.hpp"

namespace engine::nrbf_detail {

std::string SystemQualified(const std::string& name) { return name + ", " + kCoreLibrary; }

std::string ListName(const std::string& elementQualified) {
    return std::string(kListPrefix) + elementQualified + "]]";
}

// The prefix opens two brackets; "],[" ends the key's name and starts the value's.
std::string MapName(const std::string& keyQualified, const std::string& valueQualified) {
    return std::string(kMapPrefix) + keyQualified + "],[" + valueQualified + "]]";
}

std::string PairName(const std::string& keyQualified, const std::string& valueQualified) {
    return std::string(kPairPrefix) + keyQualified + "],[" + valueQualified + "]]";
}

std::string StringComparerName() {
    return "System.Collections.Generic.GenericEqualityComparer`1[[" + SystemQualified("System.String") + "]]";
}

std::int32_t HashSizeFor(std::size_t count) {
    if (count == 0) return 0;
    // The first primes of the .NET hash helpers; past them any odd number that fits will do.
    static constexpr std::int32_t kPrimes[] = {3, 7, 11, 17, 23, 29, 37, 47, 59, 71, 89, 107, 131, 163, 197,
                                               239, 293, 353, 431, 521, 631, 761, 919, 1103, 1327, 1597,
                                               1931, 2333, 2801, 3371, 4049, 4861, 5839, 7013, 8419, 10103};
    for (std::int32_t prime : kPrimes)
        if (static_cast<std::size_t>(prime) >= count) return prime;
    // For example 4 entries take 7 from the table, while 10104 is past its end and gives 10105.
    return static_cast<std::int32_t>(count | 1);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The returned vector can be longer than count, so callers must stop at count; null means the
// value is no list.
const std::vector<Value>* ListItems(const Value& value, std::size_t& count) {
    if (const ArrayObject* array = value.AsArray()) {
        count = array->items.size();
        return &array->items;
    }
    const ClassObject* list = value.AsClass();
    if (!list || !StartsWith(list->name, kListPrefix)) return nullptr;
    const nrbf::Member* items = list->Find("_items");
    const nrbf::Member* size = list->Find("_size");
    if (!items || !size || !size->value.As<std::int32_t>()) return nullptr;
    const std::int32_t n = *size->value.As<std::int32_t>();
    const ArrayObject* array = items->value.AsArray();
    // The formatter writes the list's spare capacity too; only the first _size elements are the list.
    if (n < 0 || (!array && n != 0) || (array && static_cast<std::size_t>(n) > array->items.size())) return nullptr;
    // A list without an items array passes only with _size 0, and needs a non-null result to
    // differ from a failure.
    static const std::vector<Value> kEmpty;
    count = static_cast<std::size_t>(n);
    return array ? &array->items : &kEmpty;
}

// Appends to pairs without clearing it; after false it may hold the pairs before the bad one.
bool MapPairs(const Value& value, std::vector<const ClassObject*>& pairs) {
    const ClassObject* map = value.AsClass();
    if (!map || !StartsWith(map->name, kMapPrefix)) return false;
    const nrbf::Member* entries = map->Find("KeyValuePairs");
    // MapValue leaves this member out for an empty map.
    if (!entries || entries->value.IsNull()) return true;
    const ArrayObject* array = entries->value.AsArray();
    if (!array) return false;
    for (const Value& item : array->items) {
        const ClassObject* pair = item.AsClass();
        if (!pair || !StartsWith(pair->name, kPairPrefix)) return false;
        const nrbf::Member* key = pair->Find("key");
        // ReadContainer dereferences key and value unchecked, relying on this test.
        if (!key || !key->value.As<std::string>() || !pair->Find("value")) return false;
        pairs.push_back(pair);
    }
    return true;
}

}  // namespace engine::nrbf_detail

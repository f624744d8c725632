// The binary object reader on any bytes: what it reads, written again, reads back as the same tree.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <variant>

#include "FuzzCheck.hpp"
#include "engine/serialization/NrbfReader.hpp"
#include "engine/serialization/NrbfWriter.hpp"

namespace {

using namespace engine::nrbf;
using busgame::fuzz::Check;

bool Same(const ClassObject& a, const ClassObject& b);
bool Same(const ArrayObject& a, const ArrayObject& b);

// Floats compare by their bits, so that a NaN read back counts as kept.
template <class F>
bool SameBits(F a, F b) {
    return std::memcmp(&a, &b, sizeof(F)) == 0;
}

bool Same(const Value& a, const Value& b) {
    if (a.data.index() != b.data.index()) return false;
    if (const auto* f = a.As<float>()) return SameBits(*f, *b.As<float>());
    if (const auto* d = a.As<double>()) return SameBits(*d, *b.As<double>());
    if (const ClassObject* c = a.AsClass()) return Same(*c, *b.AsClass());
    if (const ArrayObject* r = a.AsArray()) return Same(*r, *b.AsArray());
    if (std::holds_alternative<std::shared_ptr<ClassObject>>(a.data) ||
        std::holds_alternative<std::shared_ptr<ArrayObject>>(a.data))
        return a.AsClass() == b.AsClass() && a.AsArray() == b.AsArray();  // both null pointers
    return a.data == b.data;
}

bool Same(const ClassObject& a, const ClassObject& b) {
    if (a.name != b.name || a.library != b.library || a.valueType != b.valueType ||
        a.members.size() != b.members.size())
        return false;
    for (std::size_t i = 0; i < a.members.size(); ++i) {
        const Member& x = a.members[i];
        const Member& y = b.members[i];
        if (x.name != y.name || !(x.type == y.type) || !Same(x.value, y.value)) return false;
    }
    return true;
}

bool Same(const ArrayObject& a, const ArrayObject& b) {
    if (!(a.elementType == b.elementType) || a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!Same(a.items[i], b.items[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller limits than the defaults keep each run quick; the checks they guard are the same.
    ReaderLimits limits;
    limits.maxElements = 100'000;
    limits.maxExpandedBytes = 4u << 20;
    auto first = NrbfReader::Read(std::span<const std::uint8_t>(data, size), limits);
    if (!first) return 0;  // refused: the documented answer to a malformed stream
    // The root is written on its own record whatever the stream did with it (a stream may hold its root
    // inline inside another object), so it reads back as not inline; its flag is no part of the tree.
    first->valueType = false;
    const auto bytes = NrbfWriter::Write(*first);
    auto second = NrbfReader::Read(bytes, limits);
    Check(second.has_value(), "a stream written from what the reader gave is read back");
    Check(Same(*first, *second), "the tree read back equals the tree written");
    Check(NrbfWriter::Write(*second) == bytes, "writing the same tree again gives the same bytes");
    return 0;
}

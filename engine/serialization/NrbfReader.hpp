// Reads an MS-NRBF binary stream from outside into the object model of NrbfValue.hpp, refusing anything malformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/serialization/NrbfValue.hpp"

namespace engine::nrbf {

/// Limits that bound what a hostile stream can make the reader do.
struct ReaderLimits {
    /// Longest string in bytes.
    std::size_t maxStringBytes = 1u << 20;
    /// Members, array elements and objects of the whole stream together (also bounds the tree the
    /// references are expanded into).
    std::size_t maxElements = 1'000'000;
    /// Deepest nesting of objects inside objects, inline or by reference.
    std::size_t maxDepth = 64;
    /// Text bytes (names and strings) of the expanded tree: an object referred to many times is copied
    /// each time, so this bounds memory, not the input size.
    std::size_t maxExpandedBytes = 64u << 20;
};

/// Reads one stream. Gives none for truncated input, unknown or unsupported records and primitive kinds,
/// lengths or counts over the limits, duplicate object ids, references to missing objects, references
/// that lead back into the object that holds them, and a missing message end. Bytes after the message
/// end are left unread. References
/// are expanded, so the result is a tree; an object referred to twice appears twice.
class NrbfReader {
public:
    static std::optional<ClassObject> Read(std::span<const std::uint8_t> bytes, const ReaderLimits& limits = {});
};

}  // namespace engine::nrbf

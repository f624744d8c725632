// Writes an object graph of the model in NrbfValue.hpp as an MS-NRBF binary stream.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/serialization/NrbfValue.hpp"

namespace engine::nrbf {

/// Writes one stream: header, the root object and everything it refers to, message end. As the .NET
/// formatter does, objects that are not value types and arrays are written after the object that refers
/// to them (member reference, then the record), strings inline, and the second object of a class reuses
/// the first one's member list (class with id).
class NrbfWriter {
public:
    /// The bytes of a stream whose root is root.
    static std::vector<std::uint8_t> Write(const ClassObject& root);

private:
    struct Pending {
        std::int32_t id;
        const ClassObject* object;
        const ArrayObject* array;
    };

    void WriteStream(const ClassObject& root);
    void WriteClass(std::int32_t id, const ClassObject& object);
    void WriteClassMetadata(std::int32_t id, const ClassObject& object);
    void WriteArray(std::int32_t id, const ArrayObject& array);
    void WriteElements(const ArrayObject& array);
    void WriteValue(const Value& value, const TypeInfo& declared);
    void WritePrimitive(const Value& value, PrimitiveType type);
    void WriteTypeInfo(const TypeInfo& type);
    void WriteAdditionalInfo(const TypeInfo& type);
    void WriteNulls(std::int32_t count);
    void EnsureLibrary(const std::string& library);
    std::int32_t LibraryId(const std::string& library) const;

    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Int32(std::int32_t v);
    void Int64(std::int64_t v);
    void String(const std::string& s);

    std::vector<std::uint8_t> out_;
    std::vector<Pending> queue_;
    std::map<std::string, std::int32_t> libraries_;
    std::map<std::string, std::int32_t> metadata_;
    std::int32_t nextId_ = 1;
};

}  // namespace engine::nrbf

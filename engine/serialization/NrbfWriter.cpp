/*
 * Writes a class object and all it holds as one binary object stream. The root goes first; objects
 * and arrays met by reference are queued and follow as records of their own, while value types and
 * strings are written in place. Objects, strings and libraries draw their ids from one counter. A
 * library record has to be out before any record that quotes its id, and a class layout is written
 * once and then quoted by id. A value that does not fit its declared primitive type ends the
 * process instead of producing a bad stream.
 */
#include "engine/serialization/NrbfWriter.hpp"

#include <bit>
#include <cstdio>
#include <cstdlib>

namespace engine::nrbf {
namespace {

// Stops the program in every build, unlike assert, because the checks guard against mistakes in
// the caller's object and not against outside input.
void Expect(bool condition, const char* message) {
    if (condition) return;
    std::fprintf(stderr, "NrbfWriter: %s\n", message);
    std::abort();
}

// Joins everything the layout record contains, so objects with the same layout share a key
// whatever their values. Class "P" of library "L" with an Int32 member "x" gives the lines "P",
// "L" and "x:0:8::".
std::string MetadataKey(const ClassObject& object) {
    std::string key = object.name + '\n' + object.library;
    for (const auto& m : object.members) {
        key += '\n' + m.name + ':' + std::to_string(static_cast<int>(m.type.binaryType)) + ':' +
               std::to_string(static_cast<int>(m.type.primitive)) + ':' + m.type.className + ':' + m.type.library;
    }
    return key;
}

}  // namespace

std::vector<std::uint8_t> NrbfWriter::Write(const ClassObject& root) {
    NrbfWriter writer;
    writer.WriteStream(root);
    // out_ is a member, so it would be copied on return without the explicit move.
    return std::move(writer.out_);
}

void NrbfWriter::WriteStream(const ClassObject& root) {
    const std::int32_t rootId = 1;
    // Id 1 belongs to the root, so the counter starts at 2.
    nextId_ = rootId + 1;
    Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    Int32(rootId);
    Int32(-1);  // header id: no headers
    Int32(1);   // major version
    Int32(0);   // minor version
    WriteClass(rootId, root);
    // Objects met by reference are written in the order they were met, each possibly queuing more.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        // Copied out, because writing the entry can add to queue_. The loop reads the size afresh
        // each time and so reaches those additions too.
        Pending next = queue_[i];
        if (next.object) WriteClass(next.id, *next.object);
        else WriteArray(next.id, *next.array);
    }
    Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
}

void NrbfWriter::WriteClass(std::int32_t id, const ClassObject& object) {
    // The first object with a given key carries the full layout; later ones quote that object's id
    // and go straight to their values.
    const std::string key = MetadataKey(object);
    auto known = metadata_.find(key);
    if (known != metadata_.end()) {
        Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
        Int32(id);
        Int32(known->second);
    } else {
        WriteClassMetadata(id, object);
        // Entered before the members are written, so an inline member of the same layout can
        // already quote it. The reader stores layouts at the same point.
        metadata_.emplace(key, id);
    }
    for (const auto& m : object.members) WriteValue(m.value, m.type);
}

void NrbfWriter::WriteClassMetadata(std::int32_t id, const ClassObject& object) {
    // An empty library name marks a system class, whose record has no library id at the end.
    const bool system = object.library.empty();
    // Libraries are records of their own and cannot stand inside the class record, so all those it
    // quotes go out before its first byte.
    if (!system) EnsureLibrary(object.library);
    for (const auto& m : object.members)
        if (m.type.binaryType == BinaryType::Class) EnsureLibrary(m.type.library);
    Byte(static_cast<std::uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes
                                          : RecordType::ClassWithMembersAndTypes));
    Int32(id);
    String(object.name);
    Int32(static_cast<std::int32_t>(object.members.size()));
    // Three separate passes, as the format groups all names, then all kinds, then the details. For
    // an Int32 "x" and a String "s" that is both names, the kinds 0 and 1, and a single detail
    // byte, 8, for x.
    for (const auto& m : object.members) String(m.name);
    for (const auto& m : object.members) Byte(static_cast<std::uint8_t>(m.type.binaryType));
    for (const auto& m : object.members) WriteAdditionalInfo(m.type);
    if (!system) Int32(LibraryId(object.library));
}

void NrbfWriter::WriteArray(std::int32_t id, const ArrayObject& array) {
    const TypeInfo& element = array.elementType;
    const auto length = static_cast<std::int32_t>(array.items.size());
    // Primitives, strings and plain objects have compact records that imply the element type;
    // other kinds need the general record with the type spelled out.
    switch (element.binaryType) {
        case BinaryType::Primitive:
            Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            Int32(id);
            Int32(length);
            Byte(static_cast<std::uint8_t>(element.primitive));
            // Elements are bare values without record bytes, so there is no way to write a null;
            // one in the array fails the check in WritePrimitive.
            for (const auto& item : array.items) WritePrimitive(item, element.primitive);
            return;
        case BinaryType::String:
        case BinaryType::Object:
            Byte(static_cast<std::uint8_t>(element.binaryType == BinaryType::String ? RecordType::ArraySingleString
                                                                                    : RecordType::ArraySingleObject));
            Int32(id);
            Int32(length);
            break;
        default:
            // Has to come before the record starts, since WriteTypeInfo quotes the library id in
            // the middle of it.
            if (element.binaryType == BinaryType::Class) EnsureLibrary(element.library);
            Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
            Int32(id);
            Byte(0);   // single-dimensional
            Int32(1);  // rank
            Int32(length);
            WriteTypeInfo(element);
            break;
    }
    WriteElements(array);
}

// Nulls are held back and counted until another value or the end is reached. Null, null, "a", null
// becomes a run of two, the string and a single null.
void NrbfWriter::WriteElements(const ArrayObject& array) {
    std::int32_t nulls = 0;
    for (const auto& item : array.items) {
        if (item.IsNull()) {
            ++nulls;
            continue;
        }
        WriteNulls(nulls);
        nulls = 0;
        WriteValue(item, array.elementType);
    }
    // Writes the nulls at the end of the array, which no later element would flush.
    WriteNulls(nulls);
}

// Picks the shortest form: one byte for a single null, two bytes for 2 to 255, and five bytes from
// 256 on. Zero writes nothing, so callers need not test for it.
void NrbfWriter::WriteNulls(std::int32_t count) {
    if (count == 0) return;
    if (count == 1) {
        Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else if (count < 256) {
        Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        Int32(count);
    }
}

void NrbfWriter::WriteValue(const Value& value, const TypeInfo& declared) {
    if (declared.binaryType == BinaryType::Primitive) {
        WritePrimitive(value, declared.primitive);
        return;
    }
    if (value.IsNull()) {
        Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else if (const std::string* text = value.As<std::string>()) {
        Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        // The string uses up an id although the writer never refers back to it; equal strings are
        // each written in full.
        Int32(nextId_++);
        String(*text);
    } else if (const ClassObject* object = value.AsClass()) {
        const std::int32_t id = nextId_++;
        if (object->valueType) {
            // Written at the current position, possibly with library records ahead of it, which
            // the reader accepts in front of a value.
            WriteClass(id, *object);
            return;
        }
        Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
        Int32(id);
        // Only the reference is written now; WriteStream writes the object later under this id.
        // Each occurrence gets a new id, so an object held in two places is written twice.
        queue_.push_back({id, object, nullptr});
    } else if (const ArrayObject* array = value.AsArray()) {
        // Arrays go by reference wherever they occur; there is no inline form as for value types.
        const std::int32_t id = nextId_++;
        Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
        Int32(id);
        queue_.push_back({id, nullptr, array});
    } else {
        // A primitive where an object is declared goes with its own type.
        PrimitiveType type = value.As<bool>()           ? PrimitiveType::Boolean
                             : value.As<std::int32_t>() ? PrimitiveType::Int32
                             : value.As<std::int64_t>() ? PrimitiveType::Int64
                             : value.As<float>()        ? PrimitiveType::Single
                                                        : PrimitiveType::Double;
        // The kind byte must precede the value, as nothing else tells the reader how many bytes to
        // take. Double needs no test of its own, being the one alternative left by then.
        Byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
        Byte(static_cast<std::uint8_t>(type));
        WritePrimitive(value, type);
    }
}

void NrbfWriter::WritePrimitive(const Value& value, PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            // Tests whether a bool is present, not what it is: As returns a pointer, so a stored
            // false passes.
            Expect(value.As<bool>(), "a Boolean member holds another kind of value");
            Byte(*value.As<bool>() ? 1 : 0);
            return;
        case PrimitiveType::Int32:
            Expect(value.As<std::int32_t>(), "an Int32 member holds another kind of value");
            Int32(*value.As<std::int32_t>());
            return;
        case PrimitiveType::Int64:
            Expect(value.As<std::int64_t>(), "an Int64 member holds another kind of value");
            Int64(*value.As<std::int64_t>());
            return;
        case PrimitiveType::Single:
            Expect(value.As<float>(), "a Single member holds another kind of value");
            // The float's bits are written unchanged, so the reader gets back exactly the same
            // value.
            Int32(std::bit_cast<std::int32_t>(*value.As<float>()));
            return;
        case PrimitiveType::Double:
            Expect(value.As<double>(), "a Double member holds another kind of value");
            Int64(std::bit_cast<std::int64_t>(*value.As<double>()));
            return;
        default:
            Expect(false, "unsupported primitive type");
    }
}

// For array records, where the kind and its details are adjacent. Class layouts write the two in
// separate passes.
void NrbfWriter::WriteTypeInfo(const TypeInfo& type) {
    Byte(static_cast<std::uint8_t>(type.binaryType));
    WriteAdditionalInfo(type);
}

void NrbfWriter::WriteAdditionalInfo(const TypeInfo& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            Byte(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            String(type.className);
            break;
        case BinaryType::Class:
            String(type.className);
            Int32(LibraryId(type.library));
            break;
        // String, Object, ObjectArray and StringArray are fully described by their kind byte.
        default:
            break;
    }
}

// Writes a library the first time it is needed and does nothing after that. As it may emit a whole
// record, it can only be called between records.
void NrbfWriter::EnsureLibrary(const std::string& library) {
    if (libraries_.contains(library)) return;
    const std::int32_t id = nextId_++;
    libraries_.emplace(library, id);
    Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    Int32(id);
    String(library);
}

std::int32_t NrbfWriter::LibraryId(const std::string& library) const {
    auto it = libraries_.find(library);
    // Fails when a record quotes a library without an earlier EnsureLibrary call for it.
    Expect(it != libraries_.end(), "a class refers to a library that was not written");
    return it->second;
}

void NrbfWriter::Int32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    // Lowest byte first, as the reader expects: 300 becomes 2C 01 00 00, and -1 becomes four FF
    // bytes.
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(u >> shift));
}

void NrbfWriter::Int64(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int shift = 0; shift < 64; shift += 8) Byte(static_cast<std::uint8_t>(u >> shift));
}

void NrbfWriter::String(const std::string& s) {
    // Length prefix: seven bits per byte, low bits first, high bit set while more follow.
    auto length = static_cast<std::uint32_t>(s.size());
    // 300 is written as AC 02: the low seven bits, 2C, with the high bit set, then 300 >> 7 = 2.
    // The test comes last so that an empty string still gets its zero length byte.
    do {
        std::uint8_t b = length & 0x7f;
        length >>= 7;
        Byte(length ? (b | 0x80) : b);
    } while (length);
    // The bytes go out as they are stored, and the length counts bytes, not characters.
    out_.insert(out_.end(), s.begin(), s.end());
}

}  // namespace engine::nrbf

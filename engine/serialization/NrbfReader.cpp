/*
 * Turns a binary object stream into a tree of class objects and arrays in two passes. The first
 * pass walks the bytes with a single cursor and files each object under its id, leaving references
 * as bare ids, so an object may be referred to before it has been read. The second pass starts at
 * the root id and puts a fresh copy of the target in place of each reference. Counts, text sizes
 * and nesting are checked against the limits in both passes. A failed check throws from wherever
 * it is found, and Read turns that into an empty result, so a partial tree never gets out.
 */
#include "engine/serialization/NrbfReader.hpp"

#include <bit>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine::nrbf {
namespace {

/// Thrown inside the parser for any malformed input; Read turns it into none.
struct Malformed {};

// One layout shared by the objects that name it. names and types run in parallel: index i in both
// describes the same member.
struct ClassMeta {
    std::string name;
    std::string library;
    std::vector<std::string> names;
    std::vector<TypeInfo> types;
    /// Bytes of all the names above, charged each time an object of this class is expanded.
    std::size_t textBytes = 0;
};

/// A member or element as read: a finished value, or a reference to an object by id.
struct Slot {
    // Holds the value when isRef is false. A default slot is therefore a null, which is how null
    // records are stored.
    Value value;
    std::int32_t ref = 0;
    bool isRef = false;
};

// An object before its references are followed. slots has one entry per member of meta, in the
// same order.
struct RawClass {
    std::shared_ptr<const ClassMeta> meta;
    std::vector<Slot> slots;
    // True when the record stood in a member or element position; it ends up as valueType in the
    // result.
    bool inlined = false;
};

struct RawArray {
    TypeInfo elementType;
    std::vector<Slot> slots;
};

using RawObject = std::variant<std::string, RawClass, RawArray>;

// Where a record stands decides which kinds are accepted: references, nulls and typed primitives
// need a member or element to go into, and null runs need an array.
enum class Position { TopLevel, Member, Element };

class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const ReaderLimits& limits) : bytes_(bytes), limits_(limits) {}

    ClassObject Run();

private:
    // Primitive reads; each checks the remaining length first.
    std::uint8_t U8();
    std::int32_t I32();
    std::int64_t I64();
    std::string Str();
    std::int32_t Count();
    // Compares with what is left instead of adding n to pos_, so a huge n cannot wrap around. With
    // 10 bytes and pos_ at 7, n = 3 passes and n = 4 throws. pos_ never passes the end, so the
    // subtraction cannot wrap either.
    void Require(std::size_t n) const { if (bytes_.size() - pos_ < n) throw Malformed{}; }
    void Budget(std::size_t n);
    void ChargeExpanded(std::size_t bytes);

    void ReadHeader();
    void ReadLibrary();
    PrimitiveType ReadPrimitiveType();
    TypeInfo ReadTypeInfo(BinaryType type);
    Value ReadPrimitive(PrimitiveType type);
    Slot ReadSlot(Position position, std::size_t depth, std::int32_t* nullRun);
    std::int32_t ReadClass(RecordType type, std::size_t depth, bool inlined);
    std::shared_ptr<const ClassMeta> ReadMetadata(RecordType type);
    std::int32_t ReadArray(RecordType type, std::size_t depth);
    void ReadElements(RawArray& array, std::int32_t length, std::size_t depth);
    void Register(std::int32_t id, RawObject object);

    Value Resolve(std::int32_t id, std::size_t depth);
    Value ResolveSlot(const Slot& slot, std::size_t depth);

    std::span<const std::uint8_t> bytes_;
    ReaderLimits limits_;
    std::size_t pos_ = 0;
    std::size_t elements_ = 0;
    // Slots expanded by the second pass, counted apart from elements_ because one stored object
    // can be expanded many times. Both are held to maxElements.
    std::size_t resolved_ = 0;
    std::size_t expandedBytes_ = 0;
    std::int32_t rootId_ = 0;
    // Complete before Resolve starts and not changed by it, so references into the map stay valid
    // through the recursion.
    std::unordered_map<std::int32_t, RawObject> objects_;
    // Layouts keyed by the id of the object whose record carried them, which is the id a
    // ClassWithId record quotes.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassMeta>> metadata_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Ids on the path from the root to the object being expanded, not every id visited, so sharing
    // is allowed and only a loop is refused.
    std::unordered_set<std::int32_t> resolving_;
};

std::uint8_t Parser::U8() {
    Require(1);
    return bytes_[pos_++];
}

std::int32_t Parser::I32() {
    Require(4);
    std::uint32_t v = 0;
    // Lowest byte first: 2C 01 00 00 gives 0x2C + 0x100 = 300. The bits are gathered unsigned so
    // that the top byte is not shifted into a sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

std::int64_t Parser::I64() {
    Require(8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_++]) << (8 * i);
    return static_cast<std::int64_t>(v);
}

std::string Parser::Str() {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        std::uint8_t b = U8();
        if (i == 4 && b > 0x07) throw Malformed{};  // more than 31 bits
        // Each byte adds seven bits, low group first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 =
        // 300.
        length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
        if (!(b & 0x80)) break;
        if (i == 4) throw Malformed{};
    }
    // Both the limit and the bytes left are checked before the string is allocated, so a false
    // length costs nothing.
    if (length > limits_.maxStringBytes) throw Malformed{};
    Require(length);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return text;
}

/// A non-negative count, also charged to the element budget.
std::int32_t Parser::Count() {
    std::int32_t n = I32();
    if (n < 0) throw Malformed{};
    Budget(static_cast<std::size_t>(n));
    return n;
}

void Parser::Budget(std::size_t n) {
    // elements_ never exceeds the limit, so the difference cannot wrap. With a limit of 1000 and
    // 990 used, n = 10 still fits and n = 11 throws.
    if (n > limits_.maxElements - elements_) throw Malformed{};
    elements_ += n;
}

// Called before the text is copied, so the limit stops the growth of the tree rather than noticing
// it afterwards.
void Parser::ChargeExpanded(std::size_t bytes) {
    if (bytes > limits_.maxExpandedBytes - expandedBytes_) throw Malformed{};
    expandedBytes_ += bytes;
}

void Parser::Register(std::int32_t id, RawObject object) {
    // Zero is refused as an id. For a duplicate, emplace keeps the earlier object and reports
    // false, which refuses the stream.
    if (id == 0 || !objects_.emplace(id, std::move(object)).second) throw Malformed{};
}

ClassObject Parser::Run() {
    ReadHeader();
    for (;;) {
        Require(1);
        // Only looks at the type byte; ReadSlot has to find it still unread.
        if (bytes_[pos_] == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
        // The slot can be dropped because objects at the top level are reached later through
        // objects_, where reading them has registered them.
        ReadSlot(Position::TopLevel, 0, nullptr);
    }
    // As with the formatter reading a stream, whatever follows the message end is not ours to read.
    ++pos_;
    auto root = objects_.find(rootId_);
    // With the root known to be a class, Resolve returns a ClassObject pointer, so the std::get
    // below cannot fail.
    if (root == objects_.end() || !std::holds_alternative<RawClass>(root->second)) throw Malformed{};
    Value value = Resolve(rootId_, 0);
    // The pointer was made by this Resolve call and is not shared, so its contents can be moved
    // out.
    return std::move(*std::get<std::shared_ptr<ClassObject>>(value.data));
}

void Parser::ReadHeader() {
    if (U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) throw Malformed{};
    rootId_ = I32();
    I32();  // header id
    // Declarators in one declaration are evaluated left to right, so major is read from the stream
    // before minor.
    const std::int32_t major = I32(), minor = I32();
    if (major != 1 || minor != 0) throw Malformed{};
}

void Parser::ReadLibrary() {
    const std::int32_t id = I32();
    std::string name = Str();
    if (id == 0 || !libraries_.emplace(id, std::move(name)).second) throw Malformed{};
}

PrimitiveType Parser::ReadPrimitiveType() {
    auto type = static_cast<PrimitiveType>(U8());
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::Single:
        case PrimitiveType::Double:
            return type;
        default:
            throw Malformed{};
    }
}

TypeInfo Parser::ReadTypeInfo(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive: return TypeInfo::Primitive(ReadPrimitiveType());
        case BinaryType::PrimitiveArray: return TypeInfo::PrimitiveArray(ReadPrimitiveType());
        case BinaryType::SystemClass: return TypeInfo::SystemClass(Str());
        case BinaryType::Class: {
            std::string name = Str();
            // The library record must come before the type that names it; there is no second look
            // once later libraries are known.
            auto library = libraries_.find(I32());
            if (library == libraries_.end()) throw Malformed{};
            return TypeInfo::Class(std::move(name), library->second);
        }
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            // These kinds carry no further bytes. The filler values match those of the TypeInfo
            // factories, so comparing the two with == works.
            return {type, PrimitiveType::Int32, {}, {}};
    }
    throw Malformed{};
}

Value Parser::ReadPrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return Value(U8() != 0);
        case PrimitiveType::Int32: return Value(I32());
        case PrimitiveType::Int64: return Value(I64());
        // The integer's bits are taken over as the float's bits; a cast would convert the number
        // instead.
        case PrimitiveType::Single: return Value(std::bit_cast<float>(I32()));
        case PrimitiveType::Double: return Value(std::bit_cast<double>(I64()));
        default: throw Malformed{};
    }
}

/// Reads one record at the current position (its type byte included) where a value is expected.
/// Libraries before it are read on the way. For null runs in arrays, *nullRun receives the count.
Slot Parser::ReadSlot(Position position, std::size_t depth, std::int32_t* nullRun) {
    auto type = static_cast<RecordType>(U8());
    while (type == RecordType::BinaryLibrary) {
        ReadLibrary();
        // Goes back to Run after each library, because the next byte may be the message end, which
        // is not accepted here.
        if (position == Position::TopLevel) return {};
        type = static_cast<RecordType>(U8());
    }
    Slot slot;
    switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            slot.ref = ReadClass(type, depth, position != Position::TopLevel);
            slot.isRef = true;
            return slot;
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            slot.ref = ReadArray(type, depth);
            slot.isRef = true;
            return slot;
        case RecordType::BinaryObjectString: {
            const std::int32_t id = I32();
            std::string text = Str();
            // The text is copied into the slot before it is moved into the table: the slot carries
            // the string itself, and the id stays available for later references to it.
            slot.value = Value(text);
            Register(id, std::move(text));
            return slot;
        }
        default:
            break;
    }
    if (position == Position::TopLevel) throw Malformed{};
    switch (type) {
        case RecordType::MemberReference:
            slot.ref = I32();
            slot.isRef = true;
            return slot;
        case RecordType::ObjectNull:
            // A lone null counts as a run of one, so ReadElements handles all nulls in one way.
            // Members pass no counter and take the default slot.
            if (nullRun) *nullRun = 1;
            return slot;
        case RecordType::MemberPrimitiveTyped:
            slot.value = ReadPrimitive(ReadPrimitiveType());
            return slot;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
            if (!nullRun) throw Malformed{};
            *nullRun = type == RecordType::ObjectNullMultiple256 ? U8() : I32();
            // A run of zero would look to ReadElements like an ordinary element, and a negative
            // one has no meaning.
            if (*nullRun <= 0) throw Malformed{};
            return slot;
        default:
            throw Malformed{};
    }
}

// Reads the layout in stream order: class name, member count, all names, all kind bytes, the extra
// type details in member order, and last the library id unless it is a system class.
std::shared_ptr<const ClassMeta> Parser::ReadMetadata(RecordType type) {
    auto meta = std::make_shared<ClassMeta>();
    meta->name = Str();
    const std::int32_t count = Count();
    Require(static_cast<std::size_t>(count));  // at least a byte per member name
    for (std::int32_t i = 0; i < count; ++i) meta->names.push_back(Str());
    // The kind bytes stand together ahead of the details, so they have to be collected before the
    // first detail can be interpreted.
    std::vector<BinaryType> kinds;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t kind = U8();
        if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) throw Malformed{};
        kinds.push_back(static_cast<BinaryType>(kind));
    }
    for (BinaryType kind : kinds) meta->types.push_back(ReadTypeInfo(kind));
    if (type == RecordType::ClassWithMembersAndTypes) {
        auto library = libraries_.find(I32());
        if (library == libraries_.end()) throw Malformed{};
        meta->library = library->second;
    }
    // For a class "P" of library "L1" with primitive members "x" and "y" this comes to 1 + 2 + 1 +
    // 1 = 5 bytes, charged again for each expanded copy.
    meta->textBytes = meta->name.size() + meta->library.size();
    for (std::size_t i = 0; i < meta->names.size(); ++i)
        meta->textBytes += meta->names[i].size() + meta->types[i].className.size() + meta->types[i].library.size();
    return meta;
}

std::int32_t Parser::ReadClass(RecordType type, std::size_t depth, bool inlined) {
    if (depth > limits_.maxDepth) throw Malformed{};
    const std::int32_t id = I32();
    std::shared_ptr<const ClassMeta> meta;
    if (type == RecordType::ClassWithId) {
        auto known = metadata_.find(I32());
        if (known == metadata_.end()) throw Malformed{};
        meta = known->second;
        // A repeated layout does not pass through Count, so its members are charged here;
        // otherwise a short record could add many slots for free.
        Budget(meta->names.size());
    } else {
        meta = ReadMetadata(type);
        // Stored before the members are read, since an object nested in them may already quote
        // this id for its layout. If the id is a duplicate, Register refuses it below.
        metadata_.emplace(id, meta);
    }
    RawClass object{meta, {}, inlined};
    for (const TypeInfo& memberType : meta->types) {
        if (memberType.binaryType == BinaryType::Primitive) {
            // Members declared primitive are bare values with no record byte in front.
            object.slots.push_back({ReadPrimitive(memberType.primitive), 0, false});
        } else {
            object.slots.push_back(ReadSlot(Position::Member, depth + 1, nullptr));
        }
    }
    Register(id, std::move(object));
    return id;
}

std::int32_t Parser::ReadArray(RecordType type, std::size_t depth) {
    if (depth > limits_.maxDepth) throw Malformed{};
    const std::int32_t id = I32();
    RawArray array;
    std::int32_t length = 0;
    if (type == RecordType::BinaryArray) {
        const std::uint8_t shape = U8();
        // The shape byte comes before the rank, and || keeps that reading order.
        if (shape > 1 || I32() != 1) throw Malformed{};  // single or jagged, rank 1
        length = Count();
        const std::uint8_t kind = U8();
        if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) throw Malformed{};
        array.elementType = ReadTypeInfo(static_cast<BinaryType>(kind));
    } else {
        length = Count();
        if (type == RecordType::ArraySinglePrimitive) array.elementType = TypeInfo::Primitive(ReadPrimitiveType());
        else if (type == RecordType::ArraySingleString) array.elementType = TypeInfo::String();
        else array.elementType = TypeInfo::Object();
    }
    if (array.elementType.binaryType == BinaryType::Primitive) {
        Require(static_cast<std::size_t>(length));  // a byte or more per element, before anything is allocated
        for (std::int32_t i = 0; i < length; ++i)
            array.slots.push_back({ReadPrimitive(array.elementType.primitive), 0, false});
    } else {
        ReadElements(array, length, depth);
    }
    Register(id, std::move(array));
    return id;
}

// Fills the array record by record, where one record may cover several elements. For length 5, a
// string, a run of three nulls and a string move i from 0 to 1, 4 and 5.
void Parser::ReadElements(RawArray& array, std::int32_t length, std::size_t depth) {
    for (std::int32_t i = 0; i < length;) {
        std::int32_t nulls = 0;
        Slot slot = ReadSlot(Position::Element, depth + 1, &nulls);
        if (nulls > 0) {
            // A run may not reach past the declared length, which is what Count charged to the
            // budget.
            if (nulls > length - i) throw Malformed{};
            // The added slots are default ones, that is, nulls.
            array.slots.resize(array.slots.size() + static_cast<std::size_t>(nulls));
            i += nulls;
        } else {
            array.slots.push_back(std::move(slot));
            ++i;
        }
    }
}

Value Parser::ResolveSlot(const Slot& slot, std::size_t depth) {
    // Counts per visit, so an array of 10 elements referred to twice costs 20 here besides the two
    // references. This stops small streams that multiply through shared objects.
    if (++resolved_ > limits_.maxElements) throw Malformed{};
    if (slot.isRef) return Resolve(slot.ref, depth + 1);
    // A string held in the slot is charged here; one reached by reference is charged in Resolve.
    if (const auto* text = slot.value.As<std::string>()) ChargeExpanded(text->size());
    return slot.value;
}

/// Expands the object of id into a tree. An object met again below itself is a cycle and refused.
Value Parser::Resolve(std::int32_t id, std::size_t depth) {
    if (depth > limits_.maxDepth) throw Malformed{};
    auto found = objects_.find(id);
    if (found == objects_.end()) throw Malformed{};
    if (const auto* text = std::get_if<std::string>(&found->second)) {
        ChargeExpanded(text->size());
        return Value(*text);
    }
    // The id stays in the set while its members are expanded, so meeting it again in there makes
    // the insert fail.
    if (!resolving_.insert(id).second) throw Malformed{};
    Value result;
    if (const auto* raw = std::get_if<RawClass>(&found->second)) {
        ChargeExpanded(raw->meta->textBytes);
        auto object = std::make_shared<ClassObject>();
        object->name = raw->meta->name;
        object->library = raw->meta->library;
        object->valueType = raw->inlined;
        for (std::size_t i = 0; i < raw->slots.size(); ++i)
            object->members.push_back({raw->meta->names[i], raw->meta->types[i], ResolveSlot(raw->slots[i], depth)});
        result = Value(object);
    } else {
        const auto& rawArray = std::get<RawArray>(found->second);
        auto array = std::make_shared<ArrayObject>();
        array->elementType = rawArray.elementType;
        for (const Slot& slot : rawArray.slots) array->items.push_back(ResolveSlot(slot, depth));
        result = Value(array);
    }
    // Taken off the path so that a later sibling may refer to the same object and get its own
    // copy.
    resolving_.erase(id);
    return result;
}

}  // namespace

// Each call has its own parser, so nothing carries over between streams. Running out of memory
// gives the same empty result as malformed input.
std::optional<ClassObject> NrbfReader::Read(std::span<const std::uint8_t> bytes, const ReaderLimits& limits) {
    try {
        return Parser(bytes, limits).Run();
    } catch (const Malformed&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace engine::nrbf

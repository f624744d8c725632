/*
 * Feeds hand-built binary streams to the reader, which must return an object for a sound stream
 * and none for a damaged one. SimpleClass and StringList append single records to a Bytes builder,
 * and ValidSimple joins them into a full stream; the damaged cases alter that stream or write
 * their own. Object ids tie the records together, so whatever a helper refers to has to be added
 * by its caller. The last tests read sound streams under lowered limits.
 */
#include "engine/serialization/NrbfReader.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/serialization/Nrbf.hpp"
#include "engine/serialization/NrbfBytes.hpp"

using engine::Nrbf;
using engine::nrbf::NrbfReader;
using nrbf_test::Bytes;

namespace {

// TypeName and the names in Reflect must match the class and member names that SimpleClass writes,
// as the stream identifies them by text.
struct Simple {
    static constexpr const char* TypeName = "Simple";
    int count = 0;
    std::string name;
    std::vector<std::string> tags;
    template <class V>
    void Reflect(V& v) { v("count", count); v("name", name); v("tags", tags); }
};

// Appears twice in a stream: as the declared class of the tags member and as the name of the list
// record itself.
const std::string kStringList =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

/// The class record of Simple with id 1, up to its member values.
Bytes& SimpleClass(Bytes& b, std::int32_t libraryId = 2) {
    // 5 opens a class record that carries its member types, 1 is its object id, which the header
    // names as the root, and 3 is the number of members. The caller must go on with three values
    // in the order count, name, tags.
    b.U8(5).I32(1).Str("Simple").I32(3).Str("count").Str("name").Str("tags");
    b.U8(0).U8(1).U8(3);              // Primitive, String, SystemClass
    b.U8(8).Str(kStringList);         // Int32; the list's class name
    return b.I32(libraryId);
}

/// The list record (id 4) with _items referring to id 5, holding `size` elements.
Bytes& StringList(Bytes& b, std::int32_t size = 2) {
    // 4 opens a system class record, which has no library id, unlike the one above.
    b.U8(4).I32(4).Str(kStringList).I32(3).Str("_items").Str("_size").Str("_version");
    b.U8(6).U8(0).U8(0).U8(8).U8(8);  // StringArray, Int32, Int32
    // The size is written separately from the length of the array, which lets a case claim more
    // elements than array 5 has.
    return b.U8(9).I32(5).I32(size).I32(2);
}

/// A stream as the .NET formatter writes a Simple{7, "hi", ["a", "hi"]} whose list has capacity 4:
/// the name string is shared by reference, and the spare capacity is a run of nulls.
Bytes ValidSimple() {
    Bytes b;
    b.Header().Library(2);
    // The values are 7, then string 3 with the text hi, then a reference (9) to list 4, which is
    // only written afterwards.
    SimpleClass(b).I32(7).U8(6).I32(3).Str("hi").U8(9).I32(4);
    StringList(b);
    // Array 5 has 4 slots: string 6, a reference back to string 3, and a run (13) of 2 nulls, so 1
    // + 1 + 2 = 4. The list's size of 2 then keeps only the first two.
    b.U8(17).I32(5).I32(4).U8(6).I32(6).Str("a").U8(9).I32(3).U8(13).U8(2);
    return b.End();
}

TEST(NrbfReaderTest, ReadsAStreamWrittenByTheFormatter) {
    auto simple = Nrbf::Deserialize<Simple>(ValidSimple().data);
    ASSERT_TRUE(simple);
    EXPECT_EQ(simple->count, 7);
    EXPECT_EQ(simple->name, "hi");
    EXPECT_EQ(simple->tags, (std::vector<std::string>{"a", "hi"}));

    Bytes followed = ValidSimple();
    followed.U8(0x63).U8(0);  // reading stops at the message end
    EXPECT_TRUE(Nrbf::Deserialize<Simple>(followed.data));
}

TEST(NrbfReaderTest, MalformedStreamsGiveNone) {
    struct Case {
        const char* what;
        // End returns a reference to the local builder, but the deduced return type of a lambda
        // drops the reference, so the stream is copied out before the local is gone.
        std::function<Bytes()> build;
    };
    const Case cases[] = {
        {"unknown record type at top level", [] { Bytes b = ValidSimple(); b.data.insert(b.data.end() - 1, 0x63); return b; }},
        {"class record without member types (3)", [] { Bytes b; b.Header().U8(3).I32(1).Str("Simple").I32(0); return b.End(); }},
        {"wrong format version", [] { Bytes b; b.U8(0).I32(1).I32(-1).I32(2).I32(0).Library(2); SimpleClass(b); return b; }},
        {"no message end", [] { Bytes b = ValidSimple(); b.data.pop_back(); return b; }},
        {"huge string length", [] {
             Bytes b;
             // Each length byte gives 7 bits, lowest first: four times 0x7f and then 0x07 make
             // 0x7fffffff, with no text behind it.
             b.Header().Library(2).U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x07);
             return b.End();
         }},
        {"length prefix of six bytes", [] {
             Bytes b;
             // The value itself would be just 1, but five bytes in a row ask for another one. Five
             // bytes already hold 35 bits, enough for a 32-bit length, so a sixth must be refused.
             b.Header().Library(2).U8(6).I32(1).U8(0x81).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x00);
             return b.End();
         }},
        {"string just over the limit", [] { Bytes b; b.Header().U8(6).I32(1).Str(std::string((1u << 20) + 1, 'x')); return b.End(); }},
        {"huge array count", [] { Bytes b; b.Header().U8(17).I32(1).I32(0x7fffffff).U8(13).U8(2); return b.End(); }},
        {"huge primitive array count", [] { Bytes b; b.Header().U8(15).I32(1).I32(0x7fffffff).U8(8).I32(1); return b.End(); }},
        {"negative member count", [] { Bytes b; b.Header().Library(2).U8(5).I32(1).Str("Simple").I32(-1); return b.End(); }},
        {"null run past the array's end", [] {
             Bytes b;
             b.Header().Library(2);
             SimpleClass(b).I32(7).U8(6).I32(3).Str("hi").U8(9).I32(4);
             StringList(b);
             // One string, one reference and a run of 3 nulls make 5 elements for 4 slots.
             b.U8(17).I32(5).I32(4).U8(6).I32(6).Str("a").U8(9).I32(3).U8(13).U8(3);
             return b.End();
         }},
        {"dangling reference", [] {
             Bytes b;
             b.Header().Library(2);
             SimpleClass(b).I32(7).U8(6).I32(3).Str("hi").U8(9).I32(99);
             return b.End();
         }},
        {"object referring to itself", [] {
             Bytes b;
             b.Header().Library(2);
             b.U8(5).I32(1).Str("Node").I32(1).Str("child").U8(4).Str("Node").I32(2).I32(2).U8(9).I32(1);
             return b.End();
         }},
        {"cycle through two objects", [] {
             Bytes b;
             b.Header().Library(2);
             b.U8(5).I32(1).Str("Node").I32(1).Str("child").U8(4).Str("Node").I32(2).I32(2).U8(9).I32(3);
             // 1 opens a class record that borrows the member layout of object 1. Object 3 points
             // back to object 1, which closes the ring.
             b.U8(1).I32(3).I32(1).U8(9).I32(1);
             return b.End();
         }},
        {"duplicate object id", [] {
             Bytes b;
             b.Header().Library(2);
             SimpleClass(b).I32(7).U8(6).I32(3).Str("hi").U8(9).I32(4);
             StringList(b);
             // Id 3 already belongs to the string hi.
             b.U8(17).I32(5).I32(2).U8(6).I32(3).Str("again").U8(10);
             return b.End();
         }},
        {"class with id of unknown metadata", [] { Bytes b; b.Header().U8(1).I32(1).I32(42); return b.End(); }},
        {"class of an unknown library", [] { Bytes b; b.Header(); SimpleClass(b, 9).I32(7).U8(10).U8(10); return b.End(); }},
        {"unsupported primitive (Decimal)", [] {
             Bytes b;
             b.Header().Library(2).U8(5).I32(1).Str("Simple").I32(1).Str("count").U8(0).U8(5).I32(2).Str("1");
             return b.End();
         }},
        {"member reference at top level", [] { Bytes b; b.Header().U8(9).I32(1); return b.End(); }},
        {"root is a string", [] { Bytes b; b.Header().U8(6).I32(1).Str("Simple"); return b.End(); }},
        {"root id missing", [] { Bytes b = ValidSimple(); b.data[1] = 8; return b; }},
        {"list size over its items", [] {
             Bytes b;
             b.Header().Library(2);
             SimpleClass(b).I32(7).U8(6).I32(3).Str("hi").U8(9).I32(4);
             // The list claims 5 elements while array 5 below has only 4 slots.
             StringList(b, 5);
             b.U8(17).I32(5).I32(4).U8(6).I32(6).Str("a").U8(9).I32(3).U8(13).U8(2);
             return b.End();
         }},
        {"text member holding a number", [] {
             Bytes b;
             b.Header().Library(2);
             // The first 8 opens a primitive value and the second gives its type, Int32, so name
             // receives the number 5 instead of a string.
             SimpleClass(b).I32(7).U8(8).U8(8).I32(5).U8(10);
             return b.End();
         }},
    };
    // The sound stream has to pass first; otherwise the cases below could fail for a reason they
    // all share and prove nothing.
    ASSERT_TRUE(Nrbf::Deserialize<Simple>(ValidSimple().data));
    for (const Case& c : cases) EXPECT_FALSE(Nrbf::Deserialize<Simple>(c.build().data)) << c.what;
}

TEST(NrbfReaderTest, ExpandingSharedObjectsIsBounded) {
    // One long string referred to from every element: cheap to send, costly to copy out.
    Bytes b;
    b.Header().U8(4).I32(1).Str("Holder").I32(1).Str("items").U8(5).U8(9).I32(2);
    b.U8(16).I32(2).I32(100).U8(6).I32(3).Str(std::string(1000, 'x'));
    // Slot 0 holds the string itself and the other 99 each refer to it with 5 bytes.
    for (int i = 1; i < 100; ++i) b.U8(9).I32(3);
    b.End();
    engine::nrbf::ReaderLimits limits;
    // Copied out, the text takes 100 * 1000 = 100,000 bytes, which fits this limit but not the
    // 50,000 set further down.
    limits.maxExpandedBytes = 200'000;
    auto holder = NrbfReader::Read(b.data, limits);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->Find("items")->value.AsArray()->items.size(), 100u);
    limits.maxExpandedBytes = 50'000;
    EXPECT_FALSE(NrbfReader::Read(b.data, limits));
}

TEST(NrbfReaderTest, LimitsAreTheCallersToChoose) {
    const Bytes stream = ValidSimple();
    engine::nrbf::ReaderLimits tight;
    tight.maxElements = 5;  // three members, three list members, then the array overflows
    EXPECT_FALSE(NrbfReader::Read(stream.data, tight));
    // Raised again so that the string limit alone can cause the next refusal: hi has 2 bytes and
    // only 1 is allowed.
    tight.maxElements = 1000;
    tight.maxStringBytes = 1;
    EXPECT_FALSE(NrbfReader::Read(stream.data, tight));
    // Under the default limits the same stream reads, so the two refusals come from the limits and
    // not from the data.
    EXPECT_TRUE(NrbfReader::Read(stream.data));
}

}  // namespace

/*
 * Checks that values written to bytes come back equal, and that bytes which do not hold the wanted
 * class yield an empty optional. The vector type under test widens two, three or four components
 * to four, so one stored form serves all sizes. Two local record types give the serialiser
 * something to nest vectors in and something to mistake for a vector.
 */
#include "game/core/ByteSeriliazer.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// A small record of the kind the mod-vehicle data writes: named vectors and a name.
struct VectorSet {
    static constexpr const char* TypeName = "VectorSet";
    std::string name;
    std::map<std::string, ByteSeriliazer::Vector> vectors;

    // The visitor receives each field by reference under a name, so the same function serves
    // writing and reading and both see the fields in one order.
    template <class V> void Reflect(V& v) {
        v("name", name);
        v("vectors", vectors);
    }
};

struct OtherRecord {
    static constexpr const char* TypeName = "OtherRecord";
    int value = 0;

    template <class V> void Reflect(V& v) { v("value", value); }
};

}  // namespace

TEST(ByteSeriliazerTest, VectorFillsMissingComponentsWithZero) {
    EXPECT_EQ(ByteSeriliazer::Vector(Vector2(1, 2)), ByteSeriliazer::Vector(Vector4(1, 2, 0, 0)));
    EXPECT_EQ(ByteSeriliazer::Vector(Vector3(1, 2, 3)), ByteSeriliazer::Vector(Vector4(1, 2, 3, 0)));

    // Four distinct components show which ones each accessor keeps. AsVector2 clears z, and the
    // last comparison covers only x, y and z, so w is checked on the field itself.
    const ByteSeriliazer::Vector v(Vector4(1, 2, 3, 4));
    EXPECT_EQ(v.w, 4.0f);
    EXPECT_EQ(v.AsVector2(), Vector3(1, 2, 0));
    EXPECT_EQ(v.AsVector3(), Vector3(1, 2, 3));
    EXPECT_EQ(v.AsVector4(), Vector3(1, 2, 3));
}

TEST(ByteSeriliazerTest, RoundTripKeepsVectorsAloneAndInsideARecord) {
    const ByteSeriliazer::Vector alone(Vector4(1.5f, -2, 3, 4));
    auto bytes = ByteSeriliazer::Seriliaze(alone);
    ASSERT_FALSE(bytes.empty());
    auto back = ByteSeriliazer::Deseriliaze<ByteSeriliazer::Vector>(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, alone);

    VectorSet set;
    set.name = "wheel";
    set.vectors = {{"offset", ByteSeriliazer::Vector(Vector3(0, 0.5f, 1))}, {"scale", ByteSeriliazer::Vector(Vector2(2, 2))}};
    auto setBack = ByteSeriliazer::Deseriliaze<VectorSet>(ByteSeriliazer::Seriliaze(set));
    ASSERT_TRUE(setBack.has_value());
    EXPECT_EQ(setBack->name, "wheel");
    EXPECT_EQ(setBack->vectors, set.vectors);
}

TEST(ByteSeriliazerTest, BytesThatAreNotTheWantedClassGiveNone) {
    OtherRecord other;
    other.value = 7;
    // These bytes are well formed, so the refusal has to come from the class they were written
    // from and not from damage.
    const auto otherBytes = ByteSeriliazer::Seriliaze(other);
    EXPECT_FALSE(ByteSeriliazer::Deseriliaze<ByteSeriliazer::Vector>(otherBytes).has_value());

    const std::vector<std::uint8_t> garbage{0x00, 0x01, 0xff, 0xff, 0xff, 0xff, 0x7f};
    EXPECT_FALSE(ByteSeriliazer::Deseriliaze<ByteSeriliazer::Vector>(garbage).has_value());
    EXPECT_FALSE(ByteSeriliazer::Deseriliaze<ByteSeriliazer::Vector>({}).has_value());

    auto truncated = ByteSeriliazer::Seriliaze(ByteSeriliazer::Vector(Vector2(1, 1)));
    // Half of a valid record starts correctly and ends too early, which the reader must report as
    // none instead of returning a partly filled vector.
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(ByteSeriliazer::Deseriliaze<ByteSeriliazer::Vector>(truncated).has_value());
}

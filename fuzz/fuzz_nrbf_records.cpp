// The game's records that have a binary form, read from any bytes: a record read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzCheck.hpp"
#include "game/core/ByteSeriliazer.hpp"
#include "game/core/CatalogueRecords.hpp"

namespace {

using busgame::fuzz::Check;

// Reads the stream as a T; when that works, its bytes written and read again give the same bytes.
template <class T>
void RoundTrip(std::span<const std::uint8_t> input) {
    auto record = ByteSeriliazer::Deseriliaze<T>(input);
    if (!record) return;  // not a T: the documented answer
    const std::vector<std::uint8_t> bytes = ByteSeriliazer::Seriliaze(*record);
    auto again = ByteSeriliazer::Deseriliaze<T>(bytes);
    Check(again.has_value(), "a written record reads back", T::TypeName);
    Check(ByteSeriliazer::Seriliaze(*again) == bytes, "a record read back writes the same bytes", T::TypeName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    RoundTrip<ByteSeriliazer::Vector>(input);
    RoundTrip<Bus>(input);
    RoundTrip<City>(input);
    RoundTrip<Fare>(input);
    RoundTrip<Steer>(input);
    RoundTrip<VehicleGroup>(input);
    return 0;
}

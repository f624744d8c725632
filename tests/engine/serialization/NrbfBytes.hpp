// Builds MS-NRBF byte streams by hand for the reader and writer tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nrbf_test {

struct Bytes {
    std::vector<std::uint8_t> data;

    Bytes& U8(std::uint8_t b) { data.push_back(b); return *this; }
    Bytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    /// A length-prefixed string with the 7-bit length encoding.
    Bytes& Str(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            data.push_back(n ? (b | 0x80) : b);
        } while (n);
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    Bytes& Library(std::int32_t id, const std::string& name = "lib") { return U8(12).I32(id).Str(name); }
    Bytes& End() { return U8(11); }
};

}  // namespace nrbf_test

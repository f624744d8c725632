// Property checks of the fuzz targets: a broken property stops the run like a crash, with its message.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace busgame::fuzz {

/// Stops the program when condition is false; libFuzzer then keeps the input as a crash.
inline void Check(bool condition, const char* property, const std::string& detail = {}) {
    if (condition) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", property);
    if (!detail.empty()) std::fprintf(stderr, "%s\n", detail.c_str());
    std::abort();
}

/// The bytes of text with everything outside printable ASCII escaped, for the property messages.
inline std::string Printable(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

/// Any float of the input's bits, NaNs and infinities included (FuzzedDataProvider gives finite ones only).
template <class Provider>
float AnyFloat(Provider& in) {
    return std::bit_cast<float>(in.template ConsumeIntegral<std::uint32_t>());
}

/// Any double of the input's bits, NaNs and infinities included.
template <class Provider>
double AnyDouble(Provider& in) {
    return std::bit_cast<double>(in.template ConsumeIntegral<std::uint64_t>());
}

}  // namespace busgame::fuzz

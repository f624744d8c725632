// Property checks of the fuzz targets: a broken property stops the run like a crash, with its message.
#pragma once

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

}  // namespace busgame::fuzz

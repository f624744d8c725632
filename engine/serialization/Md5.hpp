// MD5 digests (RFC 1321) of byte strings as lower-case hexadecimal text.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct Md5 {
    /// The MD5 digest of bytes (for text: its UTF-8 bytes) as 32 lower-case hexadecimal digits.
    static std::string HexDigest(std::string_view bytes);
};

}  // namespace engine

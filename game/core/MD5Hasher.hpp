// MD5 digests of texts as lower-case hexadecimal, and their verification.
#pragma once

#include <string>

#include "engine/serialization/Md5.hpp"

/// Static; touches no engine object, so it may run on any thread.
class MD5Hasher {
public:
    MD5Hasher() = delete;

    /// The MD5 digest (RFC 1321) of text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string GetMd5Hash(const std::string& text);
    /// The same, computed with the given digest instance.
    static std::string GetMd5Hash(const engine::Md5& hasher, const std::string& text);
    /// True when the digest of text equals hash, ignoring the case of the hexadecimal digits.
    static bool VerifyMd5Hash(const std::string& text, const std::string& hash);
};

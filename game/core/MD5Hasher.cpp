/*
 * Hashes text through the engine's digest class; verification hashes the text again and compares
 * hexadecimal digits.
 */
#include "game/core/MD5Hasher.hpp"

#include <algorithm>
#include <cctype>

std::string MD5Hasher::GetMd5Hash(const std::string& text) { return GetMd5Hash(engine::Md5{}, text); }

std::string MD5Hasher::GetMd5Hash(const engine::Md5& hasher, const std::string& text) {
    return hasher.HexDigest(text);
}

bool MD5Hasher::VerifyMd5Hash(const std::string& text, const std::string& hash) {
    const std::string digest = GetMd5Hash(text);
    // Ordinal comparison ignoring case, as for any text: lengths must match first.
    return digest.size() == hash.size() &&
           std::equal(digest.begin(), digest.end(), hash.begin(), [](char a, char b) {
               // The casts matter because toupper is undefined for negative values other than EOF,
               // which a plain char may hold.
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
}

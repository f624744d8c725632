/*
 * Writes and reads JSON text and converts numbers between C++ and JSON values. Dump walks a
 * document recursively and appends compact text to a single string, formatting floats itself so
 * that they keep a fractional part. Parse, FromFloat, FromDouble and ToInteger report unusable
 * input through an empty optional or a JSON null.
 */
#include "engine/serialization/Json.hpp"

#include <charconv>
#include <cmath>

namespace engine::json_detail {
namespace {

std::string QuotedString(const std::string& text) {
    // Invalid UTF-8 is written with replacement characters rather than failing the whole document.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Starts from the shortest digits that read back as the same double, then makes sure a decimal
// point is present, so the number parses as a float again. 5 becomes "5.0", and 100000, which
// to_chars writes as "1e+05", becomes "1.0e+05".
std::string FormatNumber(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find('.') != std::string::npos) return text;
    const auto exponent = text.find('e');
    if (exponent == std::string::npos) return text + ".0";
    return text.insert(exponent, ".0");
}

void DumpTo(const Json& value, std::string& out) {
    switch (value.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) out += ',';
                first = false;
                out += QuotedString(it.key());
                out += ':';
                DumpTo(*it, out);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ',';
                first = false;
                DumpTo(item, out);
            }
            out += ']';
            break;
        }
        case Json::value_t::number_float:
            out += FormatNumber(value.get<double>());
            break;
        case Json::value_t::string:
            out += QuotedString(value.get_ref<const std::string&>());
            break;
        // Integers, booleans and null need no special form, so the library writes them.
        default:
            out += value.dump();
            break;
    }
}

}  // namespace

std::string Dump(const Json& document) {
    std::string out;
    DumpTo(document, out);
    return out;
}

std::optional<Json> Parse(std::string_view text) {
    // The last argument turns exceptions off; a syntax error then yields a discarded value. The
    // valid text "null" still gives a document, distinct from nullopt.
    Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) return std::nullopt;
    return document;
}

Json FromFloat(float value) {
    // JSON has no notation for infinity or NaN, so null stands in for them.
    if (!std::isfinite(value)) return Json(nullptr);
    // The float's own shortest digits, read as a double, print back as those digits (0.1f gives 0.1,
    // not 0.100000001490116).
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0.0;
    std::from_chars(buffer, written.ptr, widened);
    return Json(widened);
}

Json FromDouble(double value) {
    if (!std::isfinite(value)) return Json(nullptr);
    return Json(value);
}

std::optional<long long> ToInteger(const Json& value, long long lo, long long hi) {
    // Tested first because is_number_integer is also true for unsigned values, and one beyond the
    // signed range would turn negative if read as long long.
    if (value.is_number_unsigned()) {
        auto n = value.get<unsigned long long>();
        if (n > static_cast<unsigned long long>(hi)) return std::nullopt;
        return static_cast<long long>(n);
    }
    if (value.is_number_integer()) {
        auto n = value.get<long long>();
        if (n < lo || n > hi) return std::nullopt;
        return n;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // Whole floats are accepted: 3.0 gives 3, while 3.5 is refused. NaN fails too, as it never
        // equals its own floor.
        if (d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return std::nullopt;
        return static_cast<long long>(d);
    }
    return std::nullopt;
}

}  // namespace engine::json_detail

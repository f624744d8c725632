// The composite and number formatter on any pattern, specifier, culture and argument: it never throws,
// gives the same text for the same call, keeps brace-free patterns as they are, fills an item as
// Format::Number does, and prints integers and round-trip floats so that they read back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "FuzzCheck.hpp"
#include "engine/text/Culture.hpp"
#include "engine/text/Format.hpp"

namespace {

using busgame::fuzz::Check;
using busgame::fuzz::Printable;
using engine::Culture;
using engine::Format;
using engine::FormatArg;

// Draws one argument of a random kind. Once the input has run out, the provider returns the lower
// bound of a range and false for a flag, so the argument becomes a boolean false.
FormatArg MakeArg(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0: return FormatArg(in.ConsumeBool());
        case 1: return FormatArg(in.ConsumeIntegral<long long>());
        case 2: return FormatArg(in.ConsumeIntegral<unsigned long long>());
        // ConsumeFloatingPoint yields finite values only, so a NaN or an infinity can come only
        // from the helper on the other side of the choice.
        case 3: return FormatArg(in.ConsumeBool() ? in.ConsumeFloatingPoint<float>() : busgame::fuzz::AnyFloat(in));
        case 4: return FormatArg(in.ConsumeBool() ? in.ConsumeFloatingPoint<double>() : busgame::fuzz::AnyDouble(in));
        case 5: return FormatArg(in.ConsumeIntegral<int>());
        default: return FormatArg(in.ConsumeRandomLengthString(16));
    }
}

// The reference is used until the end of the run, so it must not depend on the temporary name
// handed to Get.
const Culture& PickCulture(FuzzedDataProvider& in) {
    static const char* const kNames[] = {"en-US", "id-ID", "de-DE", "en-GB", "id", "", "xx-YY"};
    if (in.ConsumeBool()) return Culture::Get(in.ConsumeRandomLengthString(8));
    // The range includes both ends, hence the minus one: seven names give indices 0 to 6.
    return Culture::Get(kNames[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kNames) - 1)]);
}

std::string Describe(const std::string& pattern, const Culture& culture) {
    return "pattern \"" + Printable(pattern) + "\" culture \"" + culture.name + "\"";
}

// Takes a callable rather than a finished text, so that the formatter runs inside the try block.
template <class Call>
std::string NoThrow(Call&& call, const std::string& what) {
    try {
        return call();
    } catch (const std::exception& e) {
        Check(false, "the formatter throws no exception", what + ": " + e.what());
    } catch (...) {
        Check(false, "the formatter throws no exception", what);
    }
    return {};
}

// Decides which checks apply: a brace in a specifier would change the item that CheckItem builds
// around it.
bool HasBrace(const std::string& text) { return text.find_first_of("{}") != std::string::npos; }

// Aligns as a format item does: a positive alignment puts the spaces in front, a negative one
// behind, and a text already wide enough is left uncut.
std::string Pad(const std::string& text, int alignment) {
    std::size_t shown = 0;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes. "é" is C3 A9, of which
    // only C3 counts, so an alignment of 3 adds two spaces.
    for (unsigned char b : text) shown += (b & 0xC0) != 0x80;
    const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    // The comparison comes first because the unsigned subtraction would wrap for a text wider than
    // the alignment.
    const std::string pad(width > shown ? width - shown : 0, ' ');
    return alignment > 0 ? pad + text : text + pad;
}

// The argument's text under the specifier through both entry points.
void CheckItem(const FormatArg& arg, const std::string& specifier, int alignment, const Culture& culture) {
    // The specifier goes in as the pattern, so a failure reported from here shows it under that
    // label.
    const std::string what = Describe(specifier, culture);
    const std::string number = NoThrow([&] { return Format::Number(arg, specifier, culture); }, what);
    Check(number == Format::Number(arg, specifier, culture), "the same call gives the same text", what);
    // This also skips the text and boolean checks at the end.
    if (HasBrace(specifier)) return;
    // Alignment -5 with specifier "N2" gives "{0,-5:N2}". Both parts are written even for
    // alignment 0 or an empty specifier.
    const std::string item = "{0," + std::to_string(alignment) + ":" + specifier + "}";
    const std::vector<FormatArg> args{arg};
    const std::string filled = NoThrow([&] { return Format::CompositeList(item, culture, args); }, what);
    Check(filled == Pad(number, alignment), "a format item holds the number of its specifier, aligned",
          what + " gives \"" + Printable(filled) + "\" for \"" + Printable(number) + "\"");
    // Neither this check nor the next looks at the specifier: it must have no effect on texts and
    // booleans.
    if (const auto* text = std::get_if<std::string>(&arg.value()))
        Check(number == *text, "a text argument prints as it is", what);
    if (const auto* flag = std::get_if<bool>(&arg.value()))
        Check(number == (*flag ? "True" : "False"), "a boolean prints True or False", what);
}

// Digits that read back as the value: integers under "D", finite floats under "R" (invariant culture).
void CheckReadsBack(const FormatArg& arg) {
    // strtod and strtof expect a point as the decimal mark in the C locale. With a comma they
    // would stop early and read "1,5" as 1.
    const Culture& invariant = Culture::Invariant();
    if (const auto* n = std::get_if<long long>(&arg.value())) {
        const std::string text = Format::Number(arg, "D", invariant);
        Check(text == std::to_string(*n), "an integer under D prints its decimal digits", text);
    } else if (const auto* u = std::get_if<unsigned long long>(&arg.value())) {
        const std::string text = Format::Number(arg, "D", invariant);
        Check(text == std::to_string(*u), "an integer under D prints its decimal digits", text);
    } else if (const auto* d = std::get_if<double>(&arg.value()); d && std::isfinite(*d)) {
        const std::string text = Format::Number(arg, "R", invariant);
        // Compares by value, so -0.0 and 0.0 count as equal. NaN never equals itself, which is why
        // the branch admits finite values only.
        Check(std::strtod(text.c_str(), nullptr) == *d, "a double under R reads back as itself", text);
    } else if (const auto* f = std::get_if<float>(&arg.value()); f && std::isfinite(*f)) {
        const std::string text = Format::Number(arg, "R", invariant);
        // Reads straight into a float, since going through double could round twice.
        Check(std::strtof(text.c_str(), nullptr) == *f, "a float under R reads back as itself", text);
    }
}

}  // namespace

// The order of the draws fixes what each input byte means, so changing it gives saved inputs
// another meaning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const Culture& culture = PickCulture(in);
    std::vector<FormatArg> args;
    // With no arguments only the pattern checks run, and the pattern may name items that have no
    // argument.
    const int count = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i) args.push_back(MakeArg(in));
    const std::string specifier = in.ConsumeRandomLengthString(24);
    const int alignment = in.ConsumeIntegralInRange(-30, 30);
    // Must be the last draw, as it takes everything that is left.
    const std::string pattern = in.ConsumeRemainingBytesAsString();

    const std::string what = Describe(pattern, culture);
    const std::string filled = NoThrow([&] { return Format::CompositeList(pattern, culture, args); }, what);
    Check(filled == Format::CompositeList(pattern, culture, args), "the same call gives the same text", what);
    if (!HasBrace(pattern)) Check(filled == pattern, "a pattern without braces comes back as it is", what);
    for (const FormatArg& arg : args) {
        CheckItem(arg, specifier, alignment, culture);
        CheckReadsBack(arg);
    }
    return 0;
}

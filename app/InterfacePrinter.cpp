/*
 * Prints the differences between two readings of the interface. Print takes a new reading when the
 * fingerprint has changed, compares it with the last one by section key, and then keeps it for the
 * next call.
 */
#include "app/InterfacePrinter.hpp"

#include <algorithm>

namespace {
// The result points into the given vector and is valid only until that vector changes; null means
// no such key.
const InterfaceProbe::Section* FindKey(const std::vector<InterfaceProbe::Section>& sections, const std::string& key) {
    const auto found = std::find_if(sections.begin(), sections.end(),
                                    [&key](const InterfaceProbe::Section& s) { return s.key == key; });
    return found == sections.end() ? nullptr : &*found;
}
}  // namespace

void InterfacePrinter::Print() {
    std::string fingerprint = InterfaceProbe::Fingerprint();
    // read_ lets the first call through whatever the fingerprint is, as there is nothing to
    // compare with yet.
    if (read_ && fingerprint == fingerprint_) {
        return;
    }
    read_ = true;
    fingerprint_ = std::move(fingerprint);
    std::vector<InterfaceProbe::Section> now = InterfaceProbe::Sections();
    // Closed sections come first, so a switch from one page to another reads as closing, then
    // opening.
    for (const InterfaceProbe::Section& old : shown_) {
        if (FindKey(now, old.key) == nullptr) {
            out_ << "[" << old.key << "] closed\n";
        }
    }
    for (const InterfaceProbe::Section& section : now) {
        const InterfaceProbe::Section* before = FindKey(shown_, section.key);
        if (before == nullptr || before->lines != section.lines) {
            PrintSection(section);
        }
    }
    // This has to come last, because both loops above still need the old sections.
    shown_ = std::move(now);
}

void InterfacePrinter::PrintSection(const InterfaceProbe::Section& section) {
    if (section.key == "loading bar" && section.lines.size() == 1) {
        out_ << section.lines.front() << '\n';
        return;
    }
    // One-line furniture stays on one line; pages and popups list their texts below the key.
    if (section.lines.size() == 1) {
        out_ << "[" << section.key << "] " << section.lines.front() << '\n';
        return;
    }
    // A section without lines also ends up here and prints its key alone.
    out_ << "[" << section.key << "]\n";
    for (const std::string& line : section.lines) {
        out_ << "    " << line << '\n';
    }
}

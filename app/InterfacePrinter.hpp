// Prints the interface as it changes: pages, popups, overlays, the loading bar and notifications.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "content/InterfaceProbe.hpp"

/// Call Print() after every frame: each section of the interface that opened or changed since the
/// last call is written with its texts and buttons, and each that closed as "[key] closed". The
/// loading bar is one line per displayed step, e.g. "[#####.....] 50% Loading Scene". The interface
/// is read again only when the probe's fingerprint of it changed.
class InterfacePrinter {
public:
    explicit InterfacePrinter(std::ostream& out) : out_(out) {}

    void Print();

private:
    void PrintSection(const InterfaceProbe::Section& section);

    std::ostream& out_;
    std::vector<InterfaceProbe::Section> shown_;
    /// InterfaceProbe::Fingerprint() when shown_ was read; equal now means nothing to print.
    std::string fingerprint_;
    bool read_ = false;
};

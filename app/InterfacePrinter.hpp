// Prints the interface as it changes: pages, popups, overlays, the loading bar and notifications.
#pragma once

#include <ostream>
#include <vector>

#include "content/InterfaceProbe.hpp"

/// Call Print() after every frame: each section of the interface that opened or changed since the
/// last call is written with its texts and buttons, and each that closed as "[key] closed". The
/// loading bar is one line per displayed step, e.g. "[#####.....] 50% Loading Scene".
class InterfacePrinter {
public:
    explicit InterfacePrinter(std::ostream& out) : out_(out) {}

    void Print();

private:
    void PrintSection(const InterfaceProbe::Section& section);

    std::ostream& out_;
    std::vector<InterfaceProbe::Section> shown_;
};

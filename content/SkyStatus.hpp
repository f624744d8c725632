// The sky and weather part of the runner's status line.
#pragma once

#include <string>

/// " | sky 21:30, lights on, rain heavy, lightning 2 flashes", or empty without a day/night controller.
std::string SkyStatus();

// Rain levels of the weather's rain scheduler, shared with the saved weather record.
#pragma once

/// The rain scheduler exposes this type as its state; values are stored as these integers.
enum class RainLevel { Stop = 0, RainLight = 1, RainMedium = 2, RainHeavy = 3 };

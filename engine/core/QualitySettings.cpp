/*
 * Keeps one process-wide level, 0 until set, stored without a range check; the second argument is
 * ignored.
 */
#include "engine/core/QualitySettings.hpp"

namespace engine {
namespace {
int& Level() {
    static int level = 0;
    return level;
}
}  // namespace

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) { Level() = level; }
int QualitySettings::GetQualityLevel() { return Level(); }
void QualitySettings::Reset() { Level() = 0; }

}  // namespace engine

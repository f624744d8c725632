// Pairs a benchmark with the baseline it is compared with, so the run prints ratios beside the times.
#pragma once

#include <string>

namespace bench {

/// Declares that every run of `family` ("BM_X/8") is compared with the run of `baseline` with the
/// same arguments ("BM_Base/8"). Call at static initialisation, next to the BENCHMARK lines.
bool CompareWithBaseline(const std::string& family, const std::string& baseline);

}  // namespace bench

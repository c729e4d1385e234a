#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

// What the benchmarks share: medians of repeated rounds and one table layout, so every figure
// is printed next to its baseline, the ratio and whether the ratio stays within its target.

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2.0;
}

enum class Goal { AtMost, AtLeast };

inline void PrintTableHeader(const char* measured, const char* baseline) {
    std::printf("%-34s %12s %12s %7s %9s  %s\n", "", measured, baseline, "ratio", "target",
                "result");
}

// One line: the figure, its baseline, their ratio and the verdict against the target ratio.
inline bool PrintTableRow(const char* label, double value, double baseline, Goal goal,
                          double limit) {
    const double ratio = baseline > 0.0 ? value / baseline : 0.0;
    const bool met =
        value > 0.0 && baseline > 0.0 && (goal == Goal::AtMost ? ratio <= limit : ratio >= limit);
    std::printf("%-34s %12.2f %12.2f %7.3f %3s %5.2f  %s\n", label, value, baseline, ratio,
                goal == Goal::AtMost ? "<=" : ">=", limit, met ? "met" : "not met");
    return met;
}

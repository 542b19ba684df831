#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// What every benchmark program prints: one tab-separated line per figure,
// read by tools/bench.sh into the table.
namespace bench {

struct Summary {
    double median = 0;
    double min = 0;
    double max = 0;
    size_t count = 0;
};

inline Summary summarise(std::vector<double> samples)
{
    Summary s;
    s.count = samples.size();
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    s.min = samples.front();
    s.max = samples.back();
    return s;
}

// `limit` is the target the median must not exceed; `display` says where
// the figure was taken (xvfb, offscreen). A missed target shows its gap, and
// `cause` says what keeps the figure there.
inline void printRow(const std::string &figure, const Summary &s, const std::string &unit, double limit,
                     const std::string &display, const std::string &note = {}, const std::string &cause = {})
{
    const bool met = s.count > 0 && s.median <= limit;
    char verdict[64];
    if (met)
        std::snprintf(verdict, sizeof verdict, "met");
    else if (s.count == 0)
        std::snprintf(verdict, sizeof verdict, "FAILED");
    else
        std::snprintf(verdict, sizeof verdict, "MISSED by %.0f%%", (s.median / limit - 1) * 100);
    std::string text = note;
    if (!met && !cause.empty())
        text += (text.empty() ? "" : "; ") + std::string("cause: ") + cause;
    std::printf("ROW\t%s\t%.3f\t%.3f\t%.3f\t%s\t%zu\t<= %g\t%s\t%s\t%s\n", figure.c_str(), s.median, s.min, s.max,
                unit.c_str(), s.count, limit, verdict, display.c_str(), text.c_str());
    std::fflush(stdout);
}

// A row whose figure could not be taken: it fails, saying why.
inline void printFailure(const std::string &figure, const std::string &display, const std::string &why)
{
    std::printf("ROW\t%s\t-\t-\t-\t-\t0\t-\tFAILED\t%s\t%s\n", figure.c_str(), display.c_str(), why.c_str());
    std::fflush(stdout);
}

// Ratios of two summaries: of their medians, of their mins and of their maxes.
inline Summary ratioOf(const Summary &a, const Summary &b)
{
    Summary r;
    r.median = a.median / b.median;
    r.min = a.min / b.min;
    r.max = a.max / b.max;
    r.count = std::min(a.count, b.count);
    return r;
}

// A figure with no target, shown for reading the others.
inline void printInfo(const std::string &figure, const Summary &s, const std::string &unit,
                      const std::string &display, const std::string &note = {})
{
    std::printf("ROW\t%s\t%.3f\t%.3f\t%.3f\t%s\t%zu\t-\t-\t%s\t%s\n", figure.c_str(), s.median, s.min, s.max,
                unit.c_str(), s.count, display.c_str(), note.c_str());
    std::fflush(stdout);
}

} // namespace bench

#pragma once

// Shared machines are noisy: the benchmarks run several times, and their
// ratios compare the fastest run of each, the one least disturbed. This
// reporter prints as the console reporter does, in colour only on a
// terminal, and keeps those fastest times, in each benchmark's own unit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#ifndef PENTAGON_BENCHMARK_VERSION
#error "PENTAGON_BENCHMARK_VERSION (Benchmark's major * 100 + minor) must be defined"
#endif

#ifdef _WIN32
#include <io.h>
#define PENTAGON_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define PENTAGON_ISATTY(fd) isatty(fd)
#endif

class FastestReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> real, cpu;

    FastestReporter() : ConsoleReporter(PENTAGON_ISATTY(1) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || skipped(run))
                continue;
            keepFastest(real, run.run_name.function_name, run.GetAdjustedRealTime());
            keepFastest(cpu, run.run_name.function_name, run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    // A run that stopped with an error, or (from Benchmark 1.8 on, which
    // says so in one field) was skipped, has no time worth keeping.
    static bool skipped(const Run &run)
    {
#if PENTAGON_BENCHMARK_VERSION >= 108
        return run.skipped != benchmark::internal::NotSkipped;
#else
        return run.error_occurred;
#endif
    }

    static void keepFastest(std::map<std::string, double> &m, const std::string &name, double t)
    {
        auto [it, added] = m.try_emplace(name, t);
        if (!added)
            it->second = std::min(it->second, t);
    }
};

#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TambleBench {

// The console report, keeping for every function and argument the fastest CPU
// time per unit of work among its runs: with repetitions the slower runs were
// disturbed. The benches print their own tables from it once the runs are done.
class FastestRunReporter : public benchmark::ConsoleReporter {
public:
    // How many units of work one iteration of a run does.
    using UnitsOf = std::function<double(const Run&)>;

    // By default a run does as many units as its first argument says, one
    // without arguments.
    FastestRunReporter();
    explicit FastestRunReporter(UnitsOf unitsOf);

    void ReportRuns(const std::vector<Run>& runs) override;

    // The fastest nanoseconds per unit of `function` run with `args` as the
    // library names them ("" without arguments, "300", "n:300/against:0").
    std::optional<double> nanosPerUnit(const std::string& function, const std::string& args = "") const;

    // The fastest nanoseconds per unit of `function` by its first argument.
    std::map<int64_t, double> byFirstArgument(const std::string& function) const;

    // The first argument of a run's arguments, 1 without arguments.
    static int64_t firstArgument(const std::string& args);

private:
    UnitsOf m_unitsOf;
    std::map<std::string, std::map<std::string, double>> m_nanosPerUnit;
};

// The main of every bench: runs the benchmarks the command line selects with
// this reporter, then hands it to `printRatios` for the bench's own tables.
// Returns the process's exit code.
int runBenchmarks(int argc, char** argv, const std::function<void(const FastestRunReporter&)>& printRatios,
                  FastestRunReporter::UnitsOf unitsOf = nullptr);

} // namespace TambleBench

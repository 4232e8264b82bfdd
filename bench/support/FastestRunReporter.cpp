/*
 * Keeps, for each benchmark function and each argument string, the fastest CPU time per unit of
 * work among its iteration runs, and still prints the usual console report. ReportRuns fills the
 * table as the library reports runs. nanosPerUnit and byFirstArgument read it only after all runs
 * are done. runBenchmarks ties these steps together in order: initialise, run, print the bench's
 * tables, shut down.
 */
#include "FastestRunReporter.h"

#include <utility>

namespace TambleBench {

FastestRunReporter::FastestRunReporter()
    : FastestRunReporter([](const Run& run) { return static_cast<double>(firstArgument(run.run_name.args)); }) {}

FastestRunReporter::FastestRunReporter(UnitsOf unitsOf) : m_unitsOf(std::move(unitsOf)) {}

void FastestRunReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregate rows such as mean or median, and runs that failed, would otherwise count as
        // candidates for the fastest.
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        // For example, 3 adjusted CPU time in milliseconds over 3000 units gives 3 / 1000 * 1e9 /
        // 3000 = 1000 ns per unit.
        double nanos = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9 /
                       m_unitsOf(run);
        // A repeated run of the same arguments keeps the slot and only lowers it.
        auto [slot, fresh] = m_nanosPerUnit[run.run_name.function_name].emplace(run.run_name.args, nanos);
        if (!fresh && nanos < slot->second)
            slot->second = nanos;
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> FastestRunReporter::nanosPerUnit(const std::string& function, const std::string& args) const {
    auto byArgs = m_nanosPerUnit.find(function);
    if (byArgs == m_nanosPerUnit.end())
        return std::nullopt;
    auto found = byArgs->second.find(args);
    if (found == byArgs->second.end())
        return std::nullopt;
    return found->second;
}

std::map<int64_t, double> FastestRunReporter::byFirstArgument(const std::string& function) const {
    std::map<int64_t, double> result;
    auto byArgs = m_nanosPerUnit.find(function);
    if (byArgs != m_nanosPerUnit.end())
        for (const auto& [args, nanos] : byArgs->second) {
            // Argument strings with the same first value, such as against:0 and against:1, merge
            // into the faster of them.
            auto [slot, fresh] = result.emplace(firstArgument(args), nanos);
            if (!fresh && nanos < slot->second)
                slot->second = nanos;
        }
    return result;
}

int64_t FastestRunReporter::firstArgument(const std::string& args) {
    if (args.empty())
        return 1;
    // Named arguments read "n:300/against:0".
    std::string first = args.substr(0, args.find('/'));
    size_t colon = first.find(':');
    // For example, "n:300/against:0" is cut to "n:300", then to "300", which reads as 300.
    return std::stoll(colon == std::string::npos ? first : first.substr(colon + 1));
}

int runBenchmarks(int argc, char** argv, const std::function<void(const FastestRunReporter&)>& printRatios,
                  FastestRunReporter::UnitsOf unitsOf) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FastestRunReporter reporter = unitsOf ? FastestRunReporter(std::move(unitsOf)) : FastestRunReporter();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The tables need every run's result, so they print only after all benchmarks have run.
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace TambleBench

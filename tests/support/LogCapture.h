/*
 * Records spdlog output for tests: while a LogCapture lives, a logger writing to its own sink is
 * the default, and each message reaching that sink is stored as a LogLine with level, text and
 * source location. lines() and at() read the stored lines, and clear() drops them. The destructor
 * restores the logger that was default at construction.
 */
#pragma once

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TambleTest {

struct LogLine {
    spdlog::level::level_enum level;
    std::string text;
    std::string function;
    std::string file;
    int line;
};

// Swaps the default logger for one that records every line (trace and up)
// for as long as it lives, then puts the old logger back.
class LogCapture {
public:
    LogCapture() : m_sink(std::make_shared<Sink>()), m_previous(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", m_sink);
        // Trace lets every level through; raising the default logger's level afterwards filters
        // what gets recorded.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(m_previous); }
    // Copies are deleted so only one destructor restores the saved logger.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return m_sink->lines; }
    void clear() { m_sink->lines.clear(); }

    // Lines of exactly this level.
    std::vector<LogLine> at(spdlog::level::level_enum level) const {
        std::vector<LogLine> out;
        for (const auto& line : m_sink->lines)
            if (line.level == level)
                out.push_back(line);
        return out;
    }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        std::vector<LogLine> lines;

    protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            // The payload is a view into spdlog's buffer, so the text is copied. Missing source
            // names become empty strings.
            lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size()),
                             msg.source.funcname ? msg.source.funcname : "",
                             msg.source.filename ? msg.source.filename : "", msg.source.line});
        }
        void flush_() override {}
    };

    std::shared_ptr<Sink> m_sink;
    std::shared_ptr<spdlog::logger> m_previous;
};

} // namespace TambleTest

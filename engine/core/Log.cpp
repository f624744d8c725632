/*
 * Routes every message through Write to one replaceable sink, which prints to standard output
 * until SetSink installs another.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <string>

namespace engine {
namespace {

// Writing by length prints percent signs and embedded zero bytes unchanged. The flush makes each
// line leave the stdio buffer at once.
void PrintLine(LogLevel level, std::string_view message) {
    const std::string line = Log::FormatLine(level, message);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = PrintLine;
    return sink;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) { CurrentSink()(level, message); }

// An empty sink restores PrintLine, so Write can call the current sink without a check. The
// previous one is returned for later restoring.
Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(PrintLine);
    return previous;
}

// Info text stays unprefixed, while a warning "low" becomes "Warning: low".
std::string Log::FormatLine(LogLevel level, std::string_view message) {
    switch (level) {
        case LogLevel::Warning: return "Warning: " + std::string(message);
        case LogLevel::Error: return "Error: " + std::string(message);
        case LogLevel::Info: break;
    }
    return std::string(message);
}

}  // namespace engine

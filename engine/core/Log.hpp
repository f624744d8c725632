// The engine's log: levelled lines written to a replaceable sink (stdout by default).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Static log. Lines go to the current sink; the default sink prints them to stdout, warnings and errors
/// with a level prefix. Tests replace the sink to record lines and keep the output quiet.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Installs a sink and returns the one it replaces; an empty sink restores the default printer.
    static Sink SetSink(Sink sink);
    /// The line the default printer writes for a message ("message", "Warning: message", "Error: message").
    static std::string FormatLine(LogLevel level, std::string_view message);
};

}  // namespace engine

#pragma once

// The process-wide log. A message carries type bits and reaches every consumer whose mask shares one of them.
// Any thread may log; whole messages are serialised.

#include "qor/base/types.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Qor {

/// The type bits of log messages, to be combined into masks.
enum LogType : U32
{
    LogNone = 0,
    LogFatalError = 0x1,
    LogError = 0x2,
    LogWarning = 0x4,
    LogConnection = 0x8,
    LogConnectionProtocol = 0x40,
    LogNetConnection = 0x80,
    LogEventConnection = 0x100,
    LogGhostConnection = 0x200,
    LogNetInterface = 0x400,
    LogPlatform = 0x800,
    LogNetBase = 0x1000,
    LogUDP = 0x2000,
    LogLevelLoaded = 0x4000,
    LogLuaObjectLifecycle = 0x8000,
    LuaLevelGenerator = 0x10000,
    LuaBotMessage = 0x20000,
    ServerFilter = 0x40000,    ///< Hosting: joins, quits, bans, level changes.
    LogServerSpare = 0x80000,  ///< Accepted by the server log; no message carries it.
    LogConfigurationError = 0x200000,
    LogLevelError = 0x400000,      ///< Faults in level files and bot zones.
    LogConsoleMessage = 0x800000,  ///< Script and console messages.
    LogAll = 0xFFFFFFFF,
};

/// Traces that a host switches on by hand to follow the traffic or the scripts' objects: they are written whole,
/// however many there are, where the lines of every other kind are bounded by the files and standard output.
constexpr U32 LogTraces = LogConnectionProtocol | LogNetConnection | LogEventConnection | LogGhostConnection |
                          LogNetInterface | LogPlatform | LogNetBase | LogUDP | LogLuaObjectLifecycle;

/// On whose behalf a line is logged. The host's own lines are those of no other source; a level's load, each script
/// and each peer flood the log on their own, so each has a bound of its own and a flood costs only its own lines.
struct LogSource
{
    enum class Of : U8
    {
        Host,
        Level,   ///< a level being loaded, whichever it is
        Script,  ///< one script, by its number
        Peer,    ///< one connection, by its number; 0 is every address not connected
    };

    Of of = Of::Host;
    U32 instance = 0;

    friend bool operator==(const LogSource&, const LogSource&) = default;
};

/// The source of what this thread logs, for as long as it lives; hosting events (`ServerFilter`, but not a line of
/// every type) are always the host's own. At the end of a level's load, the scope that began it says at once what the
/// load left out, so that its list of errors is told whole or with a count of what is missing before the level is done;
/// the scopes that the game's calls open within the load keep its gaps open.
class LogSourceScope
{
public:
    explicit LogSourceScope(LogSource source);
    ~LogSourceScope();
    LogSourceScope(const LogSourceScope&) = delete;
    LogSourceScope& operator=(const LogSourceScope&) = delete;

    /// Changes the source within the scope, as a call that runs one script after another learns whose turn it is.
    static void rename(LogSource source);

private:
    LogSource mOuter;
    bool mBeginsALoad;
};

/// The source that this thread logs for.
LogSource getLogSource();

/// Says what the bounded consumers have left out of lines of those sources whose stretch has ended. Called now and
/// then, so that the end of a gap is said even when no other line comes.
void sayEndedLogGaps();

/// Says every gap under way, as the program ends without tearing down the log.
void sayEveryLogGap();

class LogKindBound;

/// A destination for log lines. It is part of the chain for as long as it lives; the newest is asked first.
class LogConsumer
{
public:
    LogConsumer();
    virtual ~LogConsumer();
    LogConsumer(const LogConsumer&) = delete;
    LogConsumer& operator=(const LogConsumer&) = delete;

    void setMessageTypes(U32 mask);
    void setMessageTypeEnabled(U32 bits, bool enabled);
    bool accepts(U32 types) const { return (mFilterMask & types) != 0; }

    /// Ends the text with a line feed and writes it. A final backslash is dropped and keeps the line open instead.
    /// A line of a kind (the format that wrote it) is left out past what a consumer that bounds each kind takes of
    /// that kind and of its source; the lines that say so are written in its place.
    void writeLine(std::string_view text, const char* kind = nullptr, LogSource source = {});

    /// Writes what the bound says of the gaps that have ended, or of all those of a source that `of` names.
    void sayGaps(std::optional<LogSource::Of> of = std::nullopt);
    /// Says every gap under way, with what it left out, as the destination closes and nothing more would end it.
    void sayEveryGap();

    LogConsumer* getNext() const { return mNextConsumer; }

protected:
    /// Writes finished text. Called with the log locked, on the thread that logged it.
    virtual void logString(const char* line) = 0;

    /// Leaves the chain. A destructor calls this before it tears down what another thread's message would use.
    void detach();

    /// From now on takes of each kind of line only what `LogKindBound` allows.
    void boundEachKind();

private:
    /// Writes the lines that say where gaps begin and end.
    void writeSaid(const std::vector<std::string>& said);

    LogConsumer* mNextConsumer = nullptr;
    LogConsumer* mPrevConsumer = nullptr;
    U32 mFilterMask = LogAll;
    std::unique_ptr<LogKindBound> mKindBound;
};

/// Writes to a file, flushing every line, and bounds each kind of line. Lines that arrive while no file is open are
/// discarded.
class FileLogConsumer : public LogConsumer
{
public:
    FileLogConsumer() { boundEachKind(); }
    ~FileLogConsumer() override;

    /// Opens with a C file mode: "w" empties the file, "a" appends. Failure is fatal.
    void open(const std::string& path, const char* mode);

protected:
    void logString(const char* line) override;

private:
    void close();

    std::FILE* mFile = nullptr;
};

/// Writes to standard output, flushing every line, and bounds each kind of line.
class StdoutLogConsumer : public LogConsumer
{
public:
    StdoutLogConsumer() { boundEachKind(); }
    ~StdoutLogConsumer() override;

protected:
    void logString(const char* line) override;
};

LogConsumer* getFirstLogConsumer();

/// The format is the message's kind, which the files and standard output bound.
[[gnu::format(printf, 2, 3)]] void logMessage(U32 types, const char* format, ...);
[[gnu::format(printf, 2, 0)]] void logMessageV(U32 types, const char* format, va_list arguments);
[[gnu::format(printf, 1, 2)]] void logMessageAll(const char* format, ...);

/// As `logMessage`, for a line that its caller bounds by other means, as a script's lines are by the script's
/// allowance, or that is logged once for each of the host's own things, as the levels are listed at the start.
[[gnu::format(printf, 2, 3)]] void logBoundedElsewhere(U32 types, const char* format, ...);

/// The same for a finished text, as a script's line is, which is never a format; it is cut as a message is.
void logTextBoundedElsewhere(U32 types, std::string text);

/// Logs to one consumer only, whatever its mask.
[[gnu::format(printf, 2, 3)]] void logToConsumer(LogConsumer* consumer, const char* format, ...);

/// Hands finished text to every consumer that accepts one of the types, as a line of that kind when one is given, on
/// behalf of this thread's source.
void dispatchLogLine(U32 types, const std::string& text, const char* kind = nullptr);

/// The local time, as in "2025-04-01 Tue 09:05:00".
std::string getLogTimestamp();

/// The local time, as in "09:05".
std::string getLogTimeShort();

/// The local time, as in "09:05:00".
std::string getLogTimeOfDay();

/// A log switch known by name rather than by bit.
struct NamedLogType
{
    NamedLogType* next = nullptr;
    bool isEnabled = false;
    std::string name;
};

/// The switch of exactly that name; a new one starts disabled.
NamedLogType* findOrAddLogType(const char* name);

}  // namespace Qor

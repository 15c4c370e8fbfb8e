#include "qor/base/log.h"

#include "qor/base/assert.h"
#include "qor/base/data_chunker.h"
#include "qor/base/log_kind_bound.h"
#include "qor/base/text_cut.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <ctime>
#include <mutex>
#include <vector>

namespace Qor {

namespace {

constexpr U32 MessageBufferSize = 8192;
constexpr U32 TimeBufferSize = 40;
constexpr U32 LogTypeBlockSize = 4096;

constinit LogConsumer* gFirstConsumer = nullptr;

/// Guards the chain and the consumers. Recursive, because a consumer may itself log.
constinit std::recursive_mutex gLogLock;

constinit thread_local LogSource gSource;

/// A message longer than the buffer is cut where a character ends, which the byte after the cut tells.
std::string formatMessage(const char* format, va_list arguments)
{
    std::array<char, MessageBufferSize + 1> buffer;
    const int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    if (length < 0)
        return {};
    const std::string_view written(buffer.data(), std::min<std::size_t>(std::size_t(length), MessageBufferSize));
    return std::string(cutAtCharacter(written, MessageBufferSize - 1));
}

bool isAnyoneListening(U32 types)
{
    std::lock_guard lock(gLogLock);
    for (const LogConsumer* consumer = gFirstConsumer; consumer; consumer = consumer->getNext())
        if (consumer->accepts(types))
            return true;
    return false;
}

std::string formatLocalTime(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm localTime{};
    localtime_r(&now, &localTime);

    std::array<char, TimeBufferSize> buffer;
    return {buffer.data(), std::strftime(buffer.data(), buffer.size(), format, &localTime)};
}

/// The kind that the files and standard output bound a message by: its format, unless it is a trace.
const char* kindOf(U32 types, const char* format)
{
    return (types & ~LogTraces) != 0 ? format : nullptr;
}

void writeAndFlush(const char* line, std::FILE* file)
{
    std::fputs(line, file);
    std::fflush(file);
}

}  // namespace

LogConsumer::LogConsumer()
{
    std::lock_guard lock(gLogLock);
    mNextConsumer = gFirstConsumer;
    if (mNextConsumer)
        mNextConsumer->mPrevConsumer = this;
    gFirstConsumer = this;
}

LogConsumer::~LogConsumer()
{
    detach();
}

void LogConsumer::boundEachKind()
{
    std::lock_guard lock(gLogLock);
    mKindBound = std::make_unique<LogKindBound>();
}

void LogConsumer::detach()
{
    std::lock_guard lock(gLogLock);
    if (gFirstConsumer == this)
        gFirstConsumer = mNextConsumer;
    if (mPrevConsumer)
        mPrevConsumer->mNextConsumer = mNextConsumer;
    if (mNextConsumer)
        mNextConsumer->mPrevConsumer = mPrevConsumer;
    mPrevConsumer = nullptr;
    mNextConsumer = nullptr;
}

void LogConsumer::setMessageTypes(U32 mask)
{
    std::lock_guard lock(gLogLock);
    mFilterMask = mask;
}

void LogConsumer::setMessageTypeEnabled(U32 bits, bool enabled)
{
    std::lock_guard lock(gLogLock);
    mFilterMask = enabled ? mFilterMask | bits : mFilterMask & ~bits;
}

void LogConsumer::writeLine(std::string_view text, const char* kind, LogSource source)
{
    std::lock_guard lock(gLogLock);
    if (kind && mKindBound) {
        std::vector<std::string> said;
        const auto now = LogKindBound::Clock::now();
        if (mKindBound->isLeavingOut())
            mKindBound->sayGaps(now, std::nullopt, said);
        const bool isWritten = mKindBound->admit(kind, source, text, now, said);
        if (!said.empty())
            writeSaid(said);
        if (!isWritten)
            return;
    }

    // Copied only once the line is taken, and with room for its line end.
    std::string line;
    if (text.ends_with('\\')) {
        line = text.substr(0, text.size() - 1);
    } else {
        line.reserve(text.size() + 1);
        line.append(text).push_back('\n');
    }
    logString(line.c_str());
}

void LogConsumer::sayGaps(std::optional<LogSource::Of> of)
{
    std::lock_guard lock(gLogLock);
    if (!mKindBound || !mKindBound->isLeavingOut())
        return;
    std::vector<std::string> said;
    mKindBound->sayGaps(LogKindBound::Clock::now(), of, said);
    writeSaid(said);
}

void LogConsumer::sayEveryGap()
{
    std::lock_guard lock(gLogLock);
    if (!mKindBound || !mKindBound->isLeavingOut())
        return;
    std::vector<std::string> said;
    mKindBound->sayEveryGap(said);
    writeSaid(said);
}

void LogConsumer::writeSaid(const std::vector<std::string>& said)
{
    for (const std::string& line : said)
        logString((line + '\n').c_str());
}

FileLogConsumer::~FileLogConsumer()
{
    sayEveryGap();
    detach();
    close();
}

void FileLogConsumer::open(const std::string& path, const char* mode)
{
    std::lock_guard lock(gLogLock);
    sayEveryGap();
    close();
    mFile = std::fopen(path.c_str(), mode);
    QOR_ASSERT(mFile, "Can't open log file for writing!");
}

void FileLogConsumer::close()
{
    if (mFile)
        std::fclose(mFile);
    mFile = nullptr;
}

void FileLogConsumer::logString(const char* line)
{
    if (mFile)
        writeAndFlush(line, mFile);
}

StdoutLogConsumer::~StdoutLogConsumer()
{
    sayEveryGap();
    detach();
}

void StdoutLogConsumer::logString(const char* line)
{
    writeAndFlush(line, stdout);
}

LogConsumer* getFirstLogConsumer()
{
    std::lock_guard lock(gLogLock);
    return gFirstConsumer;
}

void logMessage(U32 types, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    logMessageV(types, format, arguments);
    va_end(arguments);
}

void logMessageV(U32 types, const char* format, va_list arguments)
{
    // The packet path logs every header and event; none of that is formatted unless someone asked for it.
    if (isAnyoneListening(types))
        dispatchLogLine(types, formatMessage(format, arguments), kindOf(types, format));
}

void logMessageAll(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    dispatchLogLine(LogAll, formatMessage(format, arguments), format);
    va_end(arguments);
}

void logBoundedElsewhere(U32 types, const char* format, ...)
{
    if (!isAnyoneListening(types))
        return;

    va_list arguments;
    va_start(arguments, format);
    dispatchLogLine(types, formatMessage(format, arguments));
    va_end(arguments);
}

void logTextBoundedElsewhere(U32 types, std::string text)
{
    if (!isAnyoneListening(types))
        return;
    // Up to its first zero byte, as a format would take it.
    text.resize(cutAtCharacter(std::string_view(text.c_str()), MessageBufferSize - 1).size());
    dispatchLogLine(types, text);
}

void logToConsumer(LogConsumer* consumer, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    consumer->writeLine(formatMessage(format, arguments));
    va_end(arguments);
}

void dispatchLogLine(U32 types, const std::string& text, const char* kind)
{
    // Hosting events are the host's own, whoever set them off, as a peer sets off its join. A line for every
    // destination (a timer's failure, a peer's wrong password) names every type, and stays its source's.
    const bool isHostingEvent = (types & ServerFilter) != 0 && types != LogAll;
    const LogSource source = isHostingEvent ? LogSource{} : gSource;
    std::lock_guard lock(gLogLock);
    for (LogConsumer* consumer = gFirstConsumer; consumer; consumer = consumer->getNext())
        if (consumer->accepts(types))
            consumer->writeLine(text, kind, source);
}

namespace {

/// Every consumer, whatever its mask: a stretch was begun where a line was left out, and its end is said there too.
void sayGapsEverywhere(std::optional<LogSource::Of> of)
{
    std::lock_guard lock(gLogLock);
    for (LogConsumer* consumer = gFirstConsumer; consumer; consumer = consumer->getNext())
        consumer->sayGaps(of);
}

}  // namespace

void sayEndedLogGaps()
{
    sayGapsEverywhere(std::nullopt);
}

void sayEveryLogGap()
{
    std::lock_guard lock(gLogLock);
    for (LogConsumer* consumer = gFirstConsumer; consumer; consumer = consumer->getNext())
        consumer->sayEveryGap();
}

LogSourceScope::LogSourceScope(LogSource source)
    : mOuter(gSource), mBeginsALoad(source.of == LogSource::Of::Level && mOuter.of != LogSource::Of::Level)
{
    gSource = source;
}

LogSourceScope::~LogSourceScope()
{
    if (mBeginsALoad)
        sayGapsEverywhere(LogSource::Of::Level);
    gSource = mOuter;
}

void LogSourceScope::rename(LogSource source)
{
    gSource = source;
}

LogSource getLogSource()
{
    return gSource;
}

std::string getLogTimestamp()
{
    return formatLocalTime("%Y-%m-%d %a %H:%M:%S");
}

std::string getLogTimeShort()
{
    return formatLocalTime("%H:%M");
}

std::string getLogTimeOfDay()
{
    return formatLocalTime("%H:%M:%S");
}

NamedLogType* findOrAddLogType(const char* name)
{
    // Never destroyed, so that the switches outlive every static object that holds one.
    static auto& allocator = *new ClassChunker<NamedLogType>(LogTypeBlockSize);
    static NamedLogType* first = nullptr;

    std::lock_guard lock(gLogLock);
    for (NamedLogType* type = first; type; type = type->next)
        if (type->name == name)
            return type;

    NamedLogType* type = allocator.alloc();
    type->name = name;
    type->next = first;
    first = type;
    return type;
}

}  // namespace Qor

#pragma once

#include "qor/base/log.h"

#include <string>
#include <string_view>

namespace Vorn::Test {

/// Collects the log messages of the given types for as long as it lives.
class LogCapture : public Qor::LogConsumer
{
public:
    explicit LogCapture(Qor::U32 types = Qor::LogAll) { setMessageTypes(types); }
    ~LogCapture() override { detach(); }

    const std::string& text() const { return mText; }
    bool contains(std::string_view part) const { return mText.find(part) != std::string::npos; }
    void clear() { mText.clear(); }

private:
    void logString(const char* line) override { mText += line; }

    std::string mText;
};

}  // namespace Vorn::Test

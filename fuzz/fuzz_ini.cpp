// The settings file, which is read and written back as at start-up.

#include "fuzzer.h"

#include "support/core/test_settings.h"

namespace Vorn::Fuzz {
namespace {

constexpr const char* FileName = "quarkblitz.ini";

}  // namespace

Vector<std::string> makeSeeds()
{
    const Test::ScratchFolder folder;
    Test::loadSettings(folder);
    const std::string written = folder.read(FileName);

    // The whole file is large, and mostly comments. Each section alone is quicker to explore.
    Vector<std::string> seeds{written, "[Host]\nAdminPassword=secret\n[ServerBanList]\n"
                                       "BanItem0=127.0.0.9|Bob|20260101T000000|30\n"};
    for (size_t start = written.find("\n["); start != std::string::npos;) {
        const size_t end = written.find("\n[", start + 1);
        seeds.push_back(written.substr(start, end - start));
        start = end;
    }
    return seeds;
}

void run(std::string_view input)
{
    static const Test::ScratchFolder folder;
    folder.write(FileName, input);
    Test::loadSettings(folder);
}

}  // namespace Vorn::Fuzz

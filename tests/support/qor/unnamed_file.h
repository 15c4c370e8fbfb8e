#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace Vorn::Test {

/// An empty file that lives in memory only, yet can be opened by its path.
class UnnamedFile
{
public:
    UnnamedFile() = default;
    ~UnnamedFile() { close(mHandle); }
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;

    const char* path() const { return mPath.c_str(); }

    void write(const std::string& contents) const { std::ofstream(mPath) << contents; }

    std::string read() const
    {
        std::ifstream file(mPath);
        return {std::istreambuf_iterator<char>(file), {}};
    }

private:
    int mHandle = memfd_create("test", MFD_CLOEXEC);
    std::string mPath = "/proc/self/fd/" + std::to_string(mHandle);
};

}  // namespace Vorn::Test

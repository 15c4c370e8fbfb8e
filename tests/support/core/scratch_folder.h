#pragma once

#include <string>
#include <string_view>

namespace Vorn::Test {

/// A fresh temporary folder, removed with all it holds when the object dies.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return mPath; }

    /// The full path of a name inside the folder.
    std::string path(std::string_view name) const;

    /// Writes a file, making the folders that its name asks for, and returns its full path.
    std::string write(std::string_view name, std::string_view contents) const;

    /// Makes a folder with its parents and returns its full path.
    std::string makeFolder(std::string_view name) const;

    /// The exact bytes of a file; empty when it is missing.
    std::string read(std::string_view name) const;

private:
    std::string mPath;
};

}  // namespace Vorn::Test

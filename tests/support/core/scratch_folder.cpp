/*
 * Makes a uniquely named folder under the system's temporary one, and resolves the names given to
 * the other methods against it.
 */
#include "support/core/scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Vorn::Test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() : mPath(fs::temp_directory_path() / "quarkblitz-test-XXXXXX")
{
    // mkdtemp() replaces the six X's in mPath's own buffer, so mPath holds the real name from here
    // on.
    if (!mkdtemp(mPath.data()))
        throw std::system_error(errno, std::generic_category(), mPath);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(mPath, ignored);
}

std::string ScratchFolder::path(std::string_view name) const
{
    return fs::path(mPath) / name;
}

std::string ScratchFolder::write(std::string_view name, std::string_view contents) const
{
    const fs::path file = path(name);
    fs::create_directories(file.parent_path());

    std::ofstream stream;
    // A failed open or write now throws here, and the flush brings out errors that the stream's
    // destructor would swallow.
    stream.exceptions(std::ios::failbit | std::ios::badbit);
    stream.open(file, std::ios::binary);
    stream << contents << std::flush;
    return file;
}

std::string ScratchFolder::makeFolder(std::string_view name) const
{
    fs::create_directories(path(name));
    return path(name);
}

std::string ScratchFolder::read(std::string_view name) const
{
    std::ifstream stream(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

}  // namespace Vorn::Test

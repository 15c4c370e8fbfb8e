#include "vorn/core/base/file_utils.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorn {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Separators = "/\\";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t MaxSafeFilenameLength = 128;
constexpr size_t MaxPrintLength = 2047;
constexpr size_t ReadChunkSize = 8192;

constexpr mode_t NewFolderMode = 0777;  // the umask narrows these two
constexpr mode_t NewFileMode = 0666;
constexpr mode_t OwnerOnlyMode = 0600;
constexpr mode_t PermissionBits = 0777;

/// An open file descriptor. Since the last bytes may only fail on closing, a writer has to check close().
///
/// Opening never waits unless asked to: a pipe that nobody writes to reads as empty at once, and one that nobody reads
/// from cannot be opened for writing. Once open, reads and writes wait as usual, so a pipe whose writer is there reads
/// to its end.
class OpenFile
{
public:
    OpenFile(const std::string& path, int flags, mode_t mode = NewFileMode,
             PipeOpening opening = PipeOpening::NeverWaits)
        : mDescriptor(
              ::open(path.c_str(), flags | O_CLOEXEC | (opening == PipeOpening::NeverWaits ? O_NONBLOCK : 0), mode))
    {
        if (isOpen() && ::fcntl(mDescriptor, F_SETFL, ::fcntl(mDescriptor, F_GETFL) & ~O_NONBLOCK) != 0)
            close();
    }
    ~OpenFile() { close(); }

    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool isOpen() const { return mDescriptor >= 0; }
    bool setMode(mode_t mode) { return ::fchmod(mDescriptor, mode) == 0; }
    bool flushToDisk() { return ::fsync(mDescriptor) == 0; }
    bool close() { return isOpen() && ::close(std::exchange(mDescriptor, -1)) == 0; }

    /// Reads to the end, or until `limit` bytes have been read.
    std::optional<std::string> read(size_t limit = std::string::npos)
    {
        std::string contents;
        std::array<char, ReadChunkSize> chunk;
        while (contents.size() < limit) {
            const ssize_t count = ::read(mDescriptor, chunk.data(), std::min(chunk.size(), limit - contents.size()));
            if (count > 0)
                contents.append(chunk.data(), count);
            else if (count == 0)
                break;
            else if (errno != EINTR)
                return std::nullopt;
        }
        return contents;
    }

    bool writeAll(std::string_view contents)
    {
        while (!contents.empty()) {
            const ssize_t count = ::write(mDescriptor, contents.data(), contents.size());
            if (count > 0)
                contents.remove_prefix(count);
            else if (count == 0 || errno != EINTR)
                return false;
        }
        return true;
    }

private:
    int mDescriptor;
};

bool writeInPlace(const std::string& path, std::string_view contents, int flags)
{
    OpenFile file(path, O_WRONLY | flags);
    return file.isOpen() && file.writeAll(contents) && file.close();
}

/// A name in the same folder, and so on the same file system, that no other process or thread uses.
std::string makeTemporaryPath(const fs::path& target)
{
    static std::atomic<U32> counter = 0;
    return target.parent_path() / formatString(".saving-%d-%u.tmp", ::getpid(), counter++);
}

/// Without a mode the file gets the user's default.
bool writeThenRename(const std::string& target, std::string_view contents, std::optional<mode_t> mode)
{
    const std::string temporary = makeTemporaryPath(target);
    ::unlink(temporary.c_str());  // an earlier process of the same id may have crashed and left one

    OpenFile file(temporary, O_WRONLY | O_CREAT | O_EXCL, mode.value_or(NewFileMode));
    if (!file.isOpen())
        return false;

    // This only restores bits that the umask took, so it may fail where the file system has no modes.
    if (mode)
        file.setMode(*mode);

    if (file.writeAll(contents) && file.flushToDisk() && file.close() &&
        ::rename(temporary.c_str(), target.c_str()) == 0)
        return true;

    ::unlink(temporary.c_str());
    return false;
}

std::string textAfter(std::string_view text, size_t position)
{
    return std::string(position == std::string_view::npos ? text : text.substr(position + 1));
}

bool hasExtension(const std::string& name, const std::string& extension)
{
    const std::string wanted = extractExtension(extension);
    return name.size() > wanted.size() + 1 && stringsEqualNoCase(extractExtension(name), wanted);
}

/// Names that differ only in case still get a fixed order.
bool sortsBefore(const std::string& a, const std::string& b)
{
    const S32 order = compareStringsNoCase(a, b);
    return order != 0 ? order < 0 : a < b;
}

}  // namespace

std::string getFileSeparator()
{
    return "/";
}

std::string extractDirectory(std::string_view path)
{
    return std::string(path.substr(0, path.find_last_of(Separators)));
}

std::string extractFilename(std::string_view path)
{
    return textAfter(path, path.find_last_of(Separators));
}

std::string extractExtension(std::string_view name)
{
    return textAfter(name, name.rfind('.'));
}

std::string stripExtension(std::string_view name)
{
    return std::string(name.substr(0, name.rfind('.')));
}

bool isPlainFilename(std::string_view text)
{
    return text.find_first_of(Separators) == std::string_view::npos;
}

std::string joinDir(std::string_view dir, std::string_view file)
{
    std::string path(dir);
    if (!dir.empty() && Separators.find(dir.back()) == std::string_view::npos)
        path += getFileSeparator();
    path += file;
    return path;
}

std::string joinDirWithSlash(std::string_view dir, std::string_view file)
{
    return joinDir(dir, file);
}

std::string joinDirWithSlash(std::string_view dir1, std::string_view dir2, std::string_view file)
{
    return joinDir(dir1, joinDir(dir2, file));
}

std::string toSafeFilename(std::string_view text)
{
    std::string name(text.substr(0, MaxSafeFilenameLength));
    for (char& c : name)
        if (!isAlphaNumeric(c))
            c = '_';
    return name;
}

std::string getExecutableDir()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path();
}

bool fileExists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

bool isFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool ensureFolderExists(const std::string& path)
{
    if (::mkdir(path.c_str(), NewFolderMode) == 0 || fileExists(path))
        return true;

    Qor::logMessage(Qor::LogError, "Could not create folder %s", path.c_str());
    return false;
}

bool getFilesFromFolder(const std::string& dir, Vector<std::string>& names, const std::string* extensions,
                        S32 extensionCount)
{
    Vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator entry(dir, error), end; !error && entry != end; entry.increment(error)) {
        // A pipe, device or socket is not a file to play or load, and opening one may wait for a peer forever.
        std::error_code typeError;
        if (!entry->is_regular_file(typeError))
            continue;
        const std::string name = entry->path().filename();
        if (extensionCount < 1)
            found.push_back(name);
        for (S32 i = 0; i < extensionCount; i++)
            if (hasExtension(name, extensions[i]))
                found.push_back(name);
    }
    if (error)
        return false;

    found.sort(sortsBefore);
    names.append(found);
    return true;
}

std::optional<std::string> readFileBytes(const std::string& path, PipeOpening opening)
{
    OpenFile file(path, O_RDONLY, NewFileMode, opening);
    return file.isOpen() ? file.read() : std::nullopt;
}

std::optional<std::string> readFileStart(const std::string& path, size_t limit, PipeOpening opening)
{
    OpenFile file(path, O_RDONLY, NewFileMode, opening);
    return file.isOpen() ? file.read(limit) : std::nullopt;
}

std::string withoutByteOrderMark(std::string text)
{
    if (text.starts_with(ByteOrderMark))
        text.erase(0, ByteOrderMark.size());
    return text;
}

std::string readFile(const std::string& path, PipeOpening opening)
{
    return withoutByteOrderMark(readFileBytes(path, opening).value_or(""));
}

bool replaceFile(const std::string& path, std::string_view contents, FileAccess access)
{
    std::optional<mode_t> mode;
    if (access == FileAccess::OwnerOnly)
        mode = OwnerOnlyMode;

    struct stat existing = {};
    if (::stat(path.c_str(), &existing) != 0)
        return writeThenRename(path, contents, mode);

    // A rename would swap a device such as /dev/null for a plain file.
    if (!S_ISREG(existing.st_mode))
        return writeInPlace(path, contents, O_TRUNC);

    std::error_code error;
    const std::string target = fs::canonical(path, error);
    if (error || ::access(target.c_str(), W_OK) != 0)
        return false;
    return writeThenRename(target, contents, mode.value_or(existing.st_mode & PermissionBits));
}

namespace {

bool appendToFile(const std::string& path, std::string_view contents)
{
    struct stat before = {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    if (writeInPlace(path, contents, O_CREAT | O_APPEND))
        return true;

    // A disk that fills up on the way leaves the start of the text, which the file would then hold for good.
    if (!existed)
        ::unlink(path.c_str());
    else if (S_ISREG(before.st_mode))
        (void)::truncate(path.c_str(), before.st_size);
    return false;
}

}  // namespace

bool writeFile(const std::string& path, std::string_view contents, bool append)
{
    return append ? appendToFile(path, contents) : replaceFile(path, contents);
}

bool copyFile(const std::string& from, const std::string& to)
{
    const std::optional<std::string> contents = readFileBytes(from);
    return contents && replaceFile(to, *contents);
}

bool copyFileToDir(const std::string& file, const std::string& dir)
{
    return copyFile(file, joinDir(dir, extractFilename(file)));
}

void printToFile(FILE* file, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = formatStringV(format, args).substr(0, MaxPrintLength);
    va_end(args);

    if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
        throw SaveException("Error writing to file");
}

}  // namespace Vorn

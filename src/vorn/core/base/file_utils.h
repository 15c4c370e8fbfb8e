#pragma once

/// Paths, folders and whole files. Paths are joined with "/", but a backslash also counts as a separator when one is
/// taken apart or tested, because names arrive from peers on other systems. Safe to call from any thread.

#include "vorn/core/base/types.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Vorn {

/// A file could not be written.
class SaveException : public std::exception
{
public:
    explicit SaveException(std::string message) : mMessage(std::move(message)) {}

    const char* what() const noexcept override { return mMessage.c_str(); }

private:
    std::string mMessage;
};

// Path texts

std::string getFileSeparator();

/// Each gives the whole text when it holds no separator (or no dot).
std::string extractDirectory(std::string_view path);
std::string extractFilename(std::string_view path);
std::string extractExtension(std::string_view name);
std::string stripExtension(std::string_view name);

/// Whether the text is free of separators.
bool isPlainFilename(std::string_view text);

/// Puts a separator between the parts unless the folder is empty or already ends with one.
std::string joinDir(std::string_view dir, std::string_view file);
std::string joinDirWithSlash(std::string_view dir, std::string_view file);
std::string joinDirWithSlash(std::string_view dir1, std::string_view dir2, std::string_view file);

/// The first 128 characters, with "_" for everything but letters and digits.
std::string toSafeFilename(std::string_view text);

std::string getExecutableDir();

// Folders

/// True for folders too.
bool fileExists(const std::string& path);
bool isFolder(const std::string& path);

/// Creates the folder, but not its parents, if nothing is there. Logs a failure.
bool ensureFolderExists(const std::string& path);

/// Appends the names of the folder's regular files (and of symbolic links to them), sorted without regard to case.
/// Folders, pipes, devices and sockets are left out. When extensions are given (with or without their dot, in any
/// case) only names that have one of them are listed.
bool getFilesFromFolder(const std::string& dir, Vector<std::string>& names, const std::string* extensions = nullptr,
                        S32 extensionCount = 0);

// Whole files. Opening one never waits, unless a reader asks to: a pipe without a writer reads as empty, and one
// without a reader is refused.

enum class PipeOpening
{
    NeverWaits,     ///< For whatever the game found or was told of by others
    WaitsForWriter  ///< For a file that the user named, who may feed it through a pipe
};

/// The exact bytes, or nothing when the file cannot be opened or read.
std::optional<std::string> readFileBytes(const std::string& path, PipeOpening opening = PipeOpening::NeverWaits);

/// The first bytes, at most `limit` of them, or nothing when the file cannot be opened or they cannot be read. What
/// follows is never read, so it may be as large as it likes, or never come.
std::optional<std::string> readFileStart(const std::string& path, size_t limit,
                                         PipeOpening opening = PipeOpening::NeverWaits);

/// The bytes without their byte-order mark.
std::string withoutByteOrderMark(std::string text);

/// The text of the file without its byte-order mark; empty when it cannot be read.
std::string readFile(const std::string& path, PipeOpening opening = PipeOpening::NeverWaits);

enum class FileAccess
{
    Default,   ///< What the replaced file had, or the user's default for a new one
    OwnerOnly  ///< Mode 0600, for a file that holds passwords
};

/// Writes a temporary file beside the path and renames it into place, so that the file always holds either its old
/// contents or all of the new. A symbolic link is followed, and a read-only file is refused.
bool replaceFile(const std::string& path, std::string_view contents, FileAccess access = FileAccess::Default);

/// Appends to the file or replaces it (as replaceFile does). True only when every byte was written; a failed append
/// leaves the file as it was.
bool writeFile(const std::string& path, std::string_view contents, bool append = false);

/// A failed copy leaves the destination as it was.
bool copyFile(const std::string& from, const std::string& to);
bool copyFileToDir(const std::string& file, const std::string& dir);

/// Prints at most 2047 characters. Throws SaveException when the write fails.
[[gnu::format(printf, 2, 3)]] void printToFile(FILE* file, const char* format, ...);

}  // namespace Vorn

/*
 * Puts a folder that the build defines as a string literal before a relative path.
 */
#include "support/core/installation.h"

namespace Vorn::Test {

std::string installedPath(const std::string& relativePath)
{
    return QB_INSTALL_DIR "/" + relativePath;
}

std::string sourcePath(const std::string& relativePath)
{
    return QB_SOURCE_DIR "/" + relativePath;
}

}  // namespace Vorn::Test

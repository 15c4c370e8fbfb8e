#pragma once

#include <string>

namespace Vorn::Test {

/// A path inside the installation that the build assembled, such as "scripts" or "sfx/phaser.wav".
/// Tests only read there.
std::string installedPath(const std::string& relativePath);

/// The path of a file of the source tree.
std::string sourcePath(const std::string& relativePath);

}  // namespace Vorn::Test

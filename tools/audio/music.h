#pragma once

#include "audio/song.h"

namespace Audio {

/// The piece of that name. Throws when there is none.
Stereo makeMusic(const std::string& name);

}  // namespace Audio

#pragma once

// The bytes of the two file formats.

#include "audio/song.h"

namespace Audio {

/// 16-bit mono.
std::string encodeWav(const Sound& sound);

std::string encodeOggVorbis(const Stereo& music);

}  // namespace Audio

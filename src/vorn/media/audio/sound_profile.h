#pragma once

#include "vorn/media/audio/sound_id.h"

namespace Vorn {

/// How one sound is played.
struct SFXProfile
{
    const char* fileName;
    bool isRelative;  ///< Heard at the listener, wherever it happens.
    F32 gainScale;
    bool isLooping;
    F32 fullGainDistance;
    F32 zeroGainDistance;

    /// `id` must be below `NumSFXBuffers`.
    static SFXProfile get(SoundId id, bool modernSet);
};

}  // namespace Vorn

#pragma once

#include "vorn/core/base/types.h"
#include "vorn/media/audio/sound_id.h"

namespace Vorn {

/// The colours in which a server can have a line shown. The numbers travel in remote calls.
enum MessageColor : U32
{
    MessageWhite,
    MessageRed,
    MessageGreen,
    MessageBlue,
    MessageCyan,
    MessageYellow,
    MessagePaleGreen,
    MessageColorCount,
};

/// The sound of a message that has none.
constexpr SoundId NoSound = SFXPhaser;

}  // namespace Vorn

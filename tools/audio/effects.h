#pragma once

#include "audio/sound.h"

#include <string>

namespace Audio {

struct Effect
{
    std::string name;
    Sound sound;
};

/// Every sound effect of the game, ready to be written.
std::vector<Effect> makeEffects();

}  // namespace Audio

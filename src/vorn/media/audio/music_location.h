#pragma once

namespace Vorn {

/// Where the user is, which decides the music.
enum MusicLocation
{
    MusicLocationNone,
    MusicLocationMenus,
    MusicLocationGame,
    MusicLocationCredits,
    MusicLocationEditor
};

}  // namespace Vorn

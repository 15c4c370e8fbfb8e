// What players, level files and scripts call the nine game types. The ids travel in packets.
#pragma once

#include "vorn/core/base/types.h"

#include <span>

namespace Vorn {

enum class GameTypeId : S32
{
    Quarkmatch,
    Nexus,
    Rabbit,
    CTF,
    Core,
    HTF,
    Retrieve,
    Soccer,
    ZoneControl,
    NoGameType,  ///< has no row in the catalogue
    Count,       ///< the range of an id on the wire
};

/// One row of the game-type catalogue.
struct GameTypeInfo
{
    GameTypeId id;
    const char* name;        ///< shown to players
    const char* className;   ///< the word in level files
    const char* scriptName;  ///< the key in the script table "GameType"
    bool teamBased;          ///< how it is normally played
    const char* description;
};

/// All rows in id order, which puts the types without teams first.
std::span<const GameTypeInfo> getGameTypeCatalog();

/// `id` must be below `GameTypeId::NoGameType`.
const GameTypeInfo& getGameTypeInfo(GameTypeId id);

}  // namespace Vorn

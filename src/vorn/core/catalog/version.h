// The numbers and names by which this build introduces itself to peers, files and players.
#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// Spoken between clients and game servers; both must use the same one.
inline constexpr U32 GameProtocolVersion = 38;

/// Spoken with the master server.
inline constexpr U32 MasterProtocolVersion = 8;

/// Grows with every release. Stored in the INI file, so that an update can be noticed.
inline constexpr U32 BuildNumber = 9517;

inline constexpr const char* ReleaseName = "019d";

/// Only ever shown, never contacted.
inline constexpr const char* GameWebAddress = "quarkblitz.example";

}  // namespace Vorn

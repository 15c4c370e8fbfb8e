#pragma once

#include "qor/stream/journal.h"

namespace Vorn {

/// The game's journal, created once at start-up. It declares no entry points, so the clocks and sockets run live.
class VornJournal : public Qor::Journal
{};

}  // namespace Vorn

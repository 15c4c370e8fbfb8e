/// Puts a finished game into the local statistics database without holding up the server.
#pragma once

#include "qor/base/thread.h"
#include "vorn/core/stats/game_stats.h"

#include <string>

namespace Master {

/// Decides the results, then writes the game into the file `basePath` + ".db". Blocks until that is done.
void logGameStatsToDatabase(Vorn::VersionedGameStats& stats, const std::string& basePath);

/// Runs logGameStatsToDatabase() on copies of its arguments, so that it depends on nothing of the game.
class InsertStatsToDatabaseThread : private Qor::Thread
{
public:
    /// Starts a thread, which cleans up after itself.
    static void launch(Vorn::VersionedGameStats stats, std::string basePath);

    /// To be called before the process exits, so that the last game is not cut short.
    static void waitForUnfinishedWrites();

private:
    InsertStatsToDatabaseThread(Vorn::VersionedGameStats stats, std::string basePath);

    Qor::U32 run() override;

    Vorn::VersionedGameStats mStats;
    std::string mBasePath;
};

}  // namespace Master

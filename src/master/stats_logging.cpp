/*
 * Writes finished games on threads of their own and counts the writes still under way. launch()
 * raises the count, run() writes the game, deletes its own thread object and lowers the count, and
 * waitForUnfinishedWrites() sleeps until it is zero. The count is touched only under
 * gUnfinishedLock.
 */
#include "master/stats_logging.h"

#include "master/stats_database_writer.h"

#include <condition_variable>
#include <mutex>

namespace Master {

namespace {

std::mutex gUnfinishedLock;
std::condition_variable gWriteFinished;
U32 gUnfinishedWrites = 0;

}  // namespace

void logGameStatsToDatabase(Vorn::VersionedGameStats& stats, const std::string& basePath)
{
    Vorn::computeGameResults(stats.gameStats);
    DbWriter::StatsDatabaseWriter(basePath + ".db").writeGameStats(stats.gameStats);
}

InsertStatsToDatabaseThread::InsertStatsToDatabaseThread(Vorn::VersionedGameStats stats, std::string basePath)
    : mStats(std::move(stats)), mBasePath(std::move(basePath))
{}

void InsertStatsToDatabaseThread::launch(Vorn::VersionedGameStats stats, std::string basePath)
{
    // The count rises before the thread starts, so a wait that begins right after launch() already
    // includes this write.
    const std::lock_guard lock(gUnfinishedLock);
    gUnfinishedWrites++;
    (new InsertStatsToDatabaseThread(std::move(stats), std::move(basePath)))->start();
}

void InsertStatsToDatabaseThread::waitForUnfinishedWrites()
{
    std::unique_lock lock(gUnfinishedLock);
    gWriteFinished.wait(lock, [] { return gUnfinishedWrites == 0; });
}

U32 InsertStatsToDatabaseThread::run()
{
    logGameStatsToDatabase(mStats, mBasePath);

    const std::lock_guard lock(gUnfinishedLock);
    // No member may be used from here on. The object goes before the count falls, so a released
    // waiter finds the copies already destroyed.
    delete this;
    gUnfinishedWrites--;
    gWriteFinished.notify_all();
    return 0;
}

}  // namespace Master

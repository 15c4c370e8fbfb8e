// Sending the player's vote on a level. The game shows the vote at once, and takes it back if this fails.

#include "qor/base/log.h"
#include "vorn/client/level_database/level_database.h"
#include "vorn/client/level_database/level_database_job.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"

namespace Vorn {
namespace {

const char* getRatingWord(S32 vote)
{
    QOR_ASSERT(vote >= -1 && vote <= 1, "Invalid rating!");
    return vote > 0 ? "up" : vote < 0 ? "down" : "neutral";
}

class LevelDatabaseRateThread : public LevelDatabasePostJob
{
public:
    LevelDatabaseRateThread(ClientGame* game, S32 vote)
        : LevelDatabasePostJob(game), mLevelId(game->getLevelDatabaseId()), mRatingWord(getRatingWord(vote))
    {
        // A vote on a level that the database does not know is sent nowhere, and taken back like a refused one.
        if (!game->isLevelInDatabase()) {
            game->displayErrorMessage("Level should already have been checked by now!");
            mStatus = Status::Refused;
        }
    }

    void run() override
    {
        if (mLevelId == 0)
            return;
        Master::HttpRequest request(getUrl("rate/" + intToString(mLevelId) + "/" + mRatingWord));
        post(request);
    }

    void finish() override;

private:
    U32 mLevelId;
    const char* mRatingWord;
};

void LevelDatabaseRateThread::finish()
{
    if (mStatus == Status::NoExchange) {
        mGame->displayErrorMessage("!!! Error rating level: Cannot connect to server");
    } else if (mStatus == Status::Refused) {
        mGame->displayErrorMessage("!!! Error rating level: %s", mResponseBody.c_str());
        Qor::logMessage(Qor::LogConsoleMessage, "Error rating level: %s (code %i)", mResponseBody.c_str(),
                        mResponseCode);
    }

    // After a level change the game's ratings are those of another level.
    if (mGame->getLevelDatabaseId() != mLevelId)
        return;

    if (mStatus == Status::Accepted)
        mGame->saveRatings();
    else
        mGame->restoreRatings();
}

}  // namespace

void submitLevelRating(ClientGame* game, S32 vote)
{
    Qor::makeRef<LevelDatabaseRateThread>(game, vote)->start();
}

}  // namespace Vorn

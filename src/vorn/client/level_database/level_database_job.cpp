/*
 * Holds what the jobs share: the service address, the queueing, and for posting jobs the login and
 * the reading of the answer into `mStatus`.
 */
#include "vorn/client/level_database/level_database_job.h"

#include "vorn/client/session/client_game.h"
#include "vorn/core/config/game_settings.h"

namespace Vorn {

using Master::HttpRequest;

LevelDatabaseJob::LevelDatabaseJob(ClientGame* game)
    : mGame(game), mLevelsUrl(game->getSettings()->getIniSettings()->levelDatabaseHost + "/starvault/levels/")
{}

void LevelDatabaseJob::start()
{
    if (!mGame->getSecondaryThread()->queueJob(this))
        finish();
}

LevelDatabasePostJob::LevelDatabasePostJob(ClientGame* game)
    : LevelDatabaseJob(game), mUsername(game->getPlayerName()), mPassword(game->getPlayerPassword())
{}

void LevelDatabasePostJob::post(HttpRequest& request)
{
    request.setMethod(HttpRequest::PostMethod);
    request.setData("data[User][username]", mUsername);
    request.setData("data[User][user_password]", mPassword);
    // Without an answer `mStatus` and the response fields keep their earlier values, and `finish`
    // reports from those.
    if (!request.send())
        return;

    mResponseCode = request.getResponseCode();
    mResponseBody = request.getResponseBody();
    // A redirect counts as acceptance here, whereas a download takes only `Ok`.
    const bool accepted = mResponseCode == HttpRequest::Ok || mResponseCode == HttpRequest::Found;
    mStatus = accepted ? Status::Accepted : Status::Refused;
}

}  // namespace Vorn

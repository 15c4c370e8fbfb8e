// Starvault, the online level database, is reached by jobs. A job copies what it needs when it is made, talks to the
// web service on the game's worker thread, and reports to the player when it is finished on the main thread.
#pragma once

#include "master/database_access_thread.h"
#include "master/http_request.h"
#include "vorn/core/base/types.h"

namespace Vorn {

class ClientGame;

class LevelDatabaseJob : public Master::ThreadEntry
{
public:
    /// Queues the job. One for which the queue has no room is finished at once, as if nobody had answered.
    void start();

protected:
    explicit LevelDatabaseJob(ClientGame* game);

    /// The address of something below the service's "levels".
    std::string getUrl(const std::string& path) const { return mLevelsUrl + path; }

    ClientGame* mGame;  ///< For the main thread only.

private:
    std::string mLevelsUrl;
};

/// A job that posts something in the player's name.
class LevelDatabasePostJob : public LevelDatabaseJob
{
protected:
    enum class Status
    {
        NoExchange,
        Accepted,
        Refused,
    };

    explicit LevelDatabasePostJob(ClientGame* game);

    /// Adds the player's login to the request, sends it and keeps the answer.
    void post(Master::HttpRequest& request);

    Status mStatus = Status::NoExchange;
    S32 mResponseCode = 0;
    std::string mResponseBody;

private:
    std::string mUsername;
    std::string mPassword;
};

}  // namespace Vorn

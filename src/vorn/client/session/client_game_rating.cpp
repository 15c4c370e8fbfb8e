/*
 * Keeps the player's vote on the current level and the level's total rating, each with a saved
 * copy. Setting the level's database id asks the master server for the ratings if one is unknown,
 * and a reply fills both the current value and its copy. A toggle changes vote and total at once
 * and sends the vote to the master; restoreRatings() then goes back to the copies, while
 * saveRatings() makes the current values the new copies. canRateLevel() should be passed before
 * toggling, since the toggle asserts a valid vote.
 */
#include "qor/base/log.h"
#include "vorn/client/level_database/level_database.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/game/rules/client_info.h"

namespace Vorn {
namespace {

constexpr const char* LevelMissingFromDatabase = "This level has a LevelDatabaseId line in it, which means we expect "
                                                 "to find it in Starvault, but it is not there.  ";

// A vote is -1, 0 or 1. Any other number from the master, such as 2, is stored as UnknownRating.
bool isVote(S32 rating)
{
    return rating >= -1 && rating <= 1;
}

}  // namespace

// One missing rating is enough to ask again, but a level outside the database has nothing to ask
// for.
bool ClientGame::needsRating() const
{
    return isLevelInDatabase() && (mPlayerLevelRating == UnknownRating || mTotalLevelRating == UnknownRating);
}

void ClientGame::setLevelDatabaseId(U32 id)
{
    GameClient::setLevelDatabaseId(id);
    requestLevelRating();
}

// Without a connection the request is dropped, not queued. Once both ratings are known nothing is
// sent, so resetRatings() has to come before a request for another level.
void ClientGame::requestLevelRating()
{
    if (isConnectedToMaster() && needsRating())
        getConnectionToMaster()->c2mRequestLevelRating(getLevelDatabaseId());
}

void ClientGame::gotPlayerLevelRating(S32 rating)
{
    mPlayerLevelRating = mPlayerLevelRatingOrig = isVote(rating) ? rating : UnknownRating;
}

void ClientGame::gotTotalLevelRating(S16 rating)
{
    mTotalLevelRating = mTotalLevelRatingOrig = rating;
}

void ClientGame::resetRatings()
{
    mPlayerLevelRating = mTotalLevelRating = UnknownRating;
    // The copies are overwritten too, so that a later restoreRatings() cannot bring back the
    // ratings of the previous level.
    saveRatings();
}

void ClientGame::saveRatings()
{
    mPlayerLevelRatingOrig = mPlayerLevelRating;
    mTotalLevelRatingOrig = mTotalLevelRating;
}

// Changes only the values held here; the master is not told.
void ClientGame::restoreRatings()
{
    mPlayerLevelRating = mPlayerLevelRatingOrig;
    mTotalLevelRating = mTotalLevelRatingOrig;
}

// Shows only the first reason that applies, in this order. An unknown vote must be refused here
// because toggleLevelRating() cannot step on from it.
bool ClientGame::canRateLevel()
{
    if (!isLevelInDatabase())
        displayErrorMessage("!!! Level is not in database, so it cannot be rated (upload via editor)");
    else if (!isConnectedToMaster())
        displayErrorMessage("!!! You can't rate levels until we've connected to the master server");
    else if (mPlayerLevelRating == UnknownRating)
        displayErrorMessage("!!! Sorry - there's a problem communicating ratings to the master");
    else if (!getLocalClientInfo()->isAuthenticated())
        displayErrorMessage("!!! Only registered players can rate levels (register in forums)");
    else
        return true;
    return false;
}

S32 ClientGame::toggleLevelRating()
{
    QOR_ASSERT(isVote(mPlayerLevelRating), "Expected valid rating here!");

    const S32 oldVote = mPlayerLevelRating;
    // Repeated toggles go round from 0 to 1, then to -1, then back to 0.
    const S32 newVote = oldVote == 1 ? -1 : oldVote + 1;
    mPlayerLevelRating = newVote;
    // The old vote is taken out of the total and the new one put in: a total of 5 with a vote
    // going from 1 to -1 becomes 5 - 1 - 1 = 3. An unrated level counts as 0, and an unknown total
    // stays unknown.
    if (mTotalLevelRating != UnknownRating) {
        const S32 oldTotal = mTotalLevelRating == Unrated ? 0 : mTotalLevelRating;
        mTotalLevelRating = static_cast<S16>(oldTotal + newVote - oldVote);
    }

    // The vote travels as an unsigned number, so it is shifted by one: -1, 0 and 1 are sent as 0,
    // 1 and 2.
    if (isConnectedToMaster())
        getConnectionToMaster()->c2mSetLevelRating(getLevelDatabaseId(), static_cast<U32>(newVote + 1));
    submitLevelRating(this, newVote);
    return newVote;
}

void ClientGame::levelNotInDatabase()
{
    setLevelDatabaseId(0);
    Qor::logMessage(Qor::LogLevelError,
                    "Level %s is marked as being in the database, but Starvault does not recognize it!",
                    getCurrentLevelFileName().c_str());

    std::string message = LevelMissingFromDatabase;
    // Only somebody testing or editing the level can act on this, so other players get no message
    // box, just the log entry above.
    if (isTestServer()) {
        message += "Try uploading the level again, or remove the LevelDatabaseId line with a text editor.";
    } else if (mUIManager->isCurrentUI<EditorUserInterface>() || mUIManager->cameFrom<EditorUserInterface>()) {
        message += "I will remove the LevelDatabaseId line from the file (you'll need to save).  You can upload the "
                   "level again from the Editor menu.";
        mUIManager->getUI<EditorUserInterface>()->markLevelChanged();
    } else {
        return;
    }
    mUIManager->displayMessageBox("Database Problem", PressEscToContinue, message);
}

}  // namespace Vorn

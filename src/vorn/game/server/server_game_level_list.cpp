// ServerGame: the list of levels, and choosing from it.

#include "qor/base/log.h"
#include "qor/crypto/random.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

// A random choice first holds out for a level that suits the players, then for any but the current one.
constexpr S32 ChoosyDrawCount = 100;
constexpr S32 MaxDrawCount = 200;

}  // namespace

// Each call settles one entry: success raises the load index, failure shortens the list instead,
// so the next entry slides into the same index. With three entries of which the second fails, the
// index goes 0, 1, 1, 2 and meets the count of 2, which ends the loading phase.
std::string ServerGame::loadNextLevelInfo()
{
    const S32 index = mLevelLoadIndex;
    const std::string path = getSettings()->getFolderManager()->findLevelFile(mLevelSource->getLevelFileName(index));

    std::string name;
    const bool hasSource = !path.empty() || mLevelSource->allowsEmptyLevelFolder();
    if (hasSource && mLevelSource->populateLevelInfoFromSource(path, index)) {
        name = mLevelSource->getLevelName(index);
        ++mLevelLoadIndex;
    } else {
        // Taken from the source directly, since `removeLevel` would also shift the current index
        // and send a message to the level changers.
        mLevelSource->remove(index);
    }

    if (mLevelLoadIndex == getLevelCount())
        GameManager::setHostingModePhase(HostingModePhase::DoneLoadingLevels);
    return name;
}

bool ServerGame::startFirstLevel()
{
    if (!mLevelSource->allowsEmptyLevelFolder() && getSettings()->getFolderManager()->levelDir.empty())
        return false;
    // An empty list must stop here, as `cycleLevel` would find nothing to load and start the
    // shutdown.
    if (getLevelCount() == 0)
        return false;

    // Once a start, as long as the host's folder: not a line that play repeats.
    for (S32 i = 0; i < getLevelCount(); ++i)
        Qor::logBoundedElsewhere(Qor::ServerFilter, "\t%s [%s]", mLevelSource->getLevelName(i).c_str(),
                                 mLevelSource->getLevelFileName(i).c_str());

    GameManager::setHostingModePhase(HostingModePhase::NotHosting);
    // Index 0 also holds for the retries: each level that fails is removed, and the next one is
    // then at 0.
    cycleLevel(0);
    return true;
}

// The current entry

std::string ServerGame::getCurrentLevelFileName() const
{
    return mLevelSource->getLevelFileName(mCurrentLevelIndex);
}

StringTableEntry ServerGame::getCurrentLevelName() const
{
    // `REPLAY_LEVEL` resolves to the current index, and an empty list gives an empty name.
    return getLevelNameFromIndex(REPLAY_LEVEL);
}

GameTypeId ServerGame::getCurrentLevelType() const
{
    return getLevelCount() > 0 ? mLevelSource->getLevelType(mCurrentLevelIndex) : GameTypeId::Quarkmatch;
}

StringTableEntry ServerGame::getCurrentLevelTypeName() const
{
    return getGameTypeInfo(getCurrentLevelType()).name;
}

// Choosing

StringTableEntry ServerGame::getLevelNameFromIndex(S32 levelChoice) const
{
    return getLevelCount() > 0 ? getLevelInfoAt(getAbsoluteLevelIndex(levelChoice)).levelName : StringTableEntry();
}

S32 ServerGame::getDefaultLevelChoice() const
{
    return getSettings()->getIniSettings()->randomLevels ? RANDOM_LEVEL : NEXT_LEVEL;
}

S32 ServerGame::getAbsoluteLevelIndex(S32 levelChoice) const
{
    const S32 count = getLevelCount();
    // Comes first because the cases below divide by the count, and a random draw needs a second
    // level to find one that is not current.
    if (count <= 1)
        return 0;
    if (levelChoice >= 0 && levelChoice < count)
        return levelChoice;

    switch (levelChoice) {
    case NEXT_LEVEL:
        // Leaves the current level out of the search: at index 3 of 5 it tries 4, 0, 1, 2 and
        // falls back to 4.
        return findSuitableLevel(mCurrentLevelIndex + 1, count - 1);
    case PREVIOUS_LEVEL:
        // Adding the count keeps the dividend from going negative: from 0 of 5 this gives 4. The
        // player count plays no part here.
        return (mCurrentLevelIndex + count - 1) % count;
    case RANDOM_LEVEL:
        return drawRandomLevel();
    default:
        // `REPLAY_LEVEL` ends up here, and so does an index past the end of the list.
        return mCurrentLevelIndex;
    }
}

/// Looks at that many entries from `first` on, round the end of the list. When none suits, `first` will do.
S32 ServerGame::findSuitableLevel(S32 first, S32 candidateCount) const
{
    // `i` may run past the end and is wrapped only where it is used, so the list must not be
    // empty.
    for (S32 i = first; i < first + candidateCount; ++i)
        if (levelSuitsPlayerCount(i % getLevelCount()))
            return i % getLevelCount();
    return first % getLevelCount();
}

S32 ServerGame::drawRandomLevel() const
{
    for (S32 draw = 1;; ++draw) {
        const S32 index = Qor::Random::readI(0, getLevelCount() - 1);
        const bool isAcceptable = draw > ChoosyDrawCount || levelSuitsPlayerCount(index);
        // Draws 1 to 100 want a suitable level, 101 to 199 take any but the current one, and draw
        // 200 is returned whatever it is, so the loop ends.
        if ((isAcceptable && index != mCurrentLevelIndex) || draw == MaxDrawCount)
            return index;
    }
}

bool ServerGame::levelSuitsPlayerCount(S32 index) const
{
    const LevelInfo& level = getLevelInfoAt(index);
    // Affects only searches and draws; a level asked for by its index is not checked.
    if (getSettings()->getIniSettings()->skipUploads && level.filename.starts_with(UploadPrefix))
        return false;

    // A suspended game expects the player who will resume it.
    const S32 players = getPlayerCount() + (isSuspended() ? 1 : 0);
    // Both bounds are inclusive, and a maximum of 0 or less means no upper limit: with 2 and 4,
    // three players suit and five do not.
    return players >= level.minRecPlayers && (level.maxRecPlayers <= 0 || players <= level.maxRecPlayers);
}

// Changing the list

bool ServerGame::populateLevelInfo(const std::string& fullPath, LevelInfo& levelInfo) const
{
    return mLevelSource->loadLevelInfo(fullPath, levelInfo);
}

S32 ServerGame::addNewLevel(const LevelInfo& levelInfo)
{
    const auto [index, isNew] = mLevelSource->addLevel(levelInfo);
    // A level that was listed already is not announced again.
    if (isNew)
        for (GameConnection* connection : getLevelChangerConnections())
            connection->s2cAddLevel(levelInfo.levelName, static_cast<U32>(levelInfo.levelType));
    return index;
}

void ServerGame::removeLevel(S32 index)
{
    if (index >= 0)
        mLevelSource->remove(index);
    else
        while (getLevelCount() > 0)
            mLevelSource->remove(getLevelCount() - 1);

    // Keeps the index on the same level: with 3 current, removing 1 makes it 2. When the current
    // entry itself goes, the index stays and names its successor, which `loadFirstWorkingLevel`
    // relies on to try that one next.
    if (index >= 0 && index < mCurrentLevelIndex)
        --mCurrentLevelIndex;
    if (mCurrentLevelIndex >= getLevelCount())
        mCurrentLevelIndex = 0;

    // A negative index is passed on as it is, in one message for the whole list.
    for (GameConnection* connection : getLevelChangerConnections())
        connection->s2cRemoveLevel(index);
}

void ServerGame::sendLevelListToLevelChangers(const std::string& message)
{
    for (GameConnection* connection : getLevelChangerConnections()) {
        connection->sendLevelList();
        if (!message.empty())
            connection->s2cDisplayMessage(MessageCyan, NoSound, message);
    }
}

Vector<RefPtr<GameConnection>> ServerGame::getLevelChangerConnections() const
{
    Vector<RefPtr<GameConnection>> connections = getPlayerConnections();
    // Thins out only the list returned by `getPlayerConnections`; the game's own clients are
    // untouched.
    connections.eraseIf(
        [](const GameConnection* connection) { return !connection->getClientInfo()->isLevelChanger(); });
    return connections;
}

}  // namespace Vorn

// ServerGame: votes, by which players without the right to a change can still bring it about.

#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

constexpr S32 MsPerSecond = 1000;
constexpr S32 SecondsPerMinute = 60;
constexpr S32 MsPerMinute = SecondsPerMinute * MsPerSecond;

/// A message template with its arguments.
struct Announcement
{
    // Placeholders count from 0 within their own list: `%e0` is `names[0]` and `%i1` is
    // `numbers[1]`. A template and its lists must be changed together.
    const char* format;
    Vector<StringTableEntry> names;
    Vector<S32> numbers;

    void sendTo(GameConnection& connection, MessageColor color = MessageCyan) const
    {
        connection.s2cDisplayMessageESI(color, NoSound, format, names, {}, numbers);
    }
};

U32 secondsToMs(S32 seconds)
{
    // Multiplied as floating point because the product can leave the range of S32: 3,000,000
    // seconds are 3,000,000,000 ms, which only the unsigned type can hold.
    return saturatingCast<U32>(F64(seconds) * MsPerSecond);
}

// What `number` means depends on the type: a level index, a time in ms, a score or a team index. A
// score reset doesn't use it.
Announcement makeReminder(const ServerGame& game, VoteType type, S32 number, const StringTableEntry& starter,
                          S32 secondsLeft)
{
    switch (type) {
    case VoteType::LevelChange:
        return {"/YES or /NO : %i0 : Change Level to %e0", {game.getLevelNameFromIndex(number)}, {secondsLeft}};
    case VoteType::AddTime:
        return {"/YES or /NO : %i0 : Add time %i1 minutes", {}, {secondsLeft, number / MsPerMinute}};
    case VoteType::SetTime:
        // 630000 ms give 10 minutes, and 630 % 60 = 30 seconds.
        return {"/YES or /NO : %i0 : Set time %i1 minutes %i2 seconds",
                {},
                {secondsLeft, number / MsPerMinute, number / MsPerSecond % SecondsPerMinute}};
    case VoteType::SetScore:
        return {"/YES or /NO : %i0 : Set score %i1", {}, {secondsLeft, number}};
    case VoteType::ChangeTeam:
        return {"/YES or /NO : %i0 : Change team %e0 to %e1", {starter, game.getTeamName(number)}, {secondsLeft}};
    case VoteType::ResetScore:
        return {"/YES or /NO : %i0 : Reset All Scores", {}, {secondsLeft}};
    }
    // The switch has no default, so that a compiler can point out a new kind of vote that lacks
    // its text. Only a value outside the enumeration gets here.
    QOR_FAIL("Unknown kind of vote");
}

}  // namespace

// False means that votes are switched off and nothing was done. True means that the request was
// dealt with here, even if it was refused and the player was told why.
bool ServerGame::voteStart(ClientInfo* starter, VoteType type, S32 number)
{
    const IniSettings& ini = *getSettings()->getIniSettings();
    const U32 length = secondsToMs(type == VoteType::ChangeTeam ? ini.voteLengthToChangeTeam : ini.voteLength);
    if (!ini.voteEnable || length == 0)
        return false;

    // A new level can be voted for at any time. The other kinds change the game in progress, so
    // they make no sense once it is over.
    const bool concernsThisGame = type != VoteType::LevelChange;
    if (concernsThisGame && getGameType()->isGameOver())
        return true;

    GameConnection& connection = *starter->getConnection();
    const U32 gameTimeLeft = getGameType()->getRemainingGameTimeInMs();
    // The vote has to end before the game does: with 10000 ms left, a vote of 12000 ms is refused,
    // and so is one of exactly 10000. A remaining time of 0 doesn't stop a vote.
    if (concernsThisGame && gameTimeLeft > 0 && gameTimeLeft <= length) {
        connection.s2cDisplayErrorMessage("Not enough time");
    } else if (mVote) {
        connection.s2cDisplayErrorMessage("Can't start a new vote when there is one pending.");
    } else if (connection.getVoteTime() > 0) {
        // The wait was set by `finishVote` when this player's last vote failed. It is shown in
        // whole seconds, rounded down.
        const auto wait = static_cast<S32>(connection.getVoteTime() / MsPerSecond);
        Announcement{"Can't start vote, try again %i0 seconds later.", {}, {wait}}.sendTo(connection, MessageRed);
    } else {
        // The starter is kept by name and not by pointer, since he may leave before the vote ends.
        mVote = RunningVote{type, number, starter->getName(), length};
        // Answers to the last vote are wiped first. The starter's own yes has to come after this,
        // or it would be wiped too.
        for (GameConnection* voter : getPlayerConnections())
            voter->setVote(Vote::None);
        connection.setVote(Vote::Yes);
        connection.s2cDisplayMessage(MessageCyan, NoSound, "Vote started, waiting for others to vote.");
    }
    return true;
}

// The voter must have a connection, so this can't be called for a robot.
void ServerGame::voteClient(ClientInfo* voter, bool yes)
{
    GameConnection& connection = *voter->getConnection();
    const Vote vote = yes ? Vote::Yes : Vote::No;

    if (!mVote)
        connection.s2cDisplayErrorMessage("!!! Nothing to vote on");
    else if (connection.getVote() == vote)
        connection.s2cDisplayErrorMessage("!!! Already voted");
    else if (connection.getVote() == Vote::None)
        connection.s2cDisplayMessage(MessageGreen, NoSound, yes ? "Voted Yes" : "Voted No");
    else
        connection.s2cDisplayMessage(MessageGreen, NoSound, yes ? "Changed vote to Yes" : "Changed vote to No");

    // Stored last, because the replies above compare with the answer given before. An answer given
    // while no vote runs counts for nothing, as `voteStart` clears it.
    connection.setVote(vote);
}

void ServerGame::processVoting(U32 timeDelta)
{
    if (!mVote)
        return;
    // This also keeps the unsigned subtraction below from wrapping around.
    if (timeDelta >= mVote->timeLeft)
        return finishVote();

    const U32 timeLeft = mVote->timeLeft - timeDelta;
    // The remainder jumps up when a full second is passed: from 5010 to 4980 ms it goes from 10 to
    // 980. From 5030 to 5000 it falls from 30 to 0, and the reminder waits for the next tick.
    const bool beginsNewSecond = timeLeft % MsPerSecond > mVote->timeLeft % MsPerSecond;
    // The order matters: `remindVoters` sends messages, so it may run only when a new second has
    // begun.
    const bool allHaveVoted = beginsNewSecond && !remindVoters();
    // With 1 ms left, the next tick that brings any time ends the vote.
    mVote->timeLeft = allHaveVoted ? 1 : timeLeft;
}

/// False when there is nobody left to remind.
bool ServerGame::remindVoters()
{
    Vector<RefPtr<GameConnection>> undecided = getPlayerConnections();
    undecided.eraseIf([](const GameConnection* connection) { return connection->getVote() != Vote::None; });

    // `processVoting` stores the new time only after this call, so the step from 5010 to 4980 ms
    // is announced as 5 seconds.
    const auto secondsLeft = static_cast<S32>(mVote->timeLeft / MsPerSecond);
    const Announcement reminder = makeReminder(*this, mVote->type, mVote->number, mVote->starterName, secondsLeft);
    for (GameConnection* connection : undecided)
        reminder.sendTo(*connection);
    return !undecided.empty();
}

void ServerGame::finishVote()
{
    // There must be a vote when this is called. It is taken out before it is applied, so whatever
    // the change sets off finds no vote running.
    const RunningVote vote = *std::exchange(mVote, std::nullopt);
    const Vector<RefPtr<GameConnection>> voters = getPlayerConnections();
    const auto count = [&](Vote answer) { return S32(std::ranges::count(voters, answer, &GameConnection::getVote)); };
    const S32 yes = count(Vote::Yes);
    const S32 no = count(Vote::No);
    const S32 silent = count(Vote::None);

    const IniSettings& ini = *getSettings()->getIniSettings();
    // The strengths are added, so one that is to count against the vote must be negative. With 3,
    // -3 and -1, two yes, one no and two silent give 6 - 3 - 2 = 1, which passes. A sum of 0
    // fails. The wide type keeps large settings from overflowing.
    const bool passed =
        S64(yes) * ini.voteYesStrength + S64(no) * ini.voteNoStrength + S64(silent) * ini.voteNothingStrength > 0;

    // Only a failed vote makes its starter wait, and only if he can still be found under the name
    // he had.
    if (passed)
        applyVote(vote);
    else if (const ClientInfo* starter = findClientInfo(vote.starterName); starter && starter->getConnection())
        starter->getConnection()->setVoteTime(secondsToMs(ini.voteRetryLength));

    const Announcement result{
        "Vote %e0 - %i0 yes, %i1 no, %i2 did not vote", {passed ? "Pass" : "Fail"}, {yes, no, silent}};
    for (GameConnection* connection : voters)
        result.sendTo(*connection);
}

void ServerGame::applyVote(const RunningVote& vote)
{
    GameType& rules = *getGameType();

    switch (vote.type) {
    case VoteType::LevelChange:
        // Set before the game ends, so that the choice is in place when the next level is looked
        // for.
        mNextLevelChoice = vote.number;
        rules.endGame();
        break;
    case VoteType::AddTime:
        // Added to "no limit", the time would become the limit.
        if (!rules.isTimeUnlimited())
            rules.extendGameTime(vote.number);
        rules.broadcastGameTime();
        break;
    case VoteType::SetTime:
        rules.setTimeRemaining(static_cast<U32>(vote.number), vote.number == 0);
        rules.broadcastGameTime();
        break;
    case VoteType::SetScore:
        rules.setWinningScore(vote.number);
        rules.s2cChangeScoreToWin(vote.number, vote.starterName);
        break;
    case VoteType::ChangeTeam:
        // The level, and with it the teams, may have changed since the vote began.
        if (ClientInfo* starter = findClientInfo(vote.starterName); starter && vote.number < getTeamCount())
            rules.changeClientTeam(starter, vote.number);
        break;
    case VoteType::ResetScore:
        // In a Core game the vote can pass, but the scores stay.
        if (rules.getGameTypeId() != GameTypeId::Core)
            rules.resetScores();
        break;
    }
}

}  // namespace Vorn

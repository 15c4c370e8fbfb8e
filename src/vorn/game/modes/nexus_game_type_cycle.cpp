// When the Nexus opens and closes, and how designers and scripts set that.

#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/modes/nexus_game_type.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/ship/ship.h"

namespace Vorn {
namespace {

constexpr F32 SecondMs = 1000;
constexpr F32 MinuteMs = 60 * SecondMs;

constexpr const char* ClosedTimeKey = "Nexus Time to Open";
constexpr const char* OpenTimeKey = "Nexus Time Remain Open";
constexpr const char* WinningScoreKey = "Nexus Win Score";
constexpr S32 ClosedTimeStep = 5;
constexpr S32 WinningScoreStep = 100;
constexpr S32 MaxEditableWinningScore = 20000;

/// A time that would put the next change in the past counts as 0.
S32 toDuration(F64 ms)
{
    // Zero stands for "never" wherever these lengths are used, so a negative or non-finite input
    // switches the change off. Lengths too great for an S32, beyond some 24 days, are clamped.
    return std::isfinite(ms) && ms > 0 ? saturatingCast<S32>(ms) : 0;
}

S32 toWholeSeconds(S32 ms)
{
    // Rounds to the nearest second, halves upwards: 1500 ms is shown as 2. Saving that parameter
    // then stores 2000 ms.
    return static_cast<S32>(std::lround(ms / F64{SecondMs}));
}

}  // namespace

bool NexusGameType::processArguments(S32 argc, const char** argv, Game*)
{
    // Words that are missing leave the defaults, or what was set before, in place.
    if (argc > 0)
        readGameTime(argv[0]);
    // Given in minutes, so fractions are usual. Rounding makes up for cut-off decimals: 0.33333
    // comes to 19999.8 and is taken as 20000 ms.
    if (argc > 1)
        mClosedTime = toDuration(std::round(stringToDouble(argv[1]) * MinuteMs));
    if (argc > 2)
        mOpenTime = toDuration(stringToDouble(argv[2]) * SecondMs);
    if (argc > 3)
        setWinningScore(stringToInt(argv[3]));

    // Has to come after the words are read, because enterState works out the first opening from
    // mClosedTime. With the default of 60000 that is one minute into the game.
    enterState(false, 0);
    return true;
}

std::string NexusGameType::toLevelCode() const
{
    // Must keep the order and the units that processArguments reads: the defaults of 60000 and
    // 15000 ms are written as 1 minute and 15 seconds.
    return std::string(getClassName()) + " " + getGameTimeLevelCode() + " " +
           floatToString(static_cast<F32>(mClosedTime) / MinuteMs) + " " +
           floatToString(static_cast<F32>(mOpenTime) / SecondMs, 3) + " " + intToString(getWinningScore());
}

Vector<GameParameter> NexusGameType::getGameParameters() const
{
    const GameParameter closedTime{
        .key = ClosedTimeKey,
        .kind = GameParameter::Kind::Time,
        .prompt = "Time for Nexus to Open:",
        .value = toWholeSeconds(mClosedTime),
        .max = GameParameter::MaxSeconds,
        .step = ClosedTimeStep,
        .minText = "Never",
        .help = "Time it takes for the Nexus to open",
    };
    const GameParameter openTime{
        .key = OpenTimeKey,
        .kind = GameParameter::Kind::Seconds,
        .prompt = "Time Nexus Remains Open:",
        .value = toWholeSeconds(mOpenTime),
        .max = GameParameter::MaxSeconds,
        .minText = "Always",
        .help = "Time that the Nexus will remain open",
    };
    const GameParameter winningScore{
        .key = WinningScoreKey,
        .prompt = "Score to Win:",
        .value = getWinningScore(),
        .min = WinningScoreStep,
        .max = MaxEditableWinningScore,
        .step = WinningScoreStep,
        .units = "points",
        .help = "Game ends when one player or team gets this score",
    };

    Vector<GameParameter> parameters = FlagGameType::getGameParameters();
    // The inherited entry is replaced where it stands, and the two times are put in front of it,
    // giving closed time, open time, winning score. The replacement has a key of its own, which
    // saveGameParameter must know.
    const S32 position = findGameParameter(parameters, "Win Score");
    parameters[position] = winningScore;
    parameters.insert(position, closedTime);
    parameters.insert(position + 1, openTime);
    return parameters;
}

bool NexusGameType::saveGameParameter(const GameParameter& parameter)
{
    // The editor's values are whole seconds; multiplying as F64 keeps large ones from overflowing.
    // Only the length is stored, and mChangeTime stays as it is until a state is next entered.
    if (parameter.key == ClosedTimeKey)
        mClosedTime = toDuration(parameter.value * F64{SecondMs});
    else if (parameter.key == OpenTimeKey)
        mOpenTime = toDuration(parameter.value * F64{SecondMs});
    else if (parameter.key == WinningScoreKey)
        setWinningScore(parameter.value);
    else
        return FlagGameType::saveGameParameter(parameter);
    return true;
}

S32 NexusGameType::getNexusTimeLeft() const
{
    // Negative when a change is overdue and idle has not dealt with it yet. The difference is
    // taken as F64 and clamped, so it cannot wrap.
    return mChangeTime == 0 ? 0 : saturatingCast<S32>(static_cast<F64>(mChangeTime) - getElapsedGameTime());
}

bool NexusGameType::nexusShouldChange() const
{
    // The first test is needed because getNexusTimeLeft also gives 0 when no change is due at all.
    return mChangeTime != 0 && getNexusTimeLeft() <= 0;
}

void NexusGameType::enterState(bool open, S32 startTime)
{
    const S32 duration = open ? mOpenTime : mClosedTime;
    mIsOpen = open;
    // With the default lengths, closed from 0 gives 60000, open from there gives 75000, and closed
    // again gives 135000. A length of 0 leaves no next change, and the state is final until a
    // script steps in.
    mChangeTime = duration == 0 ? 0 : saturatingCast<S32>(static_cast<F64>(startTime) + duration);
}

void NexusGameType::idle(IdleCallPath path, U32 timeDelta)
{
    FlagGameType::idle(path, timeDelta);
    // Everything below is the server's part. A client gets no further, and so never hands in flags
    // or fires script events.
    if (isGhost())
        return idleClientCycle(timeDelta);

    // A change made while a client still had an earlier call on its way is sent from here, once
    // that client can take the next one.
    if (mTimesFlows.hasWork())
        mTimesFlows.send(*this, [this] { return makeTimesCall(); });
    if (mTimerFlows.hasWork())
        mTimerFlows.send(*this, [this] { return makeTimerCall(); });
    // At most one change is made per call. After a long stall the following calls catch up one
    // state at a time, and none is skipped.
    if (!nexusShouldChange())
        return;

    // The new state starts when it was due, and not now, so that the cycle does not drift.
    if (mIsOpen)
        closeNexus(mChangeTime);
    else
        openNexus(mChangeTime);
}

void NexusGameType::openNexus(S32 startTime)
{
    // The state is entered first, so scripts that hear of the returns below find the Nexus open.
    // Ships already waiting in a zone hand in their flags right away, and NexusOpened is fired
    // only after that.
    enterState(true, startTime);

    // By index, because scripts that hear of the points can add and remove robots.
    for (S32 i = 0; i < getGame()->getClientCount(); ++i)
        if (Ship* ship = getGame()->getClientInfo(i)->getShip())
            returnFlagsIfInNexus(*ship);

    EventManager::get()->fireEvent(EventType::NexusOpened);
}

void NexusGameType::closeNexus(S32 startTime)
{
    enterState(false, startTime);
    EventManager::get()->fireEvent(EventType::NexusClosed);
}

void NexusGameType::idleClientCycle(U32 timeDelta)
{
    if (nexusShouldChange()) {
        // The same step as on the server, from the same due time, so both sides stay in line
        // without a message for every change.
        enterState(!mIsOpen, mChangeTime);
        if (!isGameOver()) {
            GameClient& client = getGame()->client();
            client.displayMessage(Colors::PaleGreen, mIsOpen ? "The Nexus is now OPEN!" : "The Nexus is now CLOSED!");
            client.playSoundEffect(mIsOpen ? SFXFlagSnatch : SFXFlagDrop);
        }
    }

    for (YardSaleWaypoint& waypoint : mYardSaleWaypoints)
        waypoint.timer.update(timeDelta);
    mYardSaleWaypoints.eraseIf([](const YardSaleWaypoint& waypoint) { return waypoint.timer.getCurrent() == 0; });
}

void NexusGameType::setNexusState(bool open)
{
    // An opening or closing by a script starts at the present moment, so the full length of the
    // state lies ahead, even if it held already.
    const S32 now = saturatingCast<S32>(getElapsedGameTime());
    if (open)
        openNexus(now);
    else
        closeNexus(now);
    // Comes last because the call is built from mIsOpen and mChangeTime. Should a script that was
    // told of the change alter the state again, the values sent are the latest.
    sendTimer();
}

void NexusGameType::setNewOpenTime(S32 ms)
{
    // While the Nexus is open it starts its open time anew: with 20000 set at 90000, it closes at
    // 110000. While it is closed, the new length waits for the next opening. The lengths are sent
    // first, as the client needs them for the changes after this one.
    mOpenTime = toDuration(ms);
    sendTimes();
    if (mIsOpen)
        setNexusState(true);
}

void NexusGameType::setNewClosedTime(S32 ms)
{
    mClosedTime = toDuration(ms);
    sendTimes();
    if (!mIsOpen)
        setNexusState(false);
}

void NexusGameType::onGhostAvailable(GhostConnection* connection)
{
    FlagGameType::onGhostAvailable(connection);
    // A client that joins needs both: the lengths to run the cycle on, and the present state with
    // the time of its next change.
    mTimesFlows.start(*connection, makeTimesCall());
    mTimerFlows.start(*connection, makeTimerCall());
}

void NexusGameType::sendTimer()
{
    // Handed over as a function, so that each call made reads the members as they are at that
    // moment.
    mTimerFlows.change(*this, [this] { return makeTimerCall(); });
}

void NexusGameType::sendTimes()
{
    mTimesFlows.change(*this, [this] { return makeTimesCall(); });
}

RefPtr<Qor::NetEvent> NexusGameType::makeTimerCall()
{
    // The change is given as a point on the game's clock and not as time left, so a delay on the
    // way does not shift it.
    return s2cSetNexusTimer_construct(mChangeTime, mIsOpen);
}

RefPtr<Qor::NetEvent> NexusGameType::makeTimesCall()
{
    return s2cSendNexusTimes_construct(mClosedTime, mOpenTime);
}

QOR_IMPLEMENT_RPC(NexusGameType, s2cSetNexusTimer, (S32 changeTime, bool isOpen), (changeTime, isOpen),
                  GuaranteedOrdered, RPCToGhost)
{
    // Takes over the state without the message and sound of idleClientCycle, which go only with
    // changes that the client's own cycle makes.
    mChangeTime = changeTime;
    mIsOpen = isOpen;
}

// In order, so that the server can tell when it has arrived and send a client only the latest.
QOR_IMPLEMENT_RPC(NexusGameType, s2cSendNexusTimes, (S32 closedTime, S32 openTime), (closedTime, openTime),
                  GuaranteedOrdered, RPCToGhost)
{
    mClosedTime = toDuration(closedTime);
    mOpenTime = toDuration(openTime);
}

}  // namespace Vorn

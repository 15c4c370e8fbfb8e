/*
 * Decides when tutorial messages appear and for how long. Offers come in through
 * addInlineHelpItem, which shows, queues or drops them; idle later takes queued ones out, ages
 * those on show and lets them roll away. Both paths end in show, which also marks the message as
 * seen, so that later offers of it are refused. The initial delay holds up the rest of idle, flood
 * control restarts at each appearance, and the paced timer restarts at each look into the queues.
 */
#include "vorn/client/helpers/help_item_manager.h"

#include "vorn/core/config/game_settings.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"

namespace Vorn {

namespace {

constexpr U32 InitialDelayMs = 4000;
constexpr U32 PaceMs = 15000;
constexpr U32 FloodControlMs = 10000;
constexpr U32 DisplayMs = 7000;
constexpr U32 PreviewMs = 8000;
constexpr U32 RollUpBaseMs = 75;
constexpr U32 RollUpMsPerLine = 120;
constexpr S32 QuietFinalSeconds = 20;

constexpr const char* SeenListSetting = "HelpItemsAlreadySeenList";
constexpr char SeenMark = 'Y';
constexpr char UnseenMark = 'N';

// Holds queued messages back near the end of a timed level: with 20 seconds left the answer is no,
// with 21 it is yes.
bool hasTimeForLessons(const Game& game)
{
    const GameType* gameType = game.getGameType();
    return gameType && (gameType->isTimeUnlimited() || game.getRemainingGameTime() > QuietFinalSeconds);
}

U32 getRollUpTime(HelpItem item)
{
    return RollUpBaseMs + RollUpMsPerLine * getHelpItemInfo(item).lines.size();
}

// Leaves the last millisecond to idle, so that the timer runs out there and what hangs on its
// expiry still happens, such as the start of a roll-up.
void leaveOneMillisecond(Timer& timer)
{
    if (timer.getCurrent() > 0)
        timer.update(timer.getCurrent() - 1);
}

}  // namespace

HelpItemManager::HelpItemManager(GameSettings* settings)
    : mGameSettings(settings), mEnabled(settings->getShowInGameHelp())
{
    reset();
    loadAlreadySeenList();
}

// The seen marks survive this. With the paced timer cleared, the first queued message need only
// wait for the initial delay.
void HelpItemManager::reset()
{
    mInitialDelayTimer.resetTo(InitialDelayMs);
    mPacedTimer.clear();
    mFloodControl.clear();
    mTestingTimer.clear();

    mHelpItems.clear();
    mHighPriorityQueuedItems.clear();
    mLowPriorityQueuedItems.clear();
}

void HelpItemManager::onGameStarting()
{
    mHighPriorityQueuedItems.eraseIf([](const WeightedHelpItem& entry) {
        return getHelpItemInfo(entry.helpItem).priority == HelpItemPriority::GameStart;
    });
    removeInlineHelpItem(HelpItem::TryDroppingItem, false);
}

void HelpItemManager::addInlineHelpItem(HelpItem item)
{
    if (!mEnabled || hasBeenSeen(item))
        return;

    switch (getHelpItemInfo(item).priority) {
    case HelpItemPriority::PacedHigh:
        queueHelpItem(mHighPriorityQueuedItems, item);
        break;
    case HelpItemPriority::GameStart:
        // A game-start message is thus at the front if it is queued at all; paced ones that come
        // later line up behind it.
        if (mHighPriorityQueuedItems.empty())
            queueHelpItem(mHighPriorityQueuedItems, item);
        break;
    case HelpItemPriority::PacedLow:
        queueHelpItem(mLowPriorityQueuedItems, item);
        break;
    case HelpItemPriority::Low:
    case HelpItemPriority::High:
        if (!isQuietTime() && mHighPriorityQueuedItems.empty())
            show(item);
        break;
    case HelpItemPriority::Always:
        // Ignores the quiet time, but starts a new one through show. As idle ages nothing during
        // the initial delay, a message shown right after reset stays for about 4 + 7 = 11 seconds
        // before it rolls up.
        show(item);
        break;
    }
}

void HelpItemManager::addInlineHelpItem(U8 objectType, S32 objectTeam, S32 playerTeam)
{
    if (const auto item = findHelpItemForObject(objectType, objectTeam, playerTeam))
        addInlineHelpItem(*item);
}

void HelpItemManager::queueHelpItem(Queue& queue, HelpItem item)
{
    // A repeated offer changes nothing: the entry keeps its place and the bits already given.
    if (std::ranges::find(queue, item, &WeightedHelpItem::helpItem) == queue.end())
        queue.push_back({item});
}

void HelpItemManager::removeInlineHelpItem(HelpItem item, bool markAsSeen, U8 bits)
{
    if (markAsSeen)
        mAlreadySeen.set(static_cast<size_t>(item));

    // Entries of other priorities stay put. A queued game-start message that has been marked as
    // seen is discarded when its turn comes.
    const HelpItemPriority priority = getHelpItemInfo(item).priority;
    if (priority != HelpItemPriority::PacedHigh && priority != HelpItemPriority::PacedLow)
        return;

    Queue& queue = priority == HelpItemPriority::PacedHigh ? mHighPriorityQueuedItems : mLowPriorityQueuedItems;
    // Bits add up over several calls: 0x0F and later 0xF0 make 0xFF, and only then does the entry
    // go.
    for (WeightedHelpItem& entry : queue)
        if (entry.helpItem == item)
            entry.removedBits |= bits;
    queue.eraseIf([](const WeightedHelpItem& entry) { return entry.removedBits == WholeLesson; });
}

bool HelpItemManager::isQuietTime() const
{
    return mInitialDelayTimer.getCurrent() > 0 || mFloodControl.getCurrent() > 0;
}

void HelpItemManager::show(HelpItem item)
{
    mHelpItems.push_back({item, Timer(DisplayMs)});
    mFloodControl.resetTo(FloodControlMs);

    mAlreadySeen.set(static_cast<size_t>(item));
    saveAlreadySeenList();
}

void HelpItemManager::idle(U32 timeDelta, const Game* game)
{
    if (!mEnabled)
        return;

    mInitialDelayTimer.update(timeDelta);
    if (mInitialDelayTimer.getCurrent() > 0)
        return;

    mFloodControl.update(timeDelta);
    mPacedTimer.update(timeDelta);
    mTestingTimer.update(timeDelta);

    // Needs a game that is not null. The countdowns above must run first, so that a message can
    // appear in the very call in which they end.
    if (mPacedTimer.getCurrent() == 0 && !isQuietTime() && hasTimeForLessons(*game))
        moveItemFromQueueToActiveList(*game);

    ageShownItems(timeDelta);
}

void HelpItemManager::moveItemFromQueueToActiveList(const Game& game)
{
    const std::optional<HelpItem> item = takeFromQueues(game);
    if (item && !hasBeenSeen(*item))
        show(*item);

    // Restarts even if the queues had nothing to give, so a message queued just after such a look
    // waits for the next one, 15 seconds on.
    mPacedTimer.resetTo(PaceMs);
}

std::optional<HelpItem> HelpItemManager::takeFromQueues(const Game& game)
{
    // The low queue gets its turn only when the high one yields nothing. AddBots is passed over
    // while there are robots, but keeps its place for a later look.
    for (Queue* queue : {&mHighPriorityQueuedItems, &mLowPriorityQueuedItems})
        for (S32 i = 0; i < queue->size(); i++) {
            const HelpItem item = (*queue)[i].helpItem;
            if (item == HelpItem::AddBots && game.getRobotCount() > 0)
                continue;

            queue->erase(i);
            return item;
        }
    return std::nullopt;
}

void HelpItemManager::ageShownItems(U32 timeDelta)
{
    // One timer serves two stages. When the display time runs out it is reset to the roll-up time,
    // so the entry is not at zero and outlives the erasure below. When the roll-up runs out
    // nothing resets it, and the entry goes.
    for (ShownItem& shown : mHelpItems)
        if (shown.timer.update(timeDelta) && !shown.fading) {
            shown.fading = true;
            shown.timer.resetTo(getRollUpTime(shown.helpItem));
        }

    mHelpItems.eraseIf([](const ShownItem& shown) { return shown.timer.getCurrent() == 0; });
}

Vector<HelpItem> HelpItemManager::getShownItems() const
{
    Vector<HelpItem> items;
    for (const ShownItem& shown : mHelpItems)
        items.push_back(shown.helpItem);
    return items;
}

Vector<HighlightItem> HelpItemManager::getItemsToHighlight() const
{
    Vector<HighlightItem> highlights;
    for (const ShownItem& shown : mHelpItems) {
        const HelpItemInfo& info = getHelpItemInfo(shown.helpItem);
        if (mEnabled && info.associatedObjectType != UnknownTypeNumber)
            highlights.push_back({info.associatedObjectType, info.whose});
    }
    return highlights;
}

F32 HelpItemManager::getObjectiveArrowHighlightAlpha() const
{
    F32 alpha = 0;
    for (const ShownItem& shown : mHelpItems)
        if (mEnabled && getHelpItemInfo(shown.helpItem).highlightsObjectiveArrows)
            alpha = std::max(alpha, shown.getPresence());
    return alpha;
}

U8 HelpItemManager::getAssociatedObjectType(HelpItem item)
{
    const HelpItemInfo& info = getHelpItemInfo(item);
    return info.triggersOnSight ? info.associatedObjectType : U8(UnknownTypeNumber);
}

void HelpItemManager::resetInGameHelpMessages()
{
    mAlreadySeen.reset();
    saveAlreadySeenList();
}

// Each mark stands at the position of its enum value, so reordering HelpItem would hand stored
// marks to other messages.
void HelpItemManager::saveAlreadySeenList() const
{
    std::string marks;
    for (size_t i = 0; i < mAlreadySeen.size(); i++)
        marks += mAlreadySeen[i] ? SeenMark : UnseenMark;
    mGameSettings->getIniSettings()->settings.setValue(SeenListSetting, marks);
}

void HelpItemManager::loadAlreadySeenList()
{
    const auto marks = mGameSettings->getIniSettings()->settings.getValue<std::string>(SeenListSetting);
    // Messages beyond the end of a short string count as unseen, and surplus marks are ignored.
    for (size_t i = 0; i < mAlreadySeen.size(); i++)
        mAlreadySeen[i] = i < marks.size() && marks[i] == SeenMark;

    // The praise for reaching a loadout zone goes with the advice to look for one.
    mAlreadySeen[static_cast<size_t>(HelpItem::LoadoutFinished)] = hasBeenSeen(HelpItem::LoadoutChangedFindZone);
}

void HelpItemManager::debugAdvanceHelpItem()
{
    // The counter starts at -1, so the first call previews item 0; after the last item it wraps
    // round.
    mTestingCtr = (mTestingCtr + 1) % HelpItemCount;
    mTestingTimer.resetTo(PreviewMs);
}

void HelpItemManager::debugShortenTimers()
{
    // Can be cleared outright, because idle only asks whether it is above zero.
    mInitialDelayTimer.clear();
    leaveOneMillisecond(mPacedTimer);
    leaveOneMillisecond(mFloodControl);
    for (ShownItem& shown : mHelpItems)
        leaveOneMillisecond(shown.timer);
}

}  // namespace Vorn

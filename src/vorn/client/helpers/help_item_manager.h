#pragma once

#include "vorn/client/helpers/help_item_info.h"
#include "vorn/core/base/timer.h"

#include <bitset>

namespace Vorn {

class ClientGame;
class Game;
class GameSettings;

/// Asks the game view to outline objects; see `matchesWhose`.
struct HighlightItem
{
    U8 objectType;
    Whose whose;
};

/// Decides which tutorial messages appear during play and when, so that they never crowd the player, and draws them.
/// Each appears only once: the settings remember those that have been seen.
class HelpItemManager
{
public:
    /// A lesson can be learned in parts, each with bits of its own.
    static constexpr U8 WholeLesson = 0xFF;

    explicit HelpItemManager(GameSettings* settings);

    /// Drops what is showing or waiting, and keeps quiet for a few seconds.
    void reset();
    /// Drops what is waiting and concerns only the previous level.
    void onGameStarting();
    void idle(U32 timeDelta, const Game* game);

    /// Offers a message, which is shown, queued or dropped according to its priority.
    void addInlineHelpItem(HelpItem item);
    /// Offers the message about an object that the player has come near.
    void addInlineHelpItem(U8 objectType, S32 objectTeam, S32 playerTeam);
    /// Takes a message out of its queue, once all bits have been given. One that is showing stays.
    void removeInlineHelpItem(HelpItem item, bool markAsSeen, U8 bits = WholeLesson);
    /// Makes all messages unseen.
    void resetInGameHelpMessages();

    /// While help is off, the messages that are showing or waiting stand still and are not drawn.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }

    /// Oldest first.
    Vector<HelpItem> getShownItems() const;
    bool hasBeenSeen(HelpItem item) const { return mAlreadySeen[static_cast<size_t>(item)]; }
    Vector<HighlightItem> getItemsToHighlight() const;
    F32 getObjectiveArrowHighlightAlpha() const;
    /// The type of the objects whose sight brings the message up, or `UnknownTypeNumber`.
    static U8 getAssociatedObjectType(HelpItem item);

    /// Previews the next message of the table, in place of all others.
    void debugAdvanceHelpItem();
    /// Lets all that is being waited for happen now.
    void debugShortenTimers();

    /// Downwards from y. (help_item_render.cpp)
    void renderMessages(const ClientGame* game, F32 y, F32 alpha) const;

private:
    struct WeightedHelpItem
    {
        HelpItem helpItem;
        U8 removedBits = 0;
    };
    using Queue = Vector<WeightedHelpItem>;

    struct ShownItem
    {
        HelpItem helpItem;
        Timer timer;
        bool fading = false;  ///< It is rolling up and away.

        /// Falls from 1 to 0 while it fades.
        F32 getPresence() const { return fading ? timer.getFraction() : 1; }
    };

    void queueHelpItem(Queue& queue, HelpItem item);
    std::optional<HelpItem> takeFromQueues(const Game& game);
    void moveItemFromQueueToActiveList(const Game& game);
    bool isQuietTime() const;
    void show(HelpItem item);
    void ageShownItems(U32 timeDelta);

    void saveAlreadySeenList() const;
    void loadAlreadySeenList();

    GameSettings* mGameSettings;
    bool mEnabled;
    std::bitset<HelpItemCount> mAlreadySeen;

    Vector<ShownItem> mHelpItems;
    Queue mHighPriorityQueuedItems;  ///< A game-start message can only be its first.
    Queue mLowPriorityQueuedItems;

    Timer mInitialDelayTimer;
    Timer mPacedTimer;    ///< Since a message last left a queue.
    Timer mFloodControl;  ///< Since any message last appeared.

    S32 mTestingCtr = -1;
    Timer mTestingTimer;
};

}  // namespace Vorn

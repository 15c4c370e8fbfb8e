#pragma once

#include "vorn/client/playback/recording.h"
#include "vorn/game/protocol/game_connection.h"

namespace Vorn {

class ClientGame;

/// A connection whose server is a recording. The client builds its world from the recorded packets as from live ones,
/// and its view follows one of the recorded players. Nothing is ever sent.
///
/// The client's own tick must stand still meanwhile: time passes only through `advancePlayback` and `seekTo`. A
/// damaged record ends the playback there. After the last record the world stands still and only the game's clock
/// goes on.
class GameRecorderPlayback : public GameConnection
{
public:
    /// Makes the recording the game's connection to the server, which lives until it is disconnected.
    static void connectGameTo(ClientGame* game, Recording recording);

    U32 getTotalTime() const { return mRecording.getTotalTime(); }
    U32 getPlayedTime() const { return mPlayedTime; }
    bool isAtEnd() const { return mNextRecord == mRecording.getRecords().size(); }

    void advancePlayback(U32 timeDelta);
    /// Going back means playing everything again from the start.
    void seekTo(U32 time);

    /// Null before the first player has arrived.
    ClientInfo* getFollowedPlayer() const { return mFollowedPlayer; }
    /// Follows the next player for 1, and the previous one for -1.
    void changeSpectate(S32 step);

    /// Only watches the triggers: fire follows the next player, and a module the previous one.
    void addPendingMove(const Move& move) override;
    bool isContactLost() const override { return false; }
    bool isPlayback() const override { return true; }
    bool canSendRpc() const override { return false; }

protected:
    void onConnectTerminated(TerminationReason reason, const char* text) override;

private:
    GameRecorderPlayback(ClientGame* game, Recording recording);

    void restart();
    void playNextRecord();
    void idleObjects(U32 timeDelta);
    /// Moves the played time on, and the game's clock with it.
    void passTime(U32 ms);
    void idleGameType(U32 ms);
    void updateSpectator();

    ClientGame* mGame;
    Recording mRecording;
    S32 mNextRecord = 0;
    U32 mPlayedTime = 0;
    SafePtr<ClientInfo> mFollowedPlayer;
    bool mTriggerHeld = false;
    RefPtr<GameRecorderPlayback> mSelf;  ///< A live connection is held by its interface; this one has none.
};

}  // namespace Vorn

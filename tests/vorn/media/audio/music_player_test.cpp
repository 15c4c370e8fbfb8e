/*
 * Runs a MusicPlayer in frames of 20 ms and checks which file it names and how loud it is after a
 * stay in some location. Each frame updates the player, then alure, and then draws the sound from
 * the loopback device. Fades, track changes and pauses therefore advance only while a test stays
 * somewhere.
 */
#include "vorn/media/audio/music_player.h"

#include "support/core/installation.h"
#include "support/core/scratch_folder.h"
#include "support/media/loopback_device.h"
#include "support/qor/log_capture.h"
#include "vorn/core/base/file_utils.h"

#include <AL/alure.h>
#include <gtest/gtest.h>

namespace Vorn::Test {
namespace {

class MusicPlayerTest : public ::testing::Test
{
protected:
    static constexpr S32 FrameMs = 20;

    /// Each of these pieces lasts one second.
    void openFolderWith(std::initializer_list<const char*> names)
    {
        // Copies of one effect are enough, as only the names and their order matter.
        for (const char* name : names)
            folder.write(name, readFile(installedPath("sfx/ship_shield.wav")));
        // The player is built after the files are written, so it finds the folder complete.
        player.emplace(folder.path(), 1);
    }

    /// Returns the loudness of the last frame.
    F64 stay(MusicLocation location, S32 ms)
    {
        F64 loudness = 0;
        // A time that is no multiple of 20 is rounded up to whole frames, so 50 ms would take
        // three.
        for (S32 elapsed = 0; elapsed < ms; elapsed += FrameMs) {
            player->update(FrameMs, 1, location);
            alureUpdate();
            loudness = device.listen(FrameMs).total();
        }
        return loudness;
    }

    std::string fileAfter(MusicLocation location, S32 ms)
    {
        stay(location, ms);
        return player->getCurrentFile();
    }

    LoopbackDevice device;
    ScratchFolder folder;
    LogCapture log;
    // Declared last, so the player is destroyed before the log, the folder and the device.
    std::optional<MusicPlayer> player;
};

TEST_F(MusicPlayerTest, MusicFollowsTheLocation)
{
    openFolderWith({"menu.ogg", "c.wav", "a.wav", "b.wav", "notes.txt"});

    // The stay is longer than the piece of one second, so the menu music has to repeat.
    EXPECT_EQ(fileAfter(MusicLocationMenus, 2500), "menu.ogg");
    // For a while after the change the old file is still named, although it has stopped; the next
    // piece starts only after that.
    EXPECT_EQ(fileAfter(MusicLocationGame, 400), "menu.ogg");
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(fileAfter(MusicLocationGame, 400), "a.wav");
    // The stay covers one piece and one more frame. The files follow in the order of their names
    // and wrap from c to a, and the text file is never chosen.
    for (const char* next : {"b.wav", "c.wav", "a.wav"})
        EXPECT_EQ(fileAfter(MusicLocationGame, 1020), next);

    EXPECT_LT(stay(MusicLocationEditor, 2000), 1e-5);
    EXPECT_EQ(fileAfter(MusicLocationMenus, FrameMs), "menu.ogg");
    EXPECT_EQ(log.text(), "");

    EXPECT_EQ(fileAfter(MusicLocationCredits, 2000), "");
    // The whole log is compared, so 100 frames in a location without music may report it only
    // once.
    EXPECT_EQ(log.text(), "Music is invalid for this location\n");
}

TEST_F(MusicPlayerTest, CommandsSkipPauseAndStop)
{
    openFolderWith({"a.wav", "b.wav", "c.wav"});
    stay(MusicLocationGame, FrameMs);

    // Stepping back from the first track wraps to the last, and the step forward below wraps
    // again.
    player->skipTracks(-1);
    EXPECT_EQ(fileAfter(MusicLocationGame, 600), "c.wav");
    player->skipTracks(1);
    EXPECT_EQ(fileAfter(MusicLocationGame, 600), "a.wav");

    player->setCommand(MusicCommandPause);
    // The pause is longer than the piece, so the file named afterwards shows that playback really
    // stood still.
    EXPECT_LT(stay(MusicLocationGame, 2000), 1e-5);
    player->setCommand(MusicCommandPlay);
    EXPECT_GT(stay(MusicLocationGame, 100), 0.01);
    EXPECT_EQ(player->getCurrentFile(), "a.wav");

    player->setCommand(MusicCommandStop);
    EXPECT_LT(stay(MusicLocationGame, 500), 1e-5);
}

TEST_F(MusicPlayerTest, EveryLocationHasShippedMusic)
{
    player.emplace(installedPath("music"), 1);
    for (const MusicLocation location : {MusicLocationMenus, MusicLocationGame, MusicLocationCredits})
        EXPECT_GT(stay(location, 1500), 0.005) << location;
    EXPECT_EQ(log.text(), "");
}

}  // namespace
}  // namespace Vorn::Test

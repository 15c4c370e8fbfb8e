// Uploading, rating and downloading levels, against a web server on loopback.

#include "master/database_access_thread.h"
#include "support/client/editor_fixture.h"
#include "support/client/fake_level_database.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/hud/message_area.h"
#include "vorn/client/level_database/level_database.h"
#include "vorn/client/screens/error_message_screen.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/editor/editor_menu_screen.h"

#include <filesystem>
#include <set>

namespace Vorn {
namespace {

using enum InputCode;
using namespace std::string_literals;
using Test::FakeLevelDatabase;
using Test::OpenArena;

const std::string NamedLevel = "LevelFormat 2\nGameType 10 8\nLevelName Maze\nTeam Blue 0 0 1\n";
const std::string Generator = "function main() end\r\n";

class LevelDatabaseTest : public Test::EditorTest
{
protected:
    // A member is built before the constructor's body runs, so the service's host can already be
    // put into the settings here. The name and password given here are the ones that the posted
    // requests must carry, but they do not log the player in: the upload tests need logIn() as
    // well.
    LevelDatabaseTest()
    {
        ini().levelDatabaseHost = service.host();
        client().setLoginCredentials(PlayerName, "sesame", false);
    }

    /// Jobs finish in order, so all are done when one more is.
    void finishJobs()
    {
        // The marker does no work of its own. Its finish() sets the flag, and the loop below keeps
        // calling finishCompletedJobs(), without which no result of a finished job would be handed
        // over.
        struct Marker : Master::ThreadEntry
        {
            void run() override {}
            void finish() override { finished = true; }
            bool finished = false;
        };

        const auto marker = Qor::makeRef<Marker>();
        client().getSecondaryThread()->queueJob(marker);
        while (!marker->finished) {
            std::this_thread::yield();
            client().getSecondaryThread()->finishCompletedJobs();
        }
    }

    // Marks the local player as authenticated directly, without asking a server that checks the
    // password.
    void logIn() { client().getLocalClientInfo()->setAuthenticated(true, 0, 0); }

    // Opens the editor's menu and picks the upload entry, but leaves the job unfinished, so that a
    // test can look at the editor while the upload is under way. A level must be open in the
    // editor, and its menu closed, before this is called.
    void startUpload()
    {
        logIn();
        press(Escape);
        press(U);
    }

    void upload()
    {
        startUpload();
        finishJobs();
    }

    // Goes through the console command, as a player would, and returns when the download's jobs
    // are done and their messages are shown.
    void download(const std::string& id)
    {
        client().runCommand("dlmap " + id);
        finishJobs();
    }

    /// Newest first.
    std::string message(S32 age = 0) const
    {
        // Counts back from the last line: of three lines, age 0 is the third and age 2 the first.
        // An age beyond the first line gives an empty string, so a missing message fails a
        // comparison instead of reading past the end.
        const auto& lines = client().getGameScreen()->getMessageArea().getServerMessages().getLines();
        return age < lines.size() ? lines[lines.size() - 1 - age].text : "";
    }

    // Lists names relative to the test's folder, subfolders included. A set makes two listings
    // comparable whatever order the file system gives them in. Contents are not looked at.
    std::set<std::string> allFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder().path()))
            names.insert(entry.path().lexically_relative(folder().path()));
        return names;
    }

    FakeLevelDatabase service;
};

TEST_F(LevelDatabaseTest, UploadPostsLevelGeneratorAndPictureAndStoresTheId)
{
    folder().write("levels/maze.levelgen", Generator);
    // The script is named without its extension and with an argument after it. The upload must
    // still find maze.levelgen and post its text unchanged, down to the carriage return in its
    // line end.
    edit("Script maze 3\nBarrierMaker 50 0 0 400 0 400 300\n", NamedLevel);
    // Taken before the upload, because a successful one writes the new id into the level.
    const std::string levelText = editor().buildLevelText();
    service.answer("upload", 302, "1234");
    upload();

    ASSERT_EQ(service.requests().size(), 1u);
    // The fields are copied into a map that is not const, as operator[] needs. Since that operator
    // adds a key it does not find, the number of fields is checked before any is looked up.
    auto [line, fields] = service.requests()[0];
    EXPECT_EQ(line, "POST /starvault/levels/upload");
    EXPECT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields["data[User][username]"], PlayerName);
    EXPECT_EQ(fields["data[User][user_password]"], "sesame");
    EXPECT_EQ(fields["data[Level][content]"], levelText);
    EXPECT_EQ(fields["data[Level][levelgen]"], Generator);
    // The picture is recognised by the start of the PNG signature only; its other bytes are not
    // compared.
    EXPECT_TRUE(fields["data[Level][screenshot]"].starts_with("\x89PNG"));

    EXPECT_EQ(editor().getTimedMessage(), "Uploaded successfully");
    EXPECT_NE(folder().read(LevelPath).find("LevelDatabaseId 1234\n"), std::string::npos);
    press(Escape);
    // With an id stored, the menu offers an update of the level in place of a first upload.
    EXPECT_EQ(row("UPDATE LEVEL IN DB").getHelp(), "Levels posted at starvault.invalid/starvault");
}

// The script is named once by a path that climbs out of the level folder and once by the path that
// write() returned. The level itself is still posted; just the field for the generator is left
// out.
TEST_F(LevelDatabaseTest, UploadPostsNoScriptFromOutsideTheLevelFolders)
{
    const std::string secret = folder().write("secret.ini", "password");
    for (const std::string& name : {"../secret.ini"s, secret}) {
        edit("Script " + name + "\n", NamedLevel);
        service.answer("upload", 200, "7");
        upload();
        EXPECT_FALSE(service.requests().back().fields.contains("data[Level][levelgen]")) << name;
    }
}

// Both checks stop the upload before anything is sent. The level has no name from the start, yet
// without a login the menu speaks of the login. Only once logged in does the player hear about the
// name.
TEST_F(LevelDatabaseTest, UploadNeedsALoginAndALevelName)
{
    edit("");
    press(Escape);
    press(U);
    EXPECT_TRUE(rowPrompts().contains("MUST BE LOGGED IN TO UPLOAD LEVELS TO DB"));
    // Closes the menu, so that the Escape within upload() opens it again.
    press(Escape);

    upload();
    EXPECT_EQ(editor().getTimedMessage(), "You must give your map a name before uploading it");
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(LevelDatabaseTest, FailedUploadsKeepTheIdAndFreeTheEditor)
{
    edit("LevelDatabaseId 55\n", NamedLevel);
    const std::string file = folder().read(LevelPath);
    // After each kind of failure the level keeps id 55 in memory, its file is byte for byte as
    // before, and the block on quitting is lifted again.
    const auto expectFailure = [&](const char* text) {
        upload();
        EXPECT_EQ(editor().getTimedMessage(), text);
        EXPECT_EQ(client().getLevelDatabaseId(), 55u);
        EXPECT_EQ(folder().read(LevelPath), file);
        EXPECT_FALSE(editor().isQuitBlocked());
    };

    // A status of 200 is not enough: the body must be a positive number to count as an id. Text,
    // zero and a negative number are each refused.
    for (const char* body : {"<html>", "0", "-3"}) {
        service.answer("upload", 200, body);
        expectFailure("Unknown error");
    }

    // The temporary service is gone at the end of this statement, so its address remains but
    // nothing answers there.
    ini().levelDatabaseHost = FakeLevelDatabase().host();
    expectFailure("Error connecting to server");

    ini().levelDatabaseHost = service.host();
    // The percent sign and the s after it would be taken for a placeholder if the server's answer
    // were used as a format string. The log must show them as they came.
    service.answer("upload", 403, "100%s not yours");
    expectFailure("Error uploading... see Console or Log");
    EXPECT_TRUE(log().contains("Error 403: \n100%s not yours"));
    tick();
    EXPECT_TRUE(isCurrent<ErrorMessageUserInterface>());
    screenshot("editor_upload_refused");
}

TEST_F(LevelDatabaseTest, AnIdThatCannotBeSavedCountsAsAnUnsavedChange)
{
    edit("", NamedLevel);
    // This folder does not exist, so the level cannot be written once the id arrives. The client
    // holds id 9 all the same, and the editor reports unsaved changes so that the id can still be
    // saved later.
    editor().setLevelFileName("no/such/folder");
    service.answer("upload", 200, "9");
    upload();

    EXPECT_EQ(client().getLevelDatabaseId(), 9u);
    EXPECT_TRUE(editor().hasUnsavedChanges());
}

TEST_F(LevelDatabaseTest, DuringAnUploadTheEditorCannotBeLeft)
{
    const std::string reason = "CAN'T QUIT WHILE UPLOADING";
    edit("Spawn 0 0 0\n", NamedLevel);
    service.answer("upload", 200, "9");
    // The job is not finished until finishJobs() further down, so everything in between happens
    // during the upload.
    startUpload();

    for (const InputCode entry : {U, T}) {
        // Clears the message, or the second pass could succeed on the text left by the first.
        editor().setTimedMessage("", true);
        press(Escape);
        press(entry);
        EXPECT_TRUE(isCurrent<EditorUserInterface>());
        EXPECT_EQ(editor().getTimedMessage(), reason);
    }

    // The last row of the menu gives the reason in place of QUIT until the job is finished. The
    // single request counted at the end shows that the second press of U sent nothing.
    press(Escape);
    EXPECT_EQ(rowPrompts().back(), reason);
    screenshot("editor_menu_uploading");
    finishJobs();
    EXPECT_EQ(rowPrompts().back(), "QUIT");
    EXPECT_EQ(service.requests().size(), 1u);
}

// The total moves at once and is put back if the server refuses. From a vote of 0 and a total of
// 5, the first toggle votes up and gives 1 and 6. The second votes down, so the total drops by two
// to 4 before any answer. The refusal then restores 1 and 6.
TEST_F(LevelDatabaseTest, AVoteIsKeptWhenAcceptedAndTakenBackWhenRefused)
{
    hostAndPlay("LevelDatabaseId 17\n"s + OpenArena);
    client().gotPlayerLevelRating(0);
    client().gotTotalLevelRating(5);

    service.answer("rate/17/up", 302, "");
    client().toggleLevelRating();
    finishJobs();
    EXPECT_EQ(service.requests()[0].line, "POST /starvault/levels/rate/17/up");
    EXPECT_EQ(service.requests()[0].fields, (std::map<std::string, std::string>{
                                                {"data[User][username]", PlayerName},
                                                {"data[User][user_password]", "sesame"},
                                            }));

    service.answer("rate/17/down", 403, "bad password");
    client().toggleLevelRating();
    EXPECT_EQ(client().getTotalLevelRating(), 4);
    finishJobs();
    EXPECT_EQ(message(), "!!! Error rating level: bad password");
    EXPECT_EQ(client().getPlayerLevelRating(), 1);
    EXPECT_EQ(client().getTotalLevelRating(), 6);

    // No service listens at this address any more, so the third vote fails without an answer and
    // is taken back just as a refused one is.
    ini().levelDatabaseHost = FakeLevelDatabase().host();
    client().toggleLevelRating();
    finishJobs();
    EXPECT_EQ(message(), "!!! Error rating level: Cannot connect to server");
    EXPECT_EQ(client().getPlayerLevelRating(), 1);
}

TEST_F(LevelDatabaseTest, AVoteOnALevelThatTheDatabaseDoesNotKnowIsTakenBackUnsent)
{
    // The level hosted here carries no database id, so there is no address to send a vote to. The
    // complaint comes at once and the failure with an empty reason when the job finishes, which is
    // why the complaint ends up one line older.
    hostAndPlay();
    client().gotPlayerLevelRating(0);
    client().gotTotalLevelRating(5);

    client().toggleLevelRating();
    EXPECT_EQ(message(), "Level should already have been checked by now!");
    finishJobs();

    EXPECT_EQ(message(), "!!! Error rating level: ");
    EXPECT_EQ(message(1), "Level should already have been checked by now!");
    EXPECT_EQ(client().getPlayerLevelRating(), 0);
    EXPECT_EQ(client().getTotalLevelRating(), 5);
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(LevelDatabaseTest, DownloadSavesLevelAndGeneratorAndOffersThemToTheHost)
{
    hostAndPlay();
    service.answer("raw/42", 200, NamedLevel + "Script gen\r\n");
    // The first line of the answer names the file. Its folders, whichever slash divides them, are
    // dropped, and the line itself is not saved.
    service.answer("raw/42/levelgen", 200, "-- ../some\\where/gen.levelgen\r\n" + Generator);
    download("42");

    EXPECT_EQ(folder().read("levels/db_42.level"), NamedLevel + "Script gen\r\n");
    EXPECT_EQ(folder().read("levels/gen.levelgen"), Generator);
    EXPECT_EQ(message(2), "Downloading 42");
    EXPECT_EQ(message(1), "Saved to db_42.level");
    EXPECT_EQ(message(0), "Saved to gen.levelgen");
    // The server's own message about the added level comes after those of the download.
    settle();
    EXPECT_EQ(message(), "Level Maze added to server");
    EXPECT_EQ(server().getLevelCount(), 2);
}

// A file that already exists stops the download before any request is made. If the level is on the
// skip list, it counts as deleted: the file is replaced and the entry leaves the list.
TEST_F(LevelDatabaseTest, DownloadReplacesOnlyALevelThatWasDeleted)
{
    hostAndPlay();
    folder().write("levels/db_42.level", "mine");
    service.answer("raw/42", 200, NamedLevel);
    // An empty answer with status 200 means that the level has no generator, so no complaint
    // follows the message that the level was saved.
    service.answer("raw/42/levelgen", 200, "");

    download("42");
    EXPECT_TRUE(service.requests().empty());

    settings().addLevelToSkipList("db_42.level");
    download("42");
    EXPECT_EQ(folder().read("levels/db_42.level"), NamedLevel);
    EXPECT_EQ(message(), "Saved to db_42.level");
    EXPECT_FALSE(settings().isLevelOnSkipList("db_42.level"));
}

TEST_F(LevelDatabaseTest, DownloadReportsWhatWentWrong)
{
    hostAndPlay();
    for (const std::string& id : {"../x"s, "1 HTTP/1.0"s, "a.b"s, ""s, std::string(65, '1')}) {
        // Calls the function directly, so that an empty id or one with a space in it arrives as it
        // stands and is not split up as part of a command.
        downloadLevel(&client(), id);
        EXPECT_EQ(message(), "!!! Invalid level id") << id;
    }
    // Lets any job that was queued after all run to its end, so that the empty list of requests
    // proves something.
    finishJobs();
    EXPECT_TRUE(service.requests().empty());

    // No answer was prepared for this id, so the service replies with 404 and no file may appear.
    download("1");
    EXPECT_EQ(message(), "!!! Server returned an error: 404");
    EXPECT_FALSE(fileExists(folder().path("levels/db_1.level")));

    // The level is there but its generator is not. The level is kept on disk, yet not added to the
    // server, whose count stays at 1.
    service.answer("raw/1", 200, NamedLevel);
    download("1");
    EXPECT_EQ(message(1), "!!! Downloaded level without levelgen");
    EXPECT_EQ(folder().read("levels/db_1.level"), NamedLevel);
    EXPECT_EQ(server().getLevelCount(), 1);
}

TEST_F(LevelDatabaseTest, ADownloadedGeneratorLeavesAnotherLevelsOwnAsItWas)
{
    hostAndPlay();
    const std::string theirs = "function main() levelgen:addItem(ResourceItem.new(point.new(0, 0))) end\n";
    folder().write("levels/maze.levelgen", theirs);
    service.answer("raw/7", 200, NamedLevel + "Script maze\r\n");

    service.answer("raw/7/levelgen", 200, "-- maze.levelgen\r\n" + Generator);
    download("7");
    EXPECT_EQ(message(1), "!!! Downloaded level without levelgen");
    EXPECT_EQ(message(0), "!!! Already have a file called maze.levelgen");
    EXPECT_EQ(folder().read("levels/maze.levelgen"), theirs);

    // The same generator again, as when a level is fetched anew, is no other level's.
    std::filesystem::remove(folder().path("levels/db_7.level"));
    // The contents now equal the file on disk, so saving under the taken name is allowed. The
    // level's own file had to be removed first, since an existing one stops the download.
    service.answer("raw/7/levelgen", 200, "-- maze.levelgen\r\n" + theirs);
    download("7");
    EXPECT_EQ(message(0), "Saved to maze.levelgen");
    EXPECT_EQ(folder().read("levels/maze.levelgen"), theirs);
}

TEST_F(LevelDatabaseTest, AHostileGeneratorNameWritesNothing)
{
    hostAndPlay();
    const std::string ownLevel = folder().read("levels/level0.level");
    // Taken before the first download, as the state that each refused name must leave behind.
    const std::set<std::string> filesBefore = allFiles();
    service.answer("raw/6", 200, NamedLevel);

    // The names cover an existing level, a path upwards, the parent folder, a hidden file, no name
    // at all, a zero byte and a line feed inside the name, a first line without an end and one
    // without the expected prefix. The s suffix matters for the zero byte: a plain literal would
    // be cut off there.
    for (const std::string& answer :
         {"-- level0.level\r\nx"s, "-- ../quarkblitz.ini\r\nx"s, "-- ..\r\nx"s, "-- .hidden.lua\r\nx"s, "-- a/\r\nx"s,
          "-- level0.level\0.lua\r\nx"s, "-- a\nb.lua\r\nx"s, "-- no_line_end.lua"s, "-\r\nx"s}) {
        service.answer("raw/6/levelgen", 200, answer);
        download("6");

        EXPECT_TRUE(message().starts_with("!!! Could not write to")) << answer;
        // The level is saved even though its generator is refused. It has to go before the listing
        // is compared, and before the next pass, which would otherwise find the file and download
        // nothing.
        std::filesystem::remove(folder().path("levels/db_6.level"));
        EXPECT_EQ(allFiles(), filesBefore) << answer;
        // The listing compares names only, so overwriting an existing level would show up here
        // alone.
        EXPECT_EQ(folder().read("levels/level0.level"), ownLevel);
    }
}

}  // namespace
}  // namespace Vorn

/*
 * Records calls to a journal's entry points in a file and plays them back, comparing what the
 * entry points saw both times. The journal's mode decides what a call does: recorded calls run and
 * are written down, while in playback the entries come from the file. The remaining tests feed in
 * damaged files and check the numbering of block types.
 */
#include "qor/stream/journal.h"

#include "qor/base/platform.h"
#include "qor/net/socket.h"
#include "qor/rpc/functor.h"
#include "support/qor/log_capture.h"
#include "support/qor/unnamed_file.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

using namespace std::string_literals;

/// A journal whose entry points note all that they see.
class NotingJournal : public Journal
{
public:
    using Call = FunctorDecl<void (NotingJournal::*)(U8)>;

    // Packs the argument into a functor and goes through callEntry, so the call is subject to the
    // journal's mode; calling the method directly would bypass it.
    void call(const char* name, Call::Method method, U8 argument)
    {
        Call functor(method);
        functor.set(argument);
        callEntry(name, &functor);
    }

    // Relies on the journal leaving playback mode by itself, at the end of the file or at an entry
    // it cannot read.
    void playAll()
    {
        while (getMode() == Mode::Playback)
            processNextEntry();
    }

    void note(U8 value) { notes.push_back(std::to_string(value)); }

    void readClock(U8) { notes.push_back(std::to_string(getHighPrecisionTimerValue())); }

    void sendToSelf(U8 value)
    {
        // Port 0 lets the system choose a port, so the noted address can differ between runs
        // unless playback supplies the recorded one.
        Socket socket(Address(TransportIP, Address::Localhost, 0), 4096, 4096, false, false);
        socket.sendto(socket.getBoundAddress(), &value, 1);

        Address sender;
        U8 received = 0;
        S32 size = 0;
        socket.recvfrom(sender, &received, 1, &size);
        notes.push_back(sender.toString());
        note(received);
    }

    std::vector<std::string> notes;

private:
    // The bytes expected by the first test contain the index of "note" among these three, so a
    // change to this set can change them.
    JournalEntryRecord mNote{"note", std::make_unique<Call>(&NotingJournal::note)};
    JournalEntryRecord mSendToSelf{"sendToSelf", std::make_unique<Call>(&NotingJournal::sendToSelf)};
    JournalEntryRecord mReadClock{"readClock", std::make_unique<Call>(&NotingJournal::readClock)};
};

class JournalTest : public testing::Test
{
protected:
    Vorn::Test::UnnamedFile file;
    NotingJournal journal;
};

TEST_F(JournalTest, FileIsCompleteAfterEveryEntry)
{
    ASSERT_TRUE(journal.record(file.path()));
    EXPECT_EQ(file.read(), "");

    journal.call("note", &NotingJournal::note, 0x41);
    // With the lowest bits first, both entries make 2 + (0x41 << 2) + (2 << 10) + (0x03 << 12) =
    // 0x3906, hence 06 39 00.
    journal.call("note", &NotingJournal::note, 0x03);

    // 52 bits: the header, then twice the index 2 in two bits and the argument in eight.
    EXPECT_EQ(file.read(), "\x34\0\0\0\x06\x39\x00"s);
}

TEST_F(JournalTest, PlaybackRepeatsArgumentsClocksAndDatagrams)
{
    ASSERT_TRUE(journal.record(file.path()));
    journal.call("readClock", &NotingJournal::readClock, 0);
    getRealMilliseconds();  // Outside any entry, so no part of the record.
    journal.call("sendToSelf", &NotingJournal::sendToSelf, 7);
    journal.call("note", &NotingJournal::note, 9);
    const auto recorded = std::exchange(journal.notes, {});
    // One note from the clock, two from the datagram (sender and value) and one from the last
    // call.
    ASSERT_EQ(recorded.size(), 4u);

    ASSERT_TRUE(journal.load(file.path()));
    // A live call during playback must neither leave a note nor disturb the entries still to come.
    journal.call("note", &NotingJournal::note, 1);
    journal.playAll();

    EXPECT_EQ(journal.notes, recorded);
}

TEST_F(JournalTest, FileShorterThanItsHeaderSaysIsNotLoaded)
{
    // The header counts bits, its own 32 included: 0x29 is 41 bits, which need six bytes where the
    // file has five. Rounding the last count up to bytes would wrap in 32 bits.
    for (const std::string& contents : {""s, "\x20\0\0"s, "\x29\0\0\0\x06"s, "\xFF\xFF\xFF\xFF"s}) {
        file.write(contents);
        EXPECT_FALSE(journal.load(file.path()));
    }
    EXPECT_FALSE(journal.load("/"));
    EXPECT_EQ(Journal::getMode(), Journal::Mode::Inactive);
}

TEST_F(JournalTest, DamagedEntryEndsPlaybackWithoutRunning)
{
    // The first file has 8 bits after its header: index 2 takes two, and the six left are too few
    // for the argument. The second names index 3, which none of the three entries has.
    const std::pair<std::string, const char*> cases[] = {
        {"\x28\0\0\0\x06"s, "checkReadPosition failed: Invalid stream read\n"},
        {"\x30\0\0\0\x03\x00"s, "blech!\n"},
    };
    for (const auto& [contents, message] : cases) {
        Vorn::Test::LogCapture log(LogFatalError);
        file.write(contents);
        // Loading succeeds because the length is right; the damage shows only when the entry is
        // read.
        ASSERT_TRUE(journal.load(file.path()));

        journal.playAll();

        EXPECT_EQ(log.text(), message);
        EXPECT_TRUE(journal.notes.empty());
    }
}

// Two separate objects with equal text, since the number must follow from the name and not from
// the token.
const JournalBlockTypeToken Readings("A test block");
const JournalBlockTypeToken Writings("A test block");

TEST(JournalTokens, EqualNamesShareANumber)
{
    EXPECT_EQ(Journal::getBlockTypeNumber(Readings), 1);
    EXPECT_EQ(Journal::getBlockTypeNumber(Writings), 1);
    EXPECT_STREQ(Journal::getBlockTypeName(1), "A test block");
    EXPECT_STREQ(Journal::getBlockTypeName(99), "INVALID");
}

}  // namespace
}  // namespace Qor

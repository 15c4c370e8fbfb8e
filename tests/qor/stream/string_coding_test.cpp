/*
 * Checks how strings are packed into a bit stream: Huffman coding, the prefix shared with the
 * string before, and the cut at 255 bytes. Most tests write to a stream, reset it and read back,
 * and some read the raw fields in between. Writer and reader must remember the same previous
 * string, so the order of reads has to repeat the order of writes. The helpers that cut UTF-8 text
 * between characters are tested here as well.
 */
#include "qor/base/text_cut.h"
#include "qor/stream/bit_stream.h"
#include "qor/stream/huffman.h"

#include "support/qor/hex.h"
#include "support/qor/log_capture.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

using HuffmanStringProcessor::writeHuffBuffer;
using Vorn::Test::hexOf;

TEST(Huffman, KnownBytes)
{
    // One bit tells coded from plain and eight give the length, lowest bit first. So "e " starts
    // with 1 + (2 << 1) = 05, while \xE9 goes plain as (1 << 1) + (0xE9 << 9) = 0x01D202. Null is
    // written like an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "0000"},
        {"", "0000"},
        {"e ", "05fe00"},
        {"hello", "0be61f4301"},
        {"\xE9", "02d201"},
        {"Quiet zone; enter at a rate near one tenth? \xE9~",
         "5da24bcf0f1789d247b3f7046f97707996f0479f764a7ff004f32a17598b09"},
    };

    for (const auto& [text, bytes] : cases) {
        PacketStream stream;
        writeHuffBuffer(&stream, text, BitStream::MaxStringLength);
        EXPECT_EQ(hexOf(stream), bytes);
    }
}

TEST(StringCoding, EveryCharacterSurvivesCodedAndPlain)
{
    std::vector<std::string> texts;
    for (int code = 1; code < 256; ++code) {
        texts.push_back(std::string(1, char(code)));
        // A rare character alone can go plain, as \xE9 does above; the frequent e's behind it
        // favour the coded form.
        texts.push_back(char(code) + std::string("eeee"));
    }
    BitStream stream;
    for (const std::string& text : texts)
        stream.writeString(text);

    stream.reset();
    for (const std::string& text : texts)
        ASSERT_EQ(stream.readString(), text);
}

TEST(StringCoding, PrefixIsSharedFromThreeCharacters)
{
    // The lengths are those shared with "player one": "player " makes 7, while "plum" shares only
    // "pl", too short to be used, and is sent whole.
    const std::pair<const char*, U32> prefixByText[] = {{"player two", 7}, {"pla", 3}, {"plum", 0}, {"player one", 10}};
    for (const auto& [text, prefixLength] : prefixByText) {
        PacketStream stream;
        stream.writeString("player one");
        stream.writeString(text);

        stream.reset();
        stream.readString();
        // The raw read below uses up the flag and the length, so the stream has to return here
        // before the string can be read as a whole.
        const BitStream::Checkpoint second = stream.getCheckpoint();
        EXPECT_EQ(stream.readFlag() ? stream.readInt(8) : 0, prefixLength);
        stream.rewind(second);
        EXPECT_EQ(stream.readString(), text);
    }
}

TEST(StringCoding, LongTextsAreCut)
{
    Vorn::Test::LogCapture log(LogError);
    PacketStream stream;
    stream.writeString("abcdef", 4);
    // The string before was sent as "abcd", so any prefix must be measured against that and not
    // against the uncut text. The cut to a limit given by the caller is not logged.
    stream.writeString("abcdef");
    EXPECT_EQ(log.text(), "");
    stream.writeString(std::string(256, 'x'));
    EXPECT_TRUE(log.contains("TOO long for writeString"));

    stream.reset();
    EXPECT_EQ(stream.readString(), "abcd");
    EXPECT_EQ(stream.readString(), "abcdef");
    EXPECT_EQ(stream.readString(), std::string(255, 'x'));
}

// Whoever reads a text that was cut for its room reads whole characters of UTF-8; bytes that are not UTF-8 are cut as
// they come.
TEST(StringCoding, ALongTextIsCutWhereACharacterEnds)
{
    // Leaves room for two of the 255 bytes. One \xC3\xA9 fits exactly; after a "b" only its first
    // byte would, so the character goes altogether.
    const std::string a253(253, 'a');
    const std::pair<std::string, std::string> sentAndRead[] = {
        {a253 + "\xC3\xA9\xC3\xA9", a253 + "\xC3\xA9"},
        {a253 + "b\xC3\xA9", a253 + "b"},
        {a253 + "\xE2\x82\xAC", a253},
        {a253 + "b\xE2\x82\xAC", a253 + "b"},
        {a253 + "\xF0\x9F\x98\x80", a253},
        {a253 + "bc\xF0\x9F\x98\x80", a253 + "bc"},
        {a253 + "b\xE9\xE9", a253 + "b\xE9"},
        {std::string(300, '\x80'), std::string(255, '\x80')},
    };
    for (const auto& [sent, read] : sentAndRead) {
        PacketStream stream;
        stream.writeString(sent);
        stream.writeString("ab\xE2\x82\xAC", 4);
        stream.reset();
        // The message shows only what follows the 253 equal letters.
        EXPECT_EQ(stream.readString(), read) << sent.substr(253);
        EXPECT_EQ(stream.readString(), "ab");
    }
}

TEST(StringCoding, APartOfACharacterAtTheEndIsDropped)
{
    // The first byte tells the length of a character: E2 announces three bytes, so E2 82 is one
    // short and is dropped. Continuation bytes without a first byte, and FF, which starts no
    // character, stay as they are.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"ab\xE2\x82", "ab"},
        {"ab\xE2", "ab"},
        {"ab\xF0\x9F\x98", "ab"},
        {"ab\xC3", "ab"},
        {"ab\xE2\x82\xAC", "ab\xE2\x82\xAC"},
        {"ab\xC3\xA9", "ab\xC3\xA9"},
        {"ab", "ab"},
        {"", ""},
        {"\x80\x80\x80\x80", "\x80\x80\x80\x80"},
        {"ab\xFF", "ab\xFF"},
    };
    for (const auto& [text, kept] : cases)
        EXPECT_EQ(dropCutCharacter(text), kept) << text;
}

TEST(StringCoding, ATextShortenedOrLengthenedToAWidthGoesACharacterAtATime)
{
    // A whole character goes at once, however many bytes it has; a stray continuation byte goes
    // alone.
    const std::pair<std::string_view, std::string_view> shortened[] = {
        {"ab\xE2\x82\xAC", "ab"}, {"ab\xF0\x9F\x98\x80", "ab"}, {"a\xC3\xA9", "a"}, {"ab", "a"}, {"a", ""}, {"", ""},
        {"\x80\x80", "\x80"},
    };
    for (const auto& [text, kept] : shortened)
        EXPECT_EQ(dropLastCharacter(text), kept) << text;

    // The characters start at 0, 1 and 4 and the text ends at 6, where the search stays put.
    constexpr std::string_view text = "a\xE2\x82\xAC\xC3\xA9";
    EXPECT_EQ(nextCharacterEnd(text, 0), 1u);
    EXPECT_EQ(nextCharacterEnd(text, 1), 4u);
    EXPECT_EQ(nextCharacterEnd(text, 4), 6u);
    EXPECT_EQ(nextCharacterEnd(text, 6), 6u);
}

TEST(StringCoding, PrefixAndBodyOfMoreThan255CharactersAreRefused)
{
    // With the prefix of 200, 55 more characters make exactly 255, and 56 make one too many.
    for (const U32 bodyLength : {55, 56}) {
        PacketStream stream;
        stream.writeString(std::string(200, 'a'));
        // Flag, prefix length and body are written by hand, because writeString cuts its text to
        // 255 and so could not produce the longer case.
        stream.writeFlag(true);
        stream.writeInt(200, 8);
        writeHuffBuffer(&stream, std::string(bodyLength, 'b').c_str(), bodyLength);

        stream.reset();
        stream.readString();
        const bool fits = bodyLength == 55;
        EXPECT_EQ(stream.readString().size(), fits ? 255u : 0u);
        EXPECT_EQ(stream.isValid(), fits);
    }
}

TEST(StringCoding, StringThatWasTakenBackLendsNoPrefix)
{
    PacketStream stream;
    const BitStream::Checkpoint start = stream.getCheckpoint();
    stream.writeString("player one");
    stream.rewind(start);
    stream.writeString("player two");

    // A new stream knows no earlier string, so the text comes out whole only if it was written
    // without a prefix.
    EXPECT_EQ(BitStream(stream.getBuffer(), stream.getBytePosition()).readString(), "player two");
    // With one byte less the read fails, which shows that the string reaches into the last byte.
    EXPECT_EQ(BitStream(stream.getBuffer(), stream.getBytePosition() - 1).readString(), "") << "cut short";
}

}  // namespace
}  // namespace Qor

/*
 * Types and edits text in a LineEditor byte by byte and key by key, then checks the text, the
 * cursor or the visible window. Limits and positions count bytes, so characters of several bytes
 * show whether cuts, steps and scrolling keep to character borders. Ctrl is shared state in
 * InputCodeManager, which is reset after use.
 */
#include "vorn/client/widgets/line_editor.h"

#include "vorn/core/config/input_code_manager.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

void type(LineEditor& editor, std::string_view text)
{
    for (const char c : text)
        editor.addChar(c);
}

void pressWithCtrl(LineEditor& editor, InputCode code)
{
    InputCodeManager::setState(InputCode::Ctrl, true);
    editor.handleKey(code);
    InputCodeManager::resetStates();
}

TEST(LineEditorTest, FiltersAndLengthDecideWhatIsTaken)
{
    const std::pair<LineEditorFilter, const char*> cases[] = {
        {FilterAny, " a/\"%-1."},    {FilterDigits, "15"},         {FilterDecimal, "-1.5"},
        {FilterPathSafe, " a%-1.5"}, {FilterPlayerName, "a/-1.5"},
    };
    for (const auto& [filter, expected] : cases) {
        LineEditor editor(8);
        editor.setFilter(filter);
        // Every filter refuses the lone byte \xC3. FilterAny takes all the rest up to the limit of
        // 8, which leaves out only the 5.
        type(editor, " a\xC3/\"%-1.5");
        EXPECT_EQ(editor.getString(), expected);
    }
}

TEST(LineEditorTest, EditsAtTheCursor)
{
    LineEditor editor(256, "hello big world ");

    pressWithCtrl(editor, InputCode::W);
    EXPECT_EQ(editor.getString(), "hello big ");

    // Left does nothing at the start, so Right puts the cursor at 1, Delete removes the e and the
    // typed a takes its place. Ctrl+U then removes only the two characters before the cursor.
    for (const InputCode key : {InputCode::Home, InputCode::Left, InputCode::Right, InputCode::Delete})
        editor.handleKey(key);
    type(editor, "a");
    EXPECT_EQ(editor.getString(), "hallo big ");

    pressWithCtrl(editor, InputCode::U);
    EXPECT_EQ(editor.getString(), "llo big ");
}

TEST(LineEditorTest, CursorStaysInsideATextThatWasTooLong)
{
    LineEditor editor(4, "one two three");

    pressWithCtrl(editor, InputCode::W);

    EXPECT_EQ(editor.getCursor(), 4u);
}

TEST(LineEditorTest, AGivenTextTooLongForItIsCutWhereACharacterEnds)
{
    LineEditor editor(5);

    // The letters and one three-byte character need 6 bytes, over the limit of 5, so that
    // character is dropped whole.
    editor.setString("abc\xE2\x82\xAC\xE2\x82\xAC");

    EXPECT_EQ(editor.getString(), "abc");
    EXPECT_EQ(editor.getCursor(), 3u);
}

TEST(LineEditorTest, WindowFollowsTheCursorInStepsOfTen)
{
    LineEditor editor(200, "0123456789" + std::string(39, 'x'), 50);
    EXPECT_EQ(editor.getVisibleText().front(), '0');

    // The 50th character no longer leaves room for the cursor in a window of 50, so its start
    // jumps from 0 to 10.
    type(editor, "y");

    EXPECT_EQ(editor.getVisibleText(), std::string(39, 'x') + "y");
}

TEST(LineEditorTest, KeysStepOverWholeCharactersOfACompletedName)
{
    // A robot's name may hold characters of two, three and four bytes. After each set of keys, an x is typed.
    LineEditor chat(256, "/pm Z");
    chat.completeWord({"Zo\xC3\xAB\xE2\x82\xAC\xF0\x9F\x98\x80"}, "Z", 4);
    const std::pair<Vector<InputCode>, const char*> steps[] = {
        {{InputCode::Backspace}, "/pm Zo\xC3\xAB\xE2\x82\xACx"},
        {{InputCode::Left, InputCode::Left}, "/pm Zo\xC3\xABx\xE2\x82\xACx"},
        {{InputCode::Left, InputCode::Left, InputCode::Delete}, "/pm Zoxx\xE2\x82\xACx"},
        {{InputCode::Right, InputCode::Right}, "/pm Zoxx\xE2\x82\xACxx"},
    };
    for (const auto& [keys, expected] : steps) {
        for (const InputCode key : keys)
            chat.handleKey(key);
        type(chat, "x");
        EXPECT_EQ(chat.getString(), expected);
    }
}

TEST(LineEditorTest, TheWindowStartsWhereACharacterStarts)
{
    std::string accents;
    for (int i = 0; i < 30; ++i)
        accents += "\xC3\xA9";
    // With 61 bytes the window would start at 20, the second byte of a character, so it starts at
    // 21, which is offset 20 in accents.
    LineEditor chat(200, "a" + accents, 50);

    EXPECT_EQ(chat.getVisibleText(), accents.substr(20));
}

TEST(LineEditorTest, CompletionCyclesAndQuotesOnlyWhereQuotesAreAllowed)
{
    const Vector<std::string> names{"Ann", "Bob", "an other"};
    LineEditor chat(256, "/pm a");
    // Ann and "an other" match a in either case, Bob does not, and the third call wraps round to
    // Ann.
    for (const char* expected : {"/pm Ann", "/pm \"an other\"", "/pm Ann"}) {
        chat.completeWord(names, "a", 4);
        EXPECT_EQ(chat.getString(), expected);
    }

    LineEditor fileName;
    fileName.setFilter(FilterPathSafe);
    fileName.completeWord(names, "an ", 0);
    EXPECT_EQ(fileName.getString(), "an other");
}

}  // namespace
}  // namespace Vorn

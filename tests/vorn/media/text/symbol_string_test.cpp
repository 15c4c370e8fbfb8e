/*
 * Tests how markup with [[tokens]] turns into rows of text, keys and icons, and how such rows are
 * measured, aligned, stacked into columns and lined up in tables. Parsing looks names up in the
 * fixture's own bindings and, in joystick mode, in the static list of presets, which the fixture
 * resets each time. Tests of parsing compare the description of the resulting tree, and tests of
 * layout mostly use plain rules, whose sizes don't depend on a font.
 */
#include "vorn/media/text/symbol_string.h"

#include "support/media/canvas_test.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/input/joystick.h"

namespace Vorn::Test {
namespace {

using namespace UI;

/// Spells a piece out: text as it is, <key caps>, (layers), and * for anything else.
std::string describe(const SymbolShape& symbol)
{
    if (const auto* key = dynamic_cast<const SymbolKey*>(&symbol))
        return "<" + key->getText() + ">";
    if (const auto* text = dynamic_cast<const SymbolText*>(&symbol))
        return text->getText();

    // A row can hold further rows, as a key combination does, so this calls itself for each piece
    // and joins the results.
    const auto* row = dynamic_cast<const SymbolString*>(&symbol);
    if (!row)
        return "*";

    std::string description;
    for (const SymbolShapePtr& piece : row->getSymbols())
        description += describe(*piece);
    // Layered symbols pass the cast to SymbolString as well, so only the brackets tell pieces on
    // top of each other from pieces side by side.
    return dynamic_cast<const LayeredSymbolString*>(row) ? "(" + description + ")" : description;
}

class SymbolStringTest : public CanvasTest
{
protected:
    SymbolStringTest()
    {
        // The generic preset becomes the only one, so index 0 is valid whatever an earlier test
        // left in the static list.
        Joystick::presets = {Joystick::getGenericJoystickInfo()};
        Joystick::setSelectedPresetIndex(0);
    }

    SymbolString parse(std::string_view text) { return {text, &bindings, HelpContext, 18, true}; }

    // A horizontal line in the middle of a piece of the given size.
    static SymbolString rule(S32 length, S32 height, Alignment alignment = AlignmentNone)
    {
        return SymbolString(getSymbolHorizLine(length, height / 2, height, nullptr), alignment);
    }

    InputCodeManager bindings;
};

TEST_F(SymbolStringTest, TokensBecomeTheKeysTheyName)
{
    bindings.setBinding(BindingName::Fire, InputCode::F);
    // Binding names match in any case, but icon names don't: [[BULLET]] is an icon and [[bullet]]
    // is unknown. A bracket right after the opening pair counts as the key, so [[]]]] is that key
    // and one bracket left over, whereas [[]] is an empty name. Markup that is never closed stays
    // as text.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Press [[Fire]] or [[fire]]!", "Press <F> or <F>!"},
        {"[[Esc]][[Left-mouse]]", "<Esc><Left-mouse>"},
        {"[[Ctrl+M]]", "<Ctrl>+<M>"},
        {"[[Shift+Ctrl+z]]", "<Shift>+<Ctrl>+<Z>"},
        {"[[undoaction]]", "<Ctrl>+<Z>"},
        {"[[Screenshot_1]]/[[Screenshot_2]]", "<PrntScrn>/<Ctrl>+<Q>"},
        {"[[MOVEMENT]] [[CHANGEWEP]]", "<W><S><A><D> <1><2><3>"},
        {"[[]]]]", "<]>]"},
        {"open [[Fire]", "open [[Fire]"},
        {"[[BULLET]][[NEXUS_ICON]]", "**"},
        {"[[bullet]]", "Unknown Symbol: bullet"},
        {"[[]]", "Unknown Symbol: "},
        {"[[Ctrl+]]", "Unknown Symbol: Ctrl+"},
        {"[[TAB_STOP:1:2]]", "Unknown Symbol: TAB_STOP"},
    };
    for (const auto& [markup, expected] : cases)
        EXPECT_EQ(describe(parse(markup)), expected) << markup;
}

TEST_F(SymbolStringTest, WithoutBindingsOnlyKeysResolve)
{
    // Without bindings neither actions nor groups such as MOVEMENT can be looked up, but Enter is
    // itself the name of a key.
    const SymbolString line("[[Enter]] [[Fire]] [[MOVEMENT]]", nullptr, HelpContext, 18, true);
    EXPECT_EQ(describe(line), "<Enter> Unknown Symbol: Fire Unknown Symbol: MOVEMENT");
}

TEST_F(SymbolStringTest, JoystickModeShowsThePresetsButtons)
{
    bindings.setInputMode(InputMode::Joystick);
    bindings.setBinding(BindingName::Fire, InputCode::Button3);
    bindings.setBinding(BindingName::DropItem, InputCode::Button12);

    // Button3 is drawn as a shape with its label on top, hence the brackets. Button12 comes out as
    // the same ~?~ key that InputCode::None gives.
    EXPECT_EQ(describe(parse("[[Fire]][[DropItem]][[DPad Up]]")), "(*3)<~?~><DPad Up>");
    EXPECT_EQ(parse("[[Fire]]").getWidth(), 20);
    EXPECT_EQ(describe(*SymbolString::getSymbol(InputCode::None)), "<~?~>");
}

TEST_F(SymbolStringTest, TabStopsPlaceWhatFollows)
{
    // A tab stop sets the position of what follows, counted from the start of the line. It widens
    // the short text to 200, and pulls the end of the long one back to 30.
    EXPECT_EQ(parse("ab[[TAB_STOP:200]]").getWidth(), 200);
    EXPECT_EQ(parse("a long text[[TAB_STOP: 30]]").getWidth(), 30);
    // The number is too large for 32 bits and must not wrap around to a positive position.
    EXPECT_LT(parse("ab[[TAB_STOP:-99999999999]]").getWidth(), 0);
}

TEST_F(SymbolStringTest, AnEmptyLineHasHeightOnlyInBlockMode)
{
    EXPECT_EQ(SymbolString("", nullptr, HelpContext, 18, false).getHeight(), 0);
    EXPECT_EQ(SymbolString("", nullptr, HelpContext, 18, true).getHeight(), 18);
}

TEST_F(SymbolStringTest, PiecesHaveTheSizesThatLayoutsAssume)
{
    const auto size = [](const SymbolShape& symbol) { return std::pair(symbol.getWidth(), symbol.getHeight()); };

    // Short labels and arrows share a smallest width of 25. Longer ones are as wide as their text
    // at size 13 plus 12.
    EXPECT_EQ(size(SymbolKey("A")), std::pair(25, 19));
    EXPECT_EQ(size(SymbolKey("Up Arrow")), std::pair(25, 19));
    EXPECT_EQ(size(SymbolKey("Enter")), std::pair(getStringWidth(13, "Enter") + 12, 19));
    EXPECT_EQ(size(*SymbolString::getButtonShapeSymbol(ButtonShape::SmallRect, nullptr)), std::pair(23, 19));
    EXPECT_EQ(size(SymbolGear(14)), std::pair(18, 18));
    // The offset of -3 takes away from the height: 13 - 3 = 10.
    EXPECT_EQ(SymbolText("+", 13, KeyContext, Point(0, -3)).getHeight(), 10);

    const SymbolCircle circle(9, nullptr);
    EXPECT_EQ(circle.getLabelSizeAdjustor("A", 13), 0);
    EXPECT_EQ(circle.getLabelSizeAdjustor("10W", 13), -2);
}

TEST_F(SymbolStringTest, TextAndSymbolsTakeTheirOwnColours)
{
    const auto drawParsed = [this](std::string_view markup) {
        SymbolList symbols;
        // The first colour is for the text and the second for symbols. Button 12 ignores both and
        // comes out red.
        SymbolString::symbolParse(&bindings, markup, symbols, HelpContext, 18, false, &Colors::Green, &Colors::Yellow);
        return draw([&] { SymbolString(symbols).render(400, 300); });
    };

    for (const auto& [markup, color] :
         {std::pair("text", Colors::Green), {"[[Enter]]", Colors::Yellow}, {"[[Button 12]]", Colors::Red}}) {
        const Picture picture = drawParsed(markup);
        EXPECT_GT(picture.countLit(), 0) << markup;
        // Every lit pixel must have exactly this colour, so a stray piece in another one is
        // noticed.
        EXPECT_EQ(picture.count(color), picture.countLit()) << markup;
    }
}

TEST_F(SymbolStringTest, LeftAlignedLinesStartAtTheEdgeOfACentredBlock)
{
    const auto leftEdge = [this](const SymbolString& line, Alignment alignment, S32 blockWidth) {
        return draw([&] { line.render(400, 300, alignment, blockWidth); }).litBounds().min.x;
    };

    // The line has no alignment of its own, so the argument decides: it starts at 400, or half its
    // length before that, at 400 - 50 = 350.
    EXPECT_NEAR(leftEdge(rule(100, 10), AlignmentLeft, 300), 400, 1);
    EXPECT_NEAR(leftEdge(rule(100, 10), AlignmentCenter, 300), 350, 1);
    // The block of 300 is centred and starts at 400 - 150 = 250, and the line's own alignment puts
    // it at that edge. With a width of -1 there is no block, and the line is centred by its own
    // length.
    EXPECT_NEAR(leftEdge(rule(100, 10, AlignmentLeft), AlignmentCenter, 300), 250, 1);
    EXPECT_NEAR(leftEdge(rule(100, 10, AlignmentLeft), AlignmentCenter, -1), 350, 1);
}

TEST_F(SymbolStringTest, OnlyTextLinesCountTheGapButDrawingAddsItToAll)
{
    SymbolStringSet column(8);
    column.add(parse("text"));
    column.add(SymbolString(getSymbolBlank(500, 18)));

    EXPECT_EQ(column.getWidth(), 500);
    // The text counts as 18 + 8 and the blank piece as just 18, which makes 44. Drawing moves down
    // by 18 + 8 for both and returns 52.
    EXPECT_EQ(column.getHeight(), 44);
    EXPECT_EQ(column.render(400, 100, AlignmentCenter), 52);
}

TEST_F(SymbolStringTest, RowsLineUpAcrossColumns)
{
    SymbolStringSet left(0), right(0);
    left.add(rule(20, 40));
    right.add(rule(20, 10));
    right.add(rule(20, 10));
    SymbolStringSetCollection table;
    table.addSymbolStringSet(left, AlignmentLeft, 100);
    table.addSymbolStringSet(right, AlignmentCenter, 300);

    // Each row is as high as its highest cell, so the table takes 40 + 10 = 50. The second rule on
    // the right therefore lies at 200 + 40, although the rule above it is only 10 high. The left
    // column has no second row and stays dark there.
    const Picture picture = draw([&] { EXPECT_EQ(table.render(200), 50); });

    EXPECT_TRUE(picture.isLitNear({118, 200}));
    EXPECT_TRUE(picture.isLitNear({292, 200}));
    EXPECT_TRUE(picture.isLitNear({292, 240}));
    EXPECT_FALSE(picture.isLitNear({118, 240}));
}

}  // namespace
}  // namespace Vorn::Test

#pragma once

#include "vorn/client/screens/user_interface.h"
#include "vorn/media/text/symbol_string.h"

#include <span>

namespace Vorn {

/// One row of a help table. Both texts may hold key markup.
struct HelpTableRow
{
    std::string action;  ///< Or "-" for a separator, or "HEADER" for a heading.
    std::string keys;    ///< Or the text of the heading.
};

/// What the instructions of the game and of the editor share: the frame of a page, and tables of actions and keys.
class AbstractInstructionsUserInterface : public UserInterface
{
public:
    static constexpr Color ActionColor = Colors::Cyan;
    static constexpr Color KeyColor = Colors::White;
    static constexpr Color TitleColor = Colors::Yellow;
    static constexpr Color HeadingRowColor = Colors::Red;

    static constexpr S32 Margin = 15;
    static constexpr S32 LineGap = 8;
    static constexpr S32 TitleSize = 20;
    static constexpr S32 TableTextSize = 18;

    /// The pages fill the canvas from its title to its footer.
    void renderMasterStatus() override {}

    using UserInterface::UserInterface;

protected:
    /// Where the rule under a table's headings ends, and where a separator within it does.
    static constexpr S32 RuleEnd = 750;
    static constexpr S32 SeparatorEnd = 350;
    /// The left edge of the descriptions in a table of commands.
    static constexpr S32 DescriptionX = 270;

    /// Appends one line to each column for every row, with the keys that are bound now.
    void pack(UI::SymbolStringSet& actions, UI::SymbolStringSet& keys, std::span<const HelpTableRow> rows) const;
    /// Appends the titles "Action" and "Control", and the rule below them, to the columns of two tables that stand
    /// side by side. The rule is drawn in the left table's first column; the other columns get a blank of the given
    /// height in its row, which sets how far a table laid out apart from the left one stands below its titles.
    static void packColumnTitles(UI::SymbolStringSet& leftActions, UI::SymbolStringSet& leftKeys,
                                 UI::SymbolStringSet& rightActions, UI::SymbolStringSet& rightKeys,
                                 S32 besideRuleHeight);
    /// How far the middle of a key column lies from the left edge of its title.
    static S32 getKeyColumnOffset();
    UI::SymbolString parseLine(const std::string& text, S32 size, const Color& textColor,
                               UI::Alignment alignment = UI::AlignmentNone) const;

    /// In the current font. Pages are counted from 1.
    static void renderPageFrame(const std::string& title, S32 pageNumber, S32 pageCount);
    /// A table of code examples and their descriptions, below the lines that introduce it.
    void renderCodeExamples(const UI::SymbolStringSet& intro, std::span<const HelpTableRow> rows) const;

    // Three help tables. The first two are the special keys at the foot of a page.
    UI::SymbolStringSet mActionColumn1{LineGap};
    UI::SymbolStringSet mKeyColumn1{LineGap};
    UI::SymbolStringSet mActionColumn2{LineGap};
    UI::SymbolStringSet mKeyColumn2{LineGap};
    UI::SymbolStringSet mActionColumn3{LineGap};
    UI::SymbolStringSet mKeyColumn3{LineGap};
};

}  // namespace Vorn

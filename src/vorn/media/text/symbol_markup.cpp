// Turning text with [[tokens]] into pieces.

#include "vorn/media/text/symbol_string.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"

#include <algorithm>
#include <map>

namespace Vorn::UI {

namespace {

constexpr std::string_view TokenStart = "[[";
constexpr std::string_view TokenEnd = "]]";

constexpr S32 IconSize = 14;
constexpr S32 TabStopHeight = -1;
constexpr S32 FarthestTabStop = 10000;  // servers send markup too, and widths must not overflow

/// Keywords that show the keys of one or more game actions.
const std::map<std::string_view, Vector<BindingName>> BindingKeywords = {
    {"CHANGEWEP", {BindingName::SelWeapon1, BindingName::SelWeapon2, BindingName::SelWeapon3}},
    {"MOVEMENT", {BindingName::ShipUp, BindingName::ShipDown, BindingName::ShipLeft, BindingName::ShipRight}},
    {"MOVEMENT_LDR", {BindingName::ShipLeft, BindingName::ShipDown, BindingName::ShipRight}},
    {"MODULE_CTRL1", {BindingName::ActivateModule1}},
    {"MODULE_CTRL2", {BindingName::ActivateModule2}},
};

/// Where the brackets of a token lie in a text.
struct TokenRange
{
    // The index of the first opening bracket; the token's name begins two characters later.
    size_t start;
    // The index of the closing pair, one past the name.
    size_t end;
};

// An opening pair that is never closed is no token, so it stays in the text as written. In
// "[[Ctrl+]]]" the first closing pair is at 7, but another begins at 8, so the end moves to 8 and
// the name is "Ctrl+]".
std::optional<TokenRange> findToken(std::string_view text)
{
    const size_t start = text.find(TokenStart);
    if (start == std::string_view::npos)
        return std::nullopt;

    size_t end = text.find(TokenEnd, start + TokenStart.size());
    if (end == std::string_view::npos)
        return std::nullopt;

    // A third closing bracket belongs to the token, so that it can name the "]" key.
    if (text.substr(end + 1).starts_with(TokenEnd))
        end++;
    return TokenRange{start, end};
}

// Gives null for a word that is no icon. The gear, goal and nexus have a fixed size, while the
// spinner follows the font size.
SymbolShapePtr getIconForKeyword(std::string_view keyword, S32 fontSize, const Color* color)
{
    if (keyword == "LOADOUT_ICON")
        return getSymbolGear(IconSize);
    if (keyword == "GOAL_ICON")
        return getSymbolGoal(IconSize);
    if (keyword == "NEXUS_ICON")
        return getSymbolNexus(IconSize);
    if (keyword == "SPINNER")
        return getSymbolSpinner(fontSize, color);
    if (keyword == "BULLET")
        return getSymbolBullet();
    return nullptr;
}

/// The blank that makes the next piece start at `position`. Its width is negative when the line is already longer.
SymbolShapePtr getTabStop(S32 position, const SymbolList& line)
{
    // Measures all the pieces gathered so far, so the position counts from the start of the list.
    // For position 200, a line of 150 gets a blank of 50 and a line of 230 one of -30.
    const S32 lineWidth = SymbolString(line).getWidth();
    return getSymbolBlank(std::clamp(position, -FarthestTabStop, FarthestTabStop) - lineWidth, TabStopHeight);
}

void addSymbolsForKeyword(const InputCodeManager* inputCodeManager, std::string_view token, S32 fontSize,
                          const Color* color, SymbolList& symbols)
{
    Vector<std::string> parts;
    splitString(token, parts, ':');

    // Icons and binding keywords are compared with the whole token; only TAB_STOP uses the parts,
    // as in "TAB_STOP:200". Binding keywords need the input code manager, and without it they end
    // in the red text below, like any unknown word.
    if (SymbolShapePtr icon = getIconForKeyword(token, fontSize, color)) {
        symbols.push_back(std::move(icon));
    } else if (inputCodeManager && BindingKeywords.contains(token)) {
        for (const BindingName binding : BindingKeywords.at(token))
            symbols.push_back(SymbolString::getSymbol(inputCodeManager->getBinding(binding)));
    } else if (parts[0] == "TAB_STOP" && parts.size() == 2) {
        symbols.push_back(getTabStop(stringToInt(parts[1]), symbols));
    } else {
        symbols.push_back(getSymbolText("Unknown Symbol: " + parts[0], fontSize, HelpItemContext, &Colors::Red));
    }
}

}  // namespace

// Appends to symbols and leaves what is already there. Text and tokens alternate, so a text with
// two tokens adds three text pieces, some of them perhaps empty. An empty text adds nothing,
// except in block mode, where it adds one empty piece.
void SymbolString::symbolParse(const InputCodeManager* inputCodeManager, std::string_view text, SymbolList& symbols,
                               FontContext context, S32 fontSize, bool blockMode, const Color* textColor,
                               const Color* symbolColor)
{
    if (text.empty() && !blockMode)
        return;

    const auto addText = [&](std::string_view run) {
        symbols.push_back(getSymbolText(std::string(run), fontSize, context, textColor));
    };

    while (const auto range = findToken(text)) {
        // In "Press [[Fire]] now" the range is 6 to 12: the name is the 4 characters from 8, and
        // 14 characters are removed, which leaves " now".
        const size_t nameStart = range->start + TokenStart.size();
        addText(text.substr(0, range->start));
        addSymbolsForToken(inputCodeManager, text.substr(nameStart, range->end - nameStart), fontSize,
                           symbolColor ? symbolColor : textColor, symbols);
        text.remove_prefix(range->end + TokenEnd.size());
    }
    addText(text);
}

// The first reading that fits wins: a bound action or single key, then a key string, then a
// keyword. A keyword that is also the name of a binding or key would therefore never be reached.
void SymbolString::addSymbolsForToken(const InputCodeManager* inputCodeManager, std::string_view token, S32 fontSize,
                                      const Color* color, SymbolList& symbols)
{
    if (const InputCode code = getInputCodeForToken(inputCodeManager, token); code != InputCode::Unknown)
        symbols.push_back(getSymbol(code, color));
    else if (SymbolShapePtr keys = getSymbolForKeyBinding(inputCodeManager, token, color))
        symbols.push_back(std::move(keys));
    else
        addSymbolsForKeyword(inputCodeManager, token, fontSize, color, symbols);
}

// An action's name goes before a key's name. An action with nothing bound gives Unknown and is
// then tried as a key.
InputCode SymbolString::getInputCodeForToken(const InputCodeManager* inputCodeManager, std::string_view token)
{
    if (!inputCodeManager)
        return InputCode::Unknown;

    const InputCode bound = inputCodeManager->getBindingByName(token);
    return bound != InputCode::Unknown ? bound : InputCodeManager::stringToInputCode(token);
}

SymbolShapePtr SymbolString::getSymbolForKeyBinding(const InputCodeManager* inputCodeManager, std::string_view token,
                                                    const Color* color)
{
    std::string keyString;
    // Editor bindings go before special ones. When neither knows the name, or there is no manager,
    // the token itself is read as a key string, so plain key names work without a manager too.
    if (inputCodeManager) {
        keyString = inputCodeManager->getEditorBindingByName(token);
        if (keyString.empty())
            keyString = inputCodeManager->getSpecialBindingByName(token);
    }
    return getSymbolForKeyString(keyString.empty() ? token : keyString, color);
}

}  // namespace Vorn::UI

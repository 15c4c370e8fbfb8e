// The menu rows that an editor plugin can make for its options. Scripts only create rows and hand them over; each row
// is shared between the script and the menu that shows it.

#include "qor/base/log.h"
#include "qor/base/text_cut.h"
#include "vorn/client/widgets/counter_menu_item.h"
#include "vorn/client/widgets/text_entry_menu_item.h"
#include "vorn/client/widgets/toggle_menu_item.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/core/script_limits/lua_limits.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

constexpr S32 DefaultCounterMax = 100;
constexpr S32 DefaultTextLength = 32;
constexpr size_t MaxInitialTextLength = 256;

// Walks the table twice, first to add up the memory for the copies and then to make them. The
// position must be a positive index: the walk pushes keys and values, and a negative index would
// then point at one of those.
Vector<std::string> readStringListArgument(lua_State* L, S32 position, const char* label)
{
    if (!lua_istable(L, position)) {
        throwLoggedError("%s expected table arg (which I wanted to convert to a string vector) at position %d", label,
                         position);
    }

    // The copies must fit in the memory that the script has left: one long string given many times would make them
    // far larger than anything the script holds.
    std::size_t size = 0;
    // Two strings of 10 bytes count as 20 bytes plus two std::string objects. Only the value is
    // popped after a step, because lua_next() needs the key to find the next entry.
    for (lua_pushnil(L); lua_next(L, position); lua_pop(L, 1))
        size += sizeof(std::string) + (lua_type(L, -1) == LUA_TSTRING ? lua_objlen(L, -1) : 0);
    LuaLimits::reserve(L, size);

    Vector<std::string> texts;
    for (lua_pushnil(L); lua_next(L, position); lua_pop(L, 1)) {
        // lua_isstring() also accepts numbers, so {"one", 2} is a valid list. The element number
        // in the message is the place in this walk, not the table key.
        if (!lua_isstring(L, -1)) {
            throwLoggedError("%s expected a table of strings -- invalid value at stack position %d, table element %d",
                             label, position, texts.size() + 1);
        }
        texts.push_back(getString(L, -1));
    }
    return texts;
}

/// Scripts count options from 1.
S32 readOptionIndex(lua_State* L, S32 position, S32 optionCount)
{
    // The upper bound is kept at 1 or more because std::clamp needs its bounds in order. With
    // three options, 5 gives index 2 and 0 gives index 0; an empty list gives 0 as well.
    return std::clamp(getInt(L, position, 1), 1, std::max(optionCount, 1)) - 1;
}

// Whatever the script passes, the row gets an empty label and no callback.
std::shared_ptr<MenuItem> createPlainItem(lua_State*)
{
    return std::make_shared<MenuItem>("");
}

std::shared_ptr<ToggleMenuItem> createToggle(lua_State* L)
{
    const char* label = "ToggleMenuItem constructor";
    const std::string prompt = getCheckedString(L, 1, label);
    // The options have to be read before the starting index, which is limited by their number.
    const Vector<std::string> options = readStringListArgument(L, 2, label);

    // The fourth argument is either the wrap flag or the help.
    auto item = std::make_shared<ToggleMenuItem>(prompt, options, readOptionIndex(L, 3, options.size()),
                                                 getBool(L, 4, false), nullptr, getString(L, 4));
    item->setAdvanceAfterKey(false);
    return item;
}

std::shared_ptr<YesNoMenuItem> createYesNo(lua_State* L)
{
    const std::string prompt = getCheckedString(L, 1, "YesNoMenuItem constructor");
    // The choice counts from 1 like other options: 2 becomes index 1 and so true, while 1 or no
    // argument becomes false.
    return std::make_shared<YesNoMenuItem>(prompt, readOptionIndex(L, 2, 2) == 1, getString(L, 3));
}

std::shared_ptr<CounterMenuItem> createCounter(lua_State* L)
{
    const char* label = "CounterMenuItem constructor";
    // The block covers the reading of the arguments as well as the construction, so a LuaException
    // from either prints the usage text. The bare throw then passes the same exception on to the
    // caller.
    try {
        const std::string prompt = getCheckedString(L, 1, label);
        const S32 value = getCheckedInt(L, 2, label);
        const S32 step = getInt(L, 3, 1);
        const S32 min = getInt(L, 4, 0);
        const S32 max = getInt(L, 5, DefaultCounterMax);
        return std::make_shared<CounterMenuItem>(prompt, value, step, min, max, getString(L, 6), getString(L, 7),
                                                 getString(L, 8));
    } catch (const LuaException&) {
        Qor::logMessage(Qor::LogError, "Error constructing CounterMenuItem -- please see documentation");
        Qor::logMessage(Qor::LogConsoleMessage,
                        "Usage: CounterMenuItem(<display val (str)> [step (i)] [min val (i)] [max val (i)] "
                        "[units (str)] [min msg (str)] [help (str)] <value (int))");
        throw;
    }
}

std::shared_ptr<TextEntryMenuItem> createTextEntry(lua_State* L)
{
    const std::string prompt = getCheckedString(L, 1, "TextEntryMenuItem constructor");
    // The limit on the initial text is fixed and does not depend on the length that the script
    // asks for in argument 4. A negative length becomes 0. Note that argument 5 is handed over
    // ahead of argument 4.
    return std::make_shared<TextEntryMenuItem>(
        prompt, std::string(Qor::cutAtCharacter(getString(L, 2), MaxInitialTextLength)), getString(L, 3),
        getString(L, 5), std::max(0, getInt(L, 4, DefaultTextLength)));
}

// Objects at namespace scope are constructed from top to bottom within a file, so a class is set
// up before the one that names it as its base. Keep that order when adding a row, as with
// ToggleMenuItem and YesNoMenuItem.
const BoundClass<MenuItem> menuItemClass{"MenuItem", {createPlainItem, {{ANY}}}};
const BoundClass<ToggleMenuItem, MenuItem> toggleClass{"ToggleMenuItem", {createToggle, {{ANY}}}};
const BoundClass<YesNoMenuItem, ToggleMenuItem> yesNoClass{"YesNoMenuItem", {createYesNo, {{ANY}}}};
const BoundClass<CounterMenuItem, MenuItem> counterClass{"CounterMenuItem", {createCounter, {{ANY}}}};
const BoundClass<TextEntryMenuItem, MenuItem> textEntryClass{"TextEntryMenuItem", {createTextEntry, {{ANY}}}};

}  // namespace
}  // namespace Vorn

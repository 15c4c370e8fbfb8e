// The screens and pop-ups that the editor opens, and what it does with their results.

#include "vorn/editor/editor_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/widgets/text_entry_menu_item.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/editor/attribute_menu.h"
#include "vorn/editor/editor_instructions_screen.h"
#include "vorn/editor/editor_menu_screen.h"
#include "vorn/editor/game_param_screen.h"
#include "vorn/editor/quick_menu.h"
#include "vorn/editor/team_def_screen.h"
#include "vorn/game/world/qb_object.h"

#include <charconv>

namespace Vorn {
namespace {

// Opens the editor's other screens and its number and attribute menus, and applies what those
// menus return to the selected objects. Number entry runs in two steps: openNumberEntry builds and
// activates a one-field menu from the table row of its kind, and the field's callback later hands
// the text to applyNumberEntry, which turns it into an edit operation. Attribute editing starts
// from the first selected object, and applyAttributesToSelection then carries the result to the
// other selected objects of the same type. With an empty selection neither menu opens.
constexpr U32 MaxNumberLength = 10;

// What differs between the number entries. A new kind needs its row at the position of its
// enumerator, because openNumberEntry casts the kind to an index without checking the range.
struct NumberPrompt
{
    const char* title;
    const char* label;
    LineEditorFilter filter;
};

/// Indexed by NumberEntryKind.
constexpr NumberPrompt NumberPrompts[] = {
    {"Add Item ID", "ID:", FilterDigits},
    {"Rotate object(s) about (0,0)", "Angle:", FilterDecimal},
    {"Spin object(s)", "Angle:", FilterDecimal},
    {"Resize", "Resize Factor:", FilterDecimal},
};

/// An empty text is 0, and a number that is too large is none.
std::optional<S32> parseId(const std::string& digits)
{
    // Stays 0 when the text holds no digits, since from_chars then leaves it alone. "42" gives 42,
    // while "3000000000" exceeds the largest S32, 2147483647, and gives nullopt.
    S32 id = 0;
    const std::errc error = std::from_chars(digits.data(), digits.data() + digits.size(), id).ec;
    return error == std::errc::result_out_of_range ? std::nullopt : std::optional(id);
}

void prepareIdField(SimpleTextEntryMenuItem& field, S32 id, const EditOperations& operations)
{
    // An ID of 0 or less counts as unassigned, so the field then starts out empty.
    if (id > 0)
        field.setValue(intToString(id));

    // The callback keeps references, so the field and the operations must both outlive it. A
    // number that is too large is looked up as 0, just like an empty text.
    field.setChangeCallback([&field, &operations](const std::string& text) {
        const bool isDuplicate = operations.isIdOfUnselectedObject(parseId(text).value_or(0));
        field.setHasError(isDuplicate);
        field.setHelp(isDuplicate ? "ERROR: Duplicate ID detected!" : "");
    });
}

}  // namespace

void EditorUserInterface::openScreen(UserInterface* screen)
{
    playBoop();
    getUIManager()->activate(screen);
}

void EditorUserInterface::openEditorMenu()
{
    openScreen(getUIManager()->getUI<EditorMenuUserInterface>());
}

void EditorUserInterface::openGameParameters()
{
    openScreen(getUIManager()->getUI<GameParamUserInterface>());
}

void EditorUserInterface::openTeamDefinition()
{
    openScreen(getUIManager()->getUI<TeamDefUserInterface>());
}

void EditorUserInterface::openInstructions()
{
    openScreen(getUIManager()->getUI<EditorInstructionsUserInterface>());
}

void EditorUserInterface::unblockQuit()
{
    mQuitBlockedReason.reset();
    getUIManager()->getUI<EditorMenuUserInterface>()->restoreQuitEntry();
}

void EditorUserInterface::openNumberEntry(NumberEntryKind kind)
{
    const Vector<QbObject*> selection = mDocument.getSelectedObjects();
    if (selection.empty())
        return;

    const NumberPrompt& prompt = NumberPrompts[static_cast<S32>(kind)];
    // The member owns the menu: activate gets a raw pointer, and the callback below reads the menu
    // through the member after this method has returned.
    mNumberEntryMenu = std::make_shared<SimpleTextEntryMenuUI>(getGame(), prompt.title, kind);

    auto* field = mNumberEntryMenu->addItem<SimpleTextEntryMenuItem>(prompt.label, MaxNumberLength, [this, kind] {
        applyNumberEntry(mNumberEntryMenu.get(), kind);
        getUIManager()->reactivatePrevUI();
    });
    field->setFilter(prompt.filter);

    // An ID can belong to one object alone, so the selection shrinks to its first object. The
    // others then count as unselected in the duplicate check.
    if (kind == NumberEntryKind::ItemId) {
        mDocument.selectOnly(selection[0]);
        prepareIdField(*field, selection[0]->getId(), mOperations);
    }
    getUIManager()->activate(mNumberEntryMenu.get());
}

void EditorUserInterface::applyNumberEntry(MenuUserInterface* entryScreen, NumberEntryKind kind)
{
    const std::string text = entryScreen->getMenuItem(0)->getPrompt();

    switch (kind) {
    case NumberEntryKind::ItemId:
        // A number that is too large leaves the ID unchanged, whereas an empty text passes on 0.
        if (const std::optional<S32> id = parseId(text))
            mOperations.setSelectedItemId(*id);
        break;
    case NumberEntryKind::RotateAboutOrigin:
    case NumberEntryKind::Spin:
        // The sign is turned round, so a typed 90 is passed on as -90.
        mOperations.rotateSelection(-stringToFloat(text), kind == NumberEntryKind::RotateAboutOrigin);
        break;
    case NumberEntryKind::Resize:
        mOperations.scaleSelection(stringToFloat(text));
        break;
    }
}

void EditorUserInterface::openAttributeEditor()
{
    const Vector<QbObject*> selection = mDocument.getSelectedObjects();
    if (selection.empty())
        return;

    QbObject* first = selection[0];
    // The menu is chosen by the type of the first object, so objects of other types leave the
    // selection. The loop runs over a vector of its own, which unselecting does not disturb.
    for (QbObject* object : selection)
        if (object->getObjectTypeNumber() != first->getObjectTypeNumber())
            object->unselect();
    mDocument.rebuildSelectionOutline();

    if (!mAttributeMenuItemBuilder)
        mAttributeMenuItemBuilder = std::make_shared<EditorAttributeMenuItemBuilder>(getGame());

    if (EditorAttributeMenuUI* menu = mAttributeMenuItemBuilder->attributeMenuFor(first)) {
        // Taken before the menu can change the object, and not at all for a type without a menu.
        // The commit follows in applyAttributesToSelection.
        mDocument.pushUndoSnapshot();
        menu->beginAttributeEdit(first);
        getUIManager()->activate(menu);
    }
}

void EditorUserInterface::applyAttributesToSelection(EditorAttributeMenuUI* attributeMenu, QbObject* edited)
{
    for (QbObject* object : mDocument.getSelectedObjects()) {
        if (object->getObjectTypeNumber() != edited->getObjectTypeNumber())
            continue;
        // The edited object is the source of the values and is passed over here, but it still
        // needs the notification below.
        if (object != edited)
            attributeMenu->endAttributeEdit(object);
        object->onAttrsChanged();
    }
    mDocument.commitChange();
}

}  // namespace Vorn

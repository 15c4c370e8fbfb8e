// The pop-up menus for the settings that single objects have, such as a text or a respawn time.
#pragma once

#include "qor/base/object.h"
#include "vorn/editor/quick_menu.h"

#include <map>

namespace Vorn {

class QbObject;
struct AttributeSet;

/// Edits the attributes of the selected objects, which are all of one kind.
class EditorAttributeMenuUI : public QuickMenuUI
{
public:
    EditorAttributeMenuUI(ClientGame* game, const AttributeSet& attributes);
    ~EditorAttributeMenuUI() override;

    /// Fills the rows from the object, and moves the menu to it.
    void beginAttributeEdit(QbObject* object);
    /// Writes the rows to an object. For the one that the edit began with, the rest of the selection follows.
    void endAttributeEdit(QbObject* object);

    std::string getTitle() const override;
    void doneEditing() override;

private:
    const AttributeSet& mAttributes;
    SafePtr<QbObject> mAssociatedObject;
};

/// Knows which kinds of object have attributes, and keeps one menu for each.
class EditorAttributeMenuItemBuilder
{
public:
    explicit EditorAttributeMenuItemBuilder(ClientGame* game) : mGame(game) {}

    /// Null for an object without attributes.
    EditorAttributeMenuUI* attributeMenuFor(const QbObject* object);

private:
    ClientGame* mGame;
    std::map<const AttributeSet*, std::unique_ptr<EditorAttributeMenuUI>> mMenus;
};

}  // namespace Vorn

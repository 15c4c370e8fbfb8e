/*
 * Builds the attribute menus from one table that maps object type numbers to rows and the
 * functions that fill and apply them. The builder looks up the set for an object's type and
 * creates its menu on first use. An edit then copies the object's values into the rows, and
 * finishing it writes the rows back to that object and has the editor carry them to the rest of
 * the selection. Rows and attributes are matched by index, so both must stay in the same order.
 */
#include "vorn/editor/attribute_menu.h"

#include "vorn/client/widgets/counter_menu_item.h"
#include "vorn/client/widgets/text_entry_menu_item.h"
#include "vorn/client/widgets/toggle_menu_item.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/game/items/asteroid.h"
#include "vorn/game/items/engineered_item.h"
#include "vorn/game/items/pickup_item.h"
#include "vorn/game/modes/core_item.h"
#include "vorn/game/terrain/line_item.h"
#include "vorn/game/terrain/spawn.h"
#include "vorn/game/terrain/speed_zone.h"
#include "vorn/game/terrain/text_item.h"

#include <cmath>

namespace Vorn {

/// One setting of a kind of object, and the row that edits it.
struct Attribute
{
    // Makes a new row at each call, so that a menu never shares its rows with another.
    std::function<MenuItemPtr()> makeRow;
    // Copies the object's value into the row. Like applyRow, it casts the object without a check,
    // so it may only get objects of the types listed in its set.
    std::function<void(const QbObject&, MenuItem&)> fillRow;
    std::function<void(const MenuItem&, QbObject&)> applyRow;
};

/// The attributes that some kinds of object have in common.
struct AttributeSet
{
    // A type belongs in one set only, because the lookup stops at the first match.
    Vector<U8> typeNumbers;
    Vector<Attribute> attributes;
};

namespace {

constexpr S32 MaxRegenSeconds = 100;
constexpr S32 MaxHealSeconds = 100;
constexpr S32 MaxSpawnSeconds = 1000;
constexpr S32 MaxCoreHitPoints = 1000;
constexpr S32 SpeedStep = 100;

/// A number or a flag of a `T`, edited in a row like `model`.
template <typename T, typename Row, typename Getter, typename Setter>
Attribute attribute(const Row& model, Getter get, Setter set)
{
    // The lambdas hold copies of the model and the accessors, since the models are locals of
    // makeAttributeSets and are gone by the time a row is made.
    return {
        [model] { return std::make_shared<Row>(model); },
        [get](const QbObject& object, MenuItem& row) {
            // Going through F64 lets flags, integers and fractions share this path. Rounding
            // matters for fractions: a stored 2.9999 shows as 3, where a plain cast would give 2.
            const F64 value = std::invoke(get, static_cast<const T&>(object));
            row.setIntValue(saturatingCast<S32>(std::round(value)));
        },
        [set](const MenuItem& row, QbObject& object) { std::invoke(set, static_cast<T&>(object), row.getIntValue()); },
    };
}

Attribute textAttribute()
{
    // Text cannot pass through the integer values that the other rows use, so it has functions of
    // its own.
    return {
        [] { return std::make_shared<TextEntryMenuItem>("Text: ", "Blah", "", "", TextItem::MaxTextLength); },
        [](const QbObject& object, MenuItem& row) { row.setValue(static_cast<const TextItem&>(object).getText()); },
        [](const MenuItem& row, QbObject& object) { static_cast<TextItem&>(object).setText(row.getPrompt()); },
    };
}

Vector<AttributeSet> makeAttributeSets()
{
    // The numbers are start value, step, minimum and maximum. The start value only lasts until
    // beginAttributeEdit fills the row from an object.
    const CounterMenuItem size("Size:", Asteroid::DefaultSizeIndex, 1, 1, Asteroid::MaxEditorSizeIndex);
    const CounterMenuItem regenTime("Regen Time:", 0, 1, 0, MaxRegenSeconds, "secs", "No regen",
                                    "Time for this item to reappear after it has been picked up");
    const CounterMenuItem healRate("10% Heal:", 0, 1, 0, MaxHealSeconds, "secs", "Disabled",
                                   "Time for this item to heal itself 10%");
    const CounterMenuItem spawnTime("Spawn Timer:", 0, 1, 0, MaxSpawnSeconds, "secs", "Never spawns",
                                    "Time it takes for each item to be spawned");
    const CounterMenuItem hitPoints("Hit points:", 1, 1, 1, MaxCoreHitPoints);
    const CounterMenuItem speed("Speed:", SpeedZone::DefaultSpeed, SpeedStep, SpeedZone::MinSpeed, SpeedZone::MaxSpeed,
                                "", "Really slow");
    const YesNoMenuItem snapping("Snapping:", true);
    const YesNoMenuItem global("Global:", true, "Viewable by all teams");

    // The order of attributes within a set is the order of the rows in its menu. Each class named
    // in angle brackets must fit all the type numbers of its set, because the accessors cast to
    // it.
    return {
        {{TextItemTypeNumber}, {textAttribute()}},
        {{AsteroidTypeNumber},
         {attribute<Asteroid>(size, &Asteroid::getInternalSizeIndex, &Asteroid::setInternalSizeIndex)}},
        {{RepairItemTypeNumber, EnergyItemTypeNumber},
         {attribute<PickupItem>(regenTime, &PickupItem::getRegenTime, &PickupItem::setRegenTime)}},
        {{TurretTypeNumber, ForceFieldProjectorTypeNumber},
         {attribute<EngineeredItem>(healRate, &EngineeredItem::getHealRate, &EngineeredItem::setHealRate)}},
        {{FlagSpawnTypeNumber, AsteroidSpawnTypeNumber},
         {attribute<AbstractSpawn>(spawnTime, &AbstractSpawn::getSpawnTime, &AbstractSpawn::setSpawnTimeSeconds)}},
        {{CoreTypeNumber},
         {attribute<CoreItem>(hitPoints, &CoreItem::getStartingHealth, &CoreItem::setStartingHealth)}},
        {{LineTypeNumber}, {attribute<LineItem>(global, &LineItem::isGlobal, &LineItem::setGlobal)}},
        {{SpeedZoneTypeNumber},
         {attribute<SpeedZone>(speed, &SpeedZone::getSpeed, &SpeedZone::setSpeed),
          attribute<SpeedZone>(snapping, &SpeedZone::getSnapping, &SpeedZone::setSnapping)}},
    };
}

const AttributeSet* findAttributeSet(U8 typeNumber)
{
    // Built once and never changed, so the addresses of the sets stay valid. The menus keep
    // references to them, and the builder uses them as map keys.
    static const Vector<AttributeSet> sets = makeAttributeSets();
    for (const AttributeSet& set : sets)
        if (set.typeNumbers.contains(typeNumber))
            return &set;
    return nullptr;
}

Point getMenuAnchor(const QbObject& object)
{
    // An object with several vertices gets the menu at the middle of its first edge: (0, 0) and
    // (4, 2) give (2, 1).
    return object.getVertCount() > 1 ? (object.getVert(0) + object.getVert(1)) / 2 : object.getVert(0);
}

}  // namespace

EditorAttributeMenuUI::EditorAttributeMenuUI(ClientGame* game, const AttributeSet& attributes)
    : QuickMenuUI(game), mAttributes(attributes)
{
    // These rows must come first and without gaps, because beginAttributeEdit and endAttributeEdit
    // use an attribute's index as its row's index.
    for (const Attribute& attribute : mAttributes.attributes) {
        const MenuItemPtr row = attribute.makeRow();
        addMenuItem(row);

        // The level shows a text while it is being typed.
        if (auto* textRow = dynamic_cast<TextEntryMenuItem*>(row.get())) {
            // Capturing the attribute by reference works because it lives in the static table. The
            // row is captured as a raw pointer, since a shared one stored in its own callback
            // would keep the row alive for good.
            textRow->setChangeCallback([this, textRow, &attribute](const std::string&) {
                // There is no object until the first edit begins.
                if (mAssociatedObject)
                    attribute.applyRow(*textRow, *mAssociatedObject);
            });
        }
    }
    // Comes after all attribute rows, so it does not shift their indices.
    appendSaveAndQuitItem();
}

EditorAttributeMenuUI::~EditorAttributeMenuUI() = default;

std::string EditorAttributeMenuUI::getTitle() const
{
    if (!mAssociatedObject)
        return "";

    const S32 count = getEditor()->countSelectedObjects();
    return "Attributes for " + (count == 1 ? mAssociatedObject->getOnScreenName()
                                           : intToString(count) + " " + mAssociatedObject->getPrettyNamePlural());
}

// Has to run before each edit, because one menu serves every object of its kinds and its rows
// still hold the values of the last one.
void EditorAttributeMenuUI::beginAttributeEdit(QbObject* object)
{
    mAssociatedObject = object;
    setMenuCenterPoint(getEditor()->getView().levelToCanvasCoord(getMenuAnchor(*object)));

    for (S32 i = 0; i < mAttributes.attributes.size(); ++i)
        mAttributes.attributes[i].fillRow(*object, *getMenuItem(i));
}

void EditorAttributeMenuUI::endAttributeEdit(QbObject* object)
{
    for (S32 i = 0; i < mAttributes.attributes.size(); ++i)
        mAttributes.attributes[i].applyRow(*getMenuItem(i), *object);

    // The editor gets this menu and can call endAttributeEdit for the other selected objects. The
    // comparison keeps those calls from starting another round.
    if (object == mAssociatedObject.get())
        getEditor()->applyAttributesToSelection(this, object);
}

void EditorAttributeMenuUI::doneEditing()
{
    if (mAssociatedObject)
        endAttributeEdit(mAssociatedObject.get());
}

EditorAttributeMenuUI* EditorAttributeMenuItemBuilder::attributeMenuFor(const QbObject* object)
{
    const AttributeSet* attributes = findAttributeSet(object->getObjectTypeNumber());
    if (!attributes)
        return nullptr;

    // The lookup inserts an empty pointer for a new set, and the reference lets the next lines
    // fill that same entry. Sets are compared by address, so turrets and force field projectors
    // share a menu.
    std::unique_ptr<EditorAttributeMenuUI>& menu = mMenus[attributes];
    if (!menu)
        menu = std::make_unique<EditorAttributeMenuUI>(mGame, *attributes);
    return menu.get();
}

}  // namespace Vorn

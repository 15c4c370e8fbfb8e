/*
 * Shows one level of the quick chat tree at a time and acts on the entry picked. The tree is a
 * flat list in which a node's descendants follow it with greater depths, and mCurrentNode is the
 * position of the group on display. A key is looked up among that group's children: a subgroup
 * becomes the new level while the old list scrolls out, and a message leaves the menu and is sent.
 */
#include "vorn/client/helpers/quick_chat_helper.h"

#include "vorn/client/screens/user_interface.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/config/quick_chat.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {

namespace {

constexpr S32 RootNode = 0;
constexpr S32 FrameNodeCount = 2;

constexpr Color TeamMessageColor = Colors::Green;
constexpr Color GlobalMessageColor = Colors::Gray90;

bool isTreeEmpty()
{
    return gQuickChatTree.size() <= FrameNodeCount;
}

/// Their positions in the tree, as stored.
Vector<S32> findChildren(S32 parent)
{
    Vector<S32> children;
    // The walk ends at the first node that is no deeper than the parent. With depths 0, 1, 2, 2,
    // 1, node 0 has the children 1 and 4, and node 1 has 2 and 3. For the root of an empty tree
    // the size test fails first, so no node is read.
    for (S32 i = parent + 1; i < gQuickChatTree.size() && gQuickChatTree[i].depth > gQuickChatTree[parent].depth; i++)
        if (gQuickChatTree[i].depth == gQuickChatTree[parent].depth + 1)
            children.push_back(i);
    return children;
}

/// Keys and buttons both work in either input mode. Of two children with the same one, the first stored wins.
std::optional<S32> findChoice(S32 parent, InputCode code)
{
    if (code == InputCode::Unknown)  // what an entry without a button has
        return std::nullopt;

    // This searches the tree and not mMenuItems, so an entry left off the menu in joystick mode
    // still answers to its key.
    for (const S32 child : findChildren(parent))
        if (gQuickChatTree[child].inputCode == code || gQuickChatTree[child].buttonCode == code)
            return child;
    return std::nullopt;
}

}  // namespace

void QuickChatHelper::onActivated()
{
    // The menu keeps one width at every level.
    OverlayMenuItems wholeTree;
    for (const QuickChatNode& node : gQuickChatTree)
        if (node.depth > 0)
            wholeTree.push_back(makeMenuItem(node));
    assignWidth(calcHelperWidth(wholeTree));
    HelperMenu::onActivated();

    // Without this, the list from the last use would become mPrevMenuItems and scroll out of the
    // newly opened menu.
    mMenuItems.clear();
    updateChatMenuItems(RootNode);
}

OverlayMenuItem QuickChatHelper::makeMenuItem(const QuickChatNode& node) const
{
    OverlayMenuItem item;
    item.key = node.inputCode;
    item.button = node.buttonCode;
    item.showOnMenu = getGame()->getInputMode() == InputMode::Keyboard || node.buttonCode != InputCode::Unknown;
    item.name = node.caption;
    item.itemColor = node.teamOnly ? TeamMessageColor : GlobalMessageColor;
    item.buttonOverrideColor = item.itemColor;
    return item;
}

void QuickChatHelper::updateChatMenuItems(S32 nodeIndex)
{
    mCurrentNode = nodeIndex;
    // The exchange leaves mMenuItems empty for the new level. Inserting at the front then turns
    // the stored positions 5, 8, 9 into 9, 8, 5 from the top, so the first one stored stands
    // lowest.
    mPrevMenuItems = std::exchange(mMenuItems, {});

    // Siblings are stored bottom first.
    for (const S32 child : findChildren(nodeIndex))
        if (OverlayMenuItem item = makeMenuItem(gQuickChatTree[child]); item.showOnMenu)
            mMenuItems.insert(0, std::move(item));
}

void QuickChatHelper::render()
{
    static constexpr LegendEntry Legend[] = {{"Team Message", TeamMessageColor},
                                             {"Global Message", GlobalMessageColor}};

    // An empty tree is told apart from an empty level, which can also come up in joystick mode
    // when none of a group's entries has a button.
    if (isTreeEmpty()) {
        setGLColor(Colors::PaleRed);
        drawCenteredString(MenuTextTop, MenuFontSize,
                           "Quick Chat messages improperly configured.  Please see quarkblitz.ini.");
    } else if (mMenuItems.empty()) {
        setGLColor(Colors::Red);
        drawString(0, MenuTextTop, MenuFontSize, "No messages here (misconfiguration?)");
    } else {
        drawItemMenu("QuickChat menu", mMenuItems, mPrevMenuItems, Legend);
    }
}

bool QuickChatHelper::processInputCode(InputCode code)
{
    if (HelperMenu::processInputCode(code))
        return true;

    const std::optional<S32> choice = findChoice(mCurrentNode, code);
    if (!choice)
        return false;

    UserInterface::playBoop();

    // A copy, as a command may have the tree read again.
    const QuickChatNode node = gQuickChatTree[*choice];
    if (node.isMsgItem) {
        clearScrollTimer();
        exitHelper();
        send(node);
    } else {
        updateChatMenuItems(*choice);
        resetScrollTimer();
    }
    return true;
}

void QuickChatHelper::send(const QuickChatNode& message) const
{
    // A command ignores teamOnly, which matters for chat alone. The chat call takes the opposite
    // sense, so a team message passes false.
    if (message.commandOnly)
        getGame()->runCommand(message.msg);
    else
        getGame()->sendChatSTE(!message.teamOnly, StringTableEntry(message.msg));
}

}  // namespace Vorn

/// The canned messages of the quick-chat menu, and the sections of the settings file that define them.
#pragma once

#include "vorn/core/config/input_code.h"

#include <string>

namespace Vorn {

class IniFile;

/// A group or a message of the quick-chat menu.
struct QuickChatNode
{
    S32 depth = 0;  ///< 1 at the top level, 2 inside a group; 0 for the two nodes that frame the tree.
    InputCode inputCode = InputCode::Unknown;
    InputCode buttonCode = InputCode::Unknown;
    bool teamOnly = false;
    bool commandOnly = false;  ///< The text is run as a chat command instead of being sent.
    std::string caption;
    std::string msg;
    bool isMsgItem = false;
};

/// The tree as a flat list: a frame node, the top-level messages, each group followed by its messages, a frame node.
/// Every level is in descending order of section name, because the menu walks it backwards.
extern Vector<QuickChatNode> gQuickChatTree;

/// Rebuilds gQuickChatTree. A file without any group gets the groups that writeQuickChatMessages() is going to add.
void loadQuickChatMessages(const IniFile* ini);

/// Adds the explanation and the default groups where they are missing; the user's own sections are never touched.
void writeQuickChatMessages(IniFile* ini);

}  // namespace Vorn

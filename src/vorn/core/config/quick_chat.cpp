/*
 * Fills gQuickChatTree from the settings file and puts the built-in groups into a file that has
 * none. Section names alone carry the structure: a group's messages are the sections whose names
 * begin with the group's name and an underscore. Loading runs writeQuickChatMessages() on a copy
 * of the file object and then readTree() on that copy, so the default menu is there before
 * anything has been saved. Reading and writing share the key names and findGroups(), which decides
 * what counts as a group.
 */
#include "vorn/core/config/quick_chat.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/input_code_manager.h"

#include <initializer_list>

namespace Vorn {

Vector<QuickChatNode> gQuickChatTree;

namespace {

using enum InputCode;

constexpr const char* ExplanationSection = "QuickChatMessages";
// Has to differ from the other two names: QuickChatMessages is too short to match it, and
// QuickChat_Message parts from it at the underscore. So neither the explanation nor a top-level
// message is taken for a group.
constexpr const char* GroupPrefix = "QuickChatMessagesGroup";
constexpr const char* TopLevelMessagePrefix = "QuickChat_Message";

constexpr const char* KeyKey = "Key";
constexpr const char* ButtonKey = "Button";
constexpr const char* MessageTypeKey = "MessageType";
constexpr const char* CaptionKey = "Caption";
constexpr const char* MessageKey = "Message";

constexpr S32 TopLevelDepth = 1;
constexpr S32 GroupMemberDepth = 2;

// For an entry that has a key but no joystick shortcut. It is still written to the file, as the
// text that inputCodeToString() gives it.
constexpr InputCode NoButton = Unknown;

struct DefaultMessage
{
    InputCode key;
    InputCode button;
    const char* caption;
    const char* text;
};

// One built-in group. Its message type goes into the section of the group and of each message,
// because readNode() looks it up section by section and a message inherits nothing from its group.
struct DefaultGroup
{
    InputCode key;
    InputCode button;
    const char* messageType;
    const char* caption;
    // Refers to an array that is made along with the static table and lasts as long.
    std::initializer_list<DefaultMessage> messages;
};

// The position in the table gives the section number: the first group becomes
// QuickChatMessagesGroup1. Up to nine groups, and nine messages in a group, the order of the names
// as text agrees with the numbers; a tenth would sort between 1 and 2. Within a list no key occurs
// twice, nor does a button other than NoButton.
const DefaultGroup DefaultGroups[] = {
    {G,
     Button6,
     "Global",
     "Global",
     {
         {A, Button1, "No Problem", "No Problemo."},
         {T, Button2, "Thanks", "Thanks."},
         {X, NoButton, "You idiot!", "You idiot!"},
         {E, Button3, "Duh", "Duh."},
         {C, NoButton, "Crap", "Ah Crap!"},
         {D, Button4, "Damnit", "Dammit!"},
         {S, Button5, "Shazbot", "Shazbot!"},
         {Z, Button6, "Doh", "Doh!"},
     }},
    {D,
     Button5,
     "Team",
     "Defense",
     {
         {G, NoButton, "Defend Our Base", "Defend our base."},
         {D, Button1, "Defending Base", "Defending our base."},
         {Q, Button2, "Is Base Clear?", "Is our base clear?"},
         {C, Button3, "Base Clear", "Base is secured."},
         {T, Button4, "Base Taken", "Base is taken."},
         {N, Button5, "Need More Defense", "We need more defense."},
         {E, Button6, "Enemy Attacking Base", "The enemy is attacking our base."},
         {A, NoButton, "Attacked", "We are being attacked."},
     }},
    {F,
     Button4,
     "Team",
     "Flag",
     {
         {F, Button1, "Get enemy flag", "Get the enemy flag."},
         {R, Button2, "Return our flag", "Return our flag to base."},
         {S, Button3, "Flag secure", "Our flag is secure."},
         {H, Button4, "Have enemy flag", "I have the enemy flag."},
         {E, Button5, "Enemy has flag", "The enemy has our flag!"},
         {G, Button6, "Flag gone", "Our flag is not in the base!"},
     }},
    {S,
     NoButton,
     "Team",
     "Incoming Enemies - Direction",
     {
         {S, NoButton, "Incoming South", "*** INCOMING SOUTH ***"},
         {E, NoButton, "Incoming East", "*** INCOMING EAST  ***"},
         {W, NoButton, "Incoming West", "*** INCOMING WEST  ***"},
         {N, NoButton, "Incoming North", "*** INCOMING NORTH ***"},
         {V, NoButton, "Incoming Enemies", "Incoming enemies!"},
     }},
    {V,
     Button3,
     "Team",
     "Quick",
     {
         {J, NoButton, "Capture the objective", "Capture the objective."},
         {O, NoButton, "Go on the offensive", "Go on the offensive."},
         {A, Button1, "Attack!", "Attack!"},
         {W, Button2, "Wait for signal", "Wait for my signal to attack."},
         {V, Button3, "Help!", "Help!"},
         {E, Button4, "Regroup", "Regroup."},
         {G, Button5, "Going offense", "Going offense."},
         {Z, Button6, "Move out", "Move out."},
     }},
    {R,
     Button2,
     "Team",
     "Reponses",
     {
         {A, Button1, "Acknowledge", "Acknowledged."},
         {N, Button2, "No", "No."},
         {Y, Button3, "Yes", "Yes."},
         {S, Button4, "Sorry", "Sorry."},
         {T, Button5, "Thanks", "Thanks."},
         {D, Button6, "Don't know", "I don't know."},
     }},
    {T,
     Button1,
     "Global",
     "Taunts",
     {
         {R, NoButton, "Rawr", "RAWR!"},
         {C, Button1, "Come get some!", "Come get some!"},
         {D, Button2, "Dance!", "Dance!"},
         {X, Button3, "Missed me!", "Missed me!"},
         {W, Button4, "I've had worse...", "I've had worse..."},
         {Q, Button5, "How'd THAT feel?", "How'd THAT feel?"},
         {E, Button6, "Yoohoo!", "Yoohoo!"},
     }},
};

// Users read this text in their settings file, so it has to change along with the section names
// and keys above.
const std::initializer_list<const char*> Explanation = {
    " The structure of the QuickChatMessages sections is a bit complicated.  The structure reflects the",
    " way the messages are displayed in the QuickChat menu, so make sure you are familiar with that before",
    " you start modifying these items. Messages are grouped, and each group has a Caption (short name",
    " shown on screen), a Key (the shortcut key used to select the group), and a Button (a shortcut button",
    " used when in joystick mode).  If the Button is \"Undefined key\", then that item will not be shown",
    " in joystick mode, unless the  setting is true.  Groups can be defined in",
    " any order, but will be displayed sorted by [section] name.  Groups are designated by the",
    " [QuickChatMessagesGroupXXX] sections, where XXX is a unique suffix, usually a number.",
    " ",
    " Each group can have one or more messages, as specified by the [QuickChatMessagesGroupXXX_MessageYYY]",
    " sections, where XXX is the unique group suffix, and YYY is a unique message suffix.  Again, messages",
    " can be defined in any order, and will appear sorted by their [section] name.  Key, Button, and",
    " Caption serve the same purposes as in the group definitions. Message is the actual message text that",
    " is sent, and MessageType should be either \"Team\" or \"Global\", depending on which users the",
    " message should be sent to.  You can mix Team and Global messages in the same section, but it may be",
    " less confusing not to do so.",
    " ",
    " Messages can also be added to the top-tier of items, by specifying a section like",
    " [QuickChat_MessageZZZ].",
    " ",
    " Note that no quotes are required around Messages or Captions, and if included, they will be sent as",
    " part of the message. Also, if you bullocks things up too badly, simply delete all QuickChatMessage",
    " sections, and they will be regenerated the next time you run the game (though your modifications",
    " will be lost).",
    " ",
    " Note that you can also use the QuickChat functionality to create shortcuts to commonly run /commands",
    " by setting the MessageType to \"Command\".  For example, if you define a QuickChat message to be",
    " \"addbots 2\" (without quotes, and without a slash), and the MessageType to \"Command\" (also",
    " without quotes), 2 robots will be added to the game when you press the appropriate keys.  You can",
    " use this functionality to assign commonly used commands to joystick buttons or short keyboard",
    " sequences.",
};

// Stores the codes as text, which readNode() turns back with stringToInputCode().
void writeShortcuts(IniFile& ini, const std::string& section, InputCode key, InputCode button)
{
    ini.setValue(section, KeyKey, InputCodeManager::inputCodeToString(key));
    ini.setValue(section, ButtonKey, InputCodeManager::inputCodeToString(button));
}

// Fills the group's section, then one section for each message, named after the group: the third
// message of group 1 goes to QuickChatMessagesGroup1_Message3. findGroups() and readTree() rely on
// that underscore, so the naming can't change here alone.
void writeGroup(IniFile& ini, const std::string& section, const DefaultGroup& group)
{
    writeShortcuts(ini, section, group.key, group.button);

    // A key keeps the place where it was first set, and files have always had the first group's caption ahead.
    if (&group == DefaultGroups)
        ini.setValue(section, CaptionKey, group.caption);
    ini.setValue(section, MessageTypeKey, group.messageType);
    // For the first group this sets the same caption again, which leaves it ahead of the message
    // type.
    ini.setValue(section, CaptionKey, group.caption);

    S32 number = 1;
    for (const DefaultMessage& message : group.messages) {
        const std::string messageSection = section + "_Message" + std::to_string(number++);
        writeShortcuts(ini, messageSection, message.key, message.button);
        ini.setValue(messageSection, MessageTypeKey, group.messageType);
        ini.setValue(messageSection, CaptionKey, message.caption);
        ini.setValue(messageSection, MessageKey, message.text);
    }
}

/// The sections whose names begin with the prefix, in descending order.
Vector<std::string> findSections(const IniFile& ini, const std::string& prefix)
{
    Vector<std::string> sections;
    for (S32 i = 0; i < ini.getSectionCount(); i++)
        if (std::string name = ini.getSectionName(i); name.starts_with(prefix))
            sections.push_back(std::move(name));

    // The order ignores case, and digits count as text: Group2 comes ahead of Group10 here. The
    // prefix match above does depend on case.
    sections.sort([](const std::string& a, const std::string& b) { return compareStringsNoCase(a, b) > 0; });
    return sections;
}

// Message sections begin with the group prefix too, and the underscore tells them apart. A group's
// own suffix therefore can't contain one: QuickChatMessagesGroup_A is passed over.
Vector<std::string> findGroups(const IniFile& ini)
{
    Vector<std::string> groups = findSections(ini, GroupPrefix);
    groups.eraseIf([](const std::string& name) { return name.find('_') != std::string::npos; });
    return groups;
}

/// Reads what groups and messages have in common.
QuickChatNode readNode(const IniFile& ini, const std::string& section, S32 depth)
{
    // Lower case makes "TEAM" and "Team" equal. A section without this key goes to the team, while
    // "Global" and an unknown word both leave the two flags false.
    const std::string messageType = toLowerCase(ini.getValue(section, MessageTypeKey, "Team"));

    QuickChatNode node;
    node.depth = depth;
    // A section that lacks its shortcuts still becomes a node, with "A" and "Button 1", which
    // another entry may be using as well.
    node.inputCode = InputCodeManager::stringToInputCode(ini.getValue(section, KeyKey, "A"));
    node.buttonCode = InputCodeManager::stringToInputCode(ini.getValue(section, ButtonKey, "Button 1"));
    node.teamOnly = messageType == "team";
    node.commandOnly = messageType == "command";
    node.caption = ini.getValue(section, CaptionKey, "Caption");
    return node;
}

// Serves both levels: the prefix selects the messages, and the depth tells the menu where they
// belong.
void appendMessages(Vector<QuickChatNode>& tree, const IniFile& ini, const std::string& prefix, S32 depth)
{
    for (const std::string& section : findSections(ini, prefix)) {
        // The reference holds until the next append, which may move the nodes, so it is not kept
        // beyond this round.
        QuickChatNode& node = tree.emplace_back(readNode(ini, section, depth));
        node.msg = ini.getValue(section, MessageKey, "Message");
        node.isMsgItem = true;
    }
}

// With nothing but the default groups the result has 57 nodes: two frames, 7 groups and 48
// messages. Group 7 comes first, followed by its messages from 7 down to 1.
Vector<QuickChatNode> readTree(const IniFile& ini)
{
    Vector<QuickChatNode> tree;
    tree.emplace_back();
    appendMessages(tree, ini, TopLevelMessagePrefix, TopLevelDepth);
    for (const std::string& group : findGroups(ini)) {
        tree.push_back(readNode(ini, group, TopLevelDepth));
        // The added underscore keeps groups apart: without it, Group1 would also collect
        // Group10_Message1. Messages whose group has no section of its own are not reached.
        appendMessages(tree, ini, group + "_", GroupMemberDepth);
    }
    tree.emplace_back();
    return tree;
}

}  // namespace

// Replaces the whole tree, so a reload leaves no old nodes behind and references into the former
// tree become invalid.
void loadQuickChatMessages(const IniFile* ini)
{
    // The defaults go into a copy: the file itself gets them from the next save, at their place in the writing order.
    IniFile completed = *ini;
    writeQuickChatMessages(&completed);
    gQuickChatTree = readTree(completed);
}

// The defaults are all or nothing: one group in the file keeps them out. A user who deletes a
// single default group does not get it back, but deleting all groups brings back the full set.
void writeQuickChatMessages(IniFile* ini)
{
    ini->describeSection(ExplanationSection, Vector<std::string>(Explanation.begin(), Explanation.end()));
    if (!findGroups(*ini).empty())
        return;

    S32 number = 1;
    for (const DefaultGroup& group : DefaultGroups)
        writeGroup(*ini, GroupPrefix + std::to_string(number++), group);
}

}  // namespace Vorn

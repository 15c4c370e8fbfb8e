// Lays out the text that -help prints.

#include "vorn/core/config/cmd_line.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/cmd_line_options.h"

#include <algorithm>

namespace Vorn {

namespace {

// Limits the usage column and the help text together. The tab, the dash and the " -- " between
// them come on top.
constexpr std::size_t PageWidth = 110;

struct GroupHeader
{
    HelpGroup group;
    Vector<std::string> paragraphs;
};

// The order here is the order of the printed sections. An option whose group has no entry here
// would be accepted by the parser but missing from the help.
Vector<GroupHeader> getGroupHeaders()
{
    return {
        {HelpGroup::Player, {"Player-oriented options"}},
        {HelpGroup::Hosting, {"Options for hosting"}},
        {HelpGroup::Levels, {"Specifying levels"}},
        {HelpGroup::Folders,
         {"Specifying folders",
          "All of the following options can be specified with either a relative or absolute path. They are primarily "
          "intended to make installation on certain Linux platforms more flexible; they are not meant for daily use by "
          "average users.",
          "In most cases, -rootdatadir is the only parameter in this section you will need."}},
        {HelpGroup::Developer, {"Developer-oriented options"}},
        {HelpGroup::ServerManagement, {"Advanced server management commands"}},
        {HelpGroup::Other, {"Other commands"}},
    };
}

constexpr const char* Notes[] = {
    "<param> denotes a required parameter",
    "[param] denotes an optional parameter",
    "address is an address in the form ip address:port. (e.g. 192.168.1.20:25955)",
    "string means a parameter consisting of some combination of letters and numbers (e.g. Pilot_42).",
    "   In many cases, spaces can be included by enclosing entire string in double quotes (\"Solid Gold Levels\").",
    "integer means an integer number must be specified (e.g. 4)",
    "float means a floating point number must be specified (e.g. 3.5)",
};

/// Breaks at blanks where there are any.
Vector<std::string> wrapToColumns(std::string_view text, std::size_t width)
{
    Vector<std::string> lines;
    std::size_t start = text.find_first_not_of(' ');
    while (start != std::string_view::npos) {
        // One character more than the width is taken, so that a blank right after a full line
        // still counts as a break. With width 8, "one two three" gives "one two t", is cut at the
        // blank to "one two", and goes on at "three". Without a blank the whole piece is kept. A
        // piece starts with a non-blank, so no line is empty and the loop moves on.
        std::string_view line = text.substr(start, width + 1);
        if (line.size() >= width)
            line = line.substr(0, line.rfind(' '));
        lines.emplace_back(line);
        start = text.find_first_not_of(' ', start + line.size());
    }
    return lines;
}

std::string getUsage(const CmdLineParamInfo& param)
{
    // An empty hint would leave a blank at the end and widen the column by one.
    return trimRight(std::string(param.name) + " " + param.argumentHint);
}

std::string formatHeader(const GroupHeader& header)
{
    std::string text = "\n";
    for (const std::string& paragraph : header.paragraphs)
        text += "\n" + joinStrings(wrapToColumns(paragraph, PageWidth), "\n") + "\n";
    return text;
}

std::string formatEntry(const CmdLineParamInfo& param, std::size_t usageWidth)
{
    // The usage is padded to the widest of its group, so the help texts line up.
    std::string lead = formatString("-%-*s -- ", static_cast<int>(usageWidth), getUsage(param).c_str());
    std::string text;
    for (const std::string& line : wrapToColumns(param.help, PageWidth - usageWidth)) {
        text += "\t" + lead + line + "\n";
        // Further lines get blanks of the same length in place of the usage.
        lead.assign(lead.size(), ' ');
    }
    return text;
}

std::string formatGroup(const GroupHeader& header)
{
    Vector<CmdLineParamInfo> params;
    std::size_t usageWidth = 0;
    // The first pass finds the widest usage, which must be known before any row is laid out. For
    // the server commands it is sendres with its hint, 78 characters, which leaves 110 - 78 = 32
    // for the help text. A usage must stay shorter than the page, because that subtraction is
    // unsigned.
    for (const CmdLineParamInfo& param : getCmdLineParamInfos()) {
        if (param.group == header.group) {
            params.push_back(param);
            usageWidth = std::max(usageWidth, getUsage(param).size());
        }
    }

    std::string text = formatHeader(header);
    for (const CmdLineParamInfo& param : params)
        text += formatEntry(param, usageWidth);
    return text;
}

}  // namespace

std::string getCmdLineHelp()
{
    std::string text;
    for (const GroupHeader& header : getGroupHeaders())
        text += formatGroup(header);

    text += "\n\nNotes:\n";
    for (const char* note : Notes)
        text += formatString("   \t%s\n", note);
    return text;
}

}  // namespace Vorn

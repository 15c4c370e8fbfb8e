/*
 * Holds an INI file in memory as ordered sections with their comments and keys, and converts it
 * from and to text. readFile() passes the file's text to parse(), which cuts it into lines;
 * processLine() then stores each through the same setters that callers use, and writeFile() saves
 * what toText() builds. Most methods that take a name look up its index and pass it on to an
 * index-based method. A failed lookup gives NotFound, which fails the range check there, so
 * lookups chain without tests in between. Indexes hold only until something before them is
 * deleted.
 */
#include "vorn/core/config/ini_file.h"

#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace Vorn {

namespace {

// "a=1" and "[a]" are just long enough; blank lines fall below this and are skipped.
constexpr std::size_t MinLineLength = 3;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view LineMarks = ";#[=";  // the first of these in a line decides its kind
constexpr std::string_view CommentRule = "----------------";

/// Keeps text from a peer from starting a key or a section of its own.
std::string toSingleLine(std::string_view text)
{
    // A line feed in a value would end its line in toText(), and the remainder would be parsed as
    // a line of its own: "x\n[b]" is stored as "x [b]". NUL is replaced too, because parse() drops
    // any line that holds one.
    std::string line(text);
    std::ranges::replace_if(
        line, [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return line;
}

std::string_view withoutCarriageReturn(std::string_view line)
{
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

/// Unlike !fileExists(), this is false for a file in a folder that may not be searched.
bool isMissing(const std::string& path)
{
    // access() with F_OK asks whether the file exists, not whether it can be read. In a folder
    // that may not be searched errno is EACCES, so readFile() goes on, fails to read and forbids
    // writing.
    return ::access(path.c_str(), F_OK) != 0 && errno == ENOENT;
}

bool isYes(std::string_view text)
{
    return stringsEqualNoCase(text, "yes");
}

std::string toYesNo(bool value)
{
    return toString(value ? YesNo::Yes : YesNo::No);
}

}  // namespace

// Nothing is read until readFile() is called.
IniFile::IniFile(std::string path) : mPath(std::move(path)) {}

void IniFile::setPath(std::string path)
{
    // The contents held and a ban on writing carry over to the new path.
    mPath = std::move(path);
}

bool IniFile::readFile()
{
    // Success, with writing still allowed, so that writeFile() can create the file.
    if (isMissing(mPath))
        return true;

    const std::optional<std::string> text = readFileBytes(mPath);
    if (!text) {
        forbidWriting();
        return false;
    }
    // Keys already held take the new value, and other contents stay. Call clear() first to start
    // afresh.
    parse(*text);
    return true;
}

void IniFile::parse(std::string_view text)
{
    // Left in place, the mark would become part of the name when the first line is a key.
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());

    while (!text.empty()) {
        // A carriage return belongs to the line end only before a line feed, so that a last line "a=\r" is long
        // enough to be kept; a kept line then loses one carriage return at its end.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = end < text.size() ? withoutCarriageReturn(text.substr(0, end)) : text;
        // Such a line is dropped whole, not cleaned up.
        const bool isBinary = line.find('\0') != std::string_view::npos;
        if (line.size() >= MinLineLength && !isBinary)
            processLine(withoutCarriageReturn(line));
        // Without the limit, a last line that has no line feed would remove one character more
        // than there is, which is undefined for a string_view.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

void IniFile::processLine(std::string_view line)
{
    // The first mark decides, so later ones are plain text: "a=b;c" is a key with the value "b;c",
    // and ";a=b" is a comment.
    const std::size_t mark = line.find_first_of(LineMarks);
    // A line without a mark is not kept, so it is gone from the file after the next writeFile().
    if (mark == std::string_view::npos)
        return;

    const std::string_view rest = line.substr(mark + 1);
    if (line[mark] == '=') {
        // The name cannot hold a mark, as '=' was the first one, so setValue() does not refuse it.
        // A key above the first section header goes into a section with an empty name.
        setValue(mCurrentSection, trim(line.substr(0, mark), " "), trim(rest, " "));
    } else if (line[mark] == '[') {
        // The last bracket closes the name: "[a]b]" names the section "a]b". A header without one
        // is ignored, and the lines after it still go to the previous section.
        const std::size_t close = rest.rfind(']');
        if (close != std::string_view::npos)
            mCurrentSection = getSectionName(findOrAddSection(rest.substr(0, close)));
    } else if (mSections.empty()) {
        // Only the text after the mark is kept, so a '#' comment is written back with ';'. Once
        // any section exists, comments belong to the current one instead.
        addHeaderComment(rest);
    } else {
        addSectionComment(mCurrentSection, rest);
    }
}

bool IniFile::writeFile() const
{
    // The ban is tested first, so replaceFile() is not even called on a file that could not be
    // read.
    return !mWritingForbidden && replaceFile(mPath, toText(), FileAccess::OwnerOnly);
}

std::string IniFile::toText() const
{
    std::string text;
    for (const std::string& comment : mHeaderComments)
        text += ";" + comment + "\n";
    if (!mHeaderComments.empty())
        text += "\n";

    for (const Section& section : mSections) {
        // A section's comments all come out above its keys, wherever they stood in the text: "a=1"
        // followed by ";x" is written as ";x" and then "a=1".
        text += "[" + section.name + "]\n";
        for (const std::string& comment : section.comments)
            text += ";" + comment + "\n";
        for (const Key& key : section.keys)
            text += key.name + "=" + key.value + "\n";
        text += "\n";
    }
    return text;
}

void IniFile::clear()
{
    // The path and a ban on writing outlive this.
    mSections.clear();
    mHeaderComments.clear();
}

bool IniFile::namesMatch(std::string_view stored, std::string_view wanted) const
{
    // Only the comparison depends on the setting; stored names keep their spelling. Where several
    // stored names match, the searches return the first.
    return mCaseInsensitive ? stringsEqualNoCase(stored, wanted) : stored == wanted;
}

// Sections

S32 IniFile::findSection(std::string_view name) const
{
    // Names are stored in this cleaned form, so the wanted one needs the same treatment. Otherwise
    // a name with a line break would not be found again, and each setValue() would add another
    // copy.
    const std::string wanted = toSingleLine(name);
    for (S32 i = 0; i < mSections.size(); ++i)
        if (namesMatch(mSections[i].name, wanted))
            return i;
    return NotFound;
}

S32 IniFile::addSection(std::string_view name)
{
    if (findSection(name) != NotFound)
        return NotFound;
    mSections.push_back({toSingleLine(name), {}, {}});
    return mSections.size() - 1;
}

S32 IniFile::findOrAddSection(std::string_view name)
{
    const S32 index = findSection(name);
    // The result is a valid index, since addSection() refuses only a name that findSection()
    // finds. setValue() and describeSection() index with it unchecked.
    return index != NotFound ? index : addSection(name);
}

bool IniFile::deleteSection(std::string_view name)
{
    const S32 index = findSection(name);
    if (index == NotFound)
        return false;
    // The sections behind it move down by one, so indexes fetched earlier may now mean a different
    // section.
    mSections.erase(index);
    return true;
}

std::string IniFile::getSectionName(S32 sectionIndex) const
{
    return mSections.isValidIndex(sectionIndex) ? mSections[sectionIndex].name : "";
}

// Keys

bool IniFile::isValidKey(S32 sectionIndex, S32 keyIndex) const
{
    // Covers a bad section index too, because getKeyCount() gives 0 for it and no key index is
    // below 0.
    return keyIndex >= 0 && keyIndex < getKeyCount(sectionIndex);
}

S32 IniFile::findKey(S32 sectionIndex, std::string_view key) const
{
    const std::string wanted = toSingleLine(key);
    // With NotFound as the section the count is 0, the loop does not run and the answer is
    // NotFound.
    const S32 count = getKeyCount(sectionIndex);
    for (S32 i = 0; i < count; ++i)
        if (namesMatch(mSections[sectionIndex].keys[i].name, wanted))
            return i;
    return NotFound;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const
{
    return findKey(findSection(section), key) != NotFound;
}

S32 IniFile::getKeyCount(S32 sectionIndex) const
{
    return mSections.isValidIndex(sectionIndex) ? mSections[sectionIndex].keys.size() : 0;
}

S32 IniFile::getKeyCount(std::string_view section) const
{
    return getKeyCount(findSection(section));
}

std::string IniFile::getKeyName(S32 sectionIndex, S32 keyIndex) const
{
    return isValidKey(sectionIndex, keyIndex) ? mSections[sectionIndex].keys[keyIndex].name : "";
}

std::string IniFile::getKeyName(std::string_view section, S32 keyIndex) const
{
    return getKeyName(findSection(section), keyIndex);
}

void IniFile::getKeyNames(S32 sectionIndex, Vector<std::string>& names) const
{
    for (S32 i = 0; i < getKeyCount(sectionIndex); ++i)
        names.push_back(getKeyName(sectionIndex, i));
}

void IniFile::getKeyNames(std::string_view section, Vector<std::string>& names) const
{
    getKeyNames(findSection(section), names);
}

bool IniFile::deleteKey(std::string_view section, std::string_view key)
{
    const S32 sectionIndex = findSection(section);
    const S32 keyIndex = findKey(sectionIndex, key);
    if (keyIndex == NotFound)
        return false;
    // Needs no check of sectionIndex: a key can be found only in a section that exists.
    mSections[sectionIndex].keys.erase(keyIndex);
    return true;
}

// Values

std::string IniFile::getValue(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    return getValueByIndex(findSection(section), key, defaultValue);
}

std::string IniFile::getValueByIndex(S32 sectionIndex, std::string_view key, std::string_view defaultValue) const
{
    return getValueByIndices(sectionIndex, findKey(sectionIndex, key), defaultValue);
}

std::string IniFile::getValueByIndices(S32 sectionIndex, S32 keyIndex, std::string_view defaultValue) const
{
    // The default is for a key that is absent. One stored with an empty value gives "".
    if (!isValidKey(sectionIndex, keyIndex))
        return std::string(defaultValue);
    return mSections[sectionIndex].keys[keyIndex].value;
}

void IniFile::getAllValues(std::string_view section, Vector<std::string>& values) const
{
    const S32 index = findSection(section);
    // The loop below indexes mSections directly, so the check is needed here.
    if (index == NotFound)
        return;
    for (const Key& key : mSections[index].keys)
        if (!key.value.empty())
            values.push_back(key.value);
}

bool IniFile::setValue(std::string_view section, std::string_view key, std::string_view value, bool create)
{
    // Tested before the section is looked up, so that a refused key leaves no new empty section
    // behind. The key "a=b" with the value "c" would be written as "a=b=c" and read back as key
    // "a" with the value "b=c".
    if (key.find_first_of(LineMarks) != std::string_view::npos)
        return false;

    const S32 sectionIndex = create ? findOrAddSection(section) : findSection(section);
    const S32 keyIndex = findKey(sectionIndex, key);
    // An existing key is changed in place, with or without create, and keeps its position and the
    // spelling of its name.
    if (keyIndex != NotFound)
        return setValueByIndex(sectionIndex, keyIndex, value);

    // Here create also guards the index, which may be NotFound without it.
    if (create)
        mSections[sectionIndex].keys.push_back({toSingleLine(key), toSingleLine(value)});
    return create;
}

bool IniFile::setValueByIndex(S32 sectionIndex, S32 keyIndex, std::string_view value)
{
    if (!isValidKey(sectionIndex, keyIndex))
        return false;
    mSections[sectionIndex].keys[keyIndex].value = toSingleLine(value);
    return true;
}

bool IniFile::setAllValues(std::string_view section, std::string_view keyPrefix, const Vector<std::string>& values)
{
    bool allStored = true;
    // A refused key does not stop the rest; it only makes the result false. Keys past the end of
    // the list are left alone: two values stored over three leave the one numbered 2 as it was.
    for (S32 i = 0; i < values.size(); ++i)
        allStored &= setValue(section, std::string(keyPrefix) + intToString(i), values[i]);
    return allStored;
}

S32 IniFile::getValueInt(std::string_view section, std::string_view key, S32 defaultValue) const
{
    return stringToInt(getValue(section, key, intToString(defaultValue)));
}

bool IniFile::setValueInt(std::string_view section, std::string_view key, S32 value)
{
    return setValue(section, key, intToString(value));
}

F32 IniFile::getValueFloat(std::string_view section, std::string_view key, F32 defaultValue) const
{
    // The default passes through text like a stored value, so it comes back only as exactly as
    // floatToString() writes it.
    return stringToFloat(getValue(section, key, floatToString(defaultValue)));
}

bool IniFile::setValueFloat(std::string_view section, std::string_view key, F32 value)
{
    return setValue(section, key, floatToString(value));
}

bool IniFile::getValueBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    // Any number but 0 is true. "Yes" is no number and reads as false, so a key written by
    // setValueYN() has to be read by getValueYN().
    return getValueInt(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::setValueBool(std::string_view section, std::string_view key, bool value)
{
    return setValueInt(section, key, value ? 1 : 0);
}

bool IniFile::getValueYN(std::string_view section, std::string_view key, bool defaultValue) const
{
    return getValueYNByIndex(findSection(section), key, defaultValue);
}

bool IniFile::getValueYNByIndex(S32 sectionIndex, std::string_view key, bool defaultValue) const
{
    // The default matters only when the key is absent: a stored "1", "true" or empty value gives
    // false even if the default is true.
    return isYes(getValueByIndex(sectionIndex, key, toYesNo(defaultValue)));
}

bool IniFile::setValueYN(std::string_view section, std::string_view key, bool value)
{
    return setValue(section, key, toYesNo(value));
}

// Comments

void IniFile::addHeaderComment(std::string_view text)
{
    mHeaderComments.push_back(toSingleLine(text));
}

std::string IniFile::getHeaderComment(S32 index) const
{
    return mHeaderComments.isValidIndex(index) ? mHeaderComments[index] : "";
}

bool IniFile::deleteHeaderComment(S32 index)
{
    if (!mHeaderComments.isValidIndex(index))
        return false;
    // Later comments move down by one, so delete several from the highest index to the lowest.
    mHeaderComments.erase(index);
    return true;
}

bool IniFile::addSectionComment(S32 sectionIndex, std::string_view text)
{
    if (!mSections.isValidIndex(sectionIndex))
        return false;
    mSections[sectionIndex].comments.push_back(toSingleLine(text));
    return true;
}

bool IniFile::addSectionComment(std::string_view section, std::string_view text, bool create)
{
    // Without create, a missing section gives NotFound, which the index-based overload refuses.
    return addSectionComment(create ? findOrAddSection(section) : findSection(section), text);
}

std::string IniFile::getSectionComment(S32 sectionIndex, S32 commentIndex) const
{
    // An invalid section has a count of 0, so this one range test covers both indexes.
    if (commentIndex < 0 || commentIndex >= getSectionCommentCount(sectionIndex))
        return "";
    return mSections[sectionIndex].comments[commentIndex];
}

std::string IniFile::getSectionComment(std::string_view section, S32 commentIndex) const
{
    return getSectionComment(findSection(section), commentIndex);
}

S32 IniFile::getSectionCommentCount(S32 sectionIndex) const
{
    return mSections.isValidIndex(sectionIndex) ? mSections[sectionIndex].comments.size() : 0;
}

S32 IniFile::getSectionCommentCount(std::string_view section) const
{
    return getSectionCommentCount(findSection(section));
}

bool IniFile::deleteSectionComment(S32 sectionIndex, S32 commentIndex)
{
    if (commentIndex < 0 || commentIndex >= getSectionCommentCount(sectionIndex))
        return false;
    mSections[sectionIndex].comments.erase(commentIndex);
    return true;
}

bool IniFile::deleteSectionComment(std::string_view section, S32 commentIndex)
{
    return deleteSectionComment(findSection(section), commentIndex);
}

bool IniFile::deleteSectionComments(S32 sectionIndex)
{
    if (!mSections.isValidIndex(sectionIndex))
        return false;
    // With no comment left, the section gets its description again from the next
    // describeSection().
    mSections[sectionIndex].comments.clear();
    return true;
}

bool IniFile::deleteSectionComments(std::string_view section)
{
    return deleteSectionComments(findSection(section));
}

bool IniFile::deleteAllSectionComments()
{
    // Header comments are not touched.
    for (Section& section : mSections)
        section.comments.clear();
    return true;
}

void IniFile::describeSection(std::string_view section, const Vector<std::string>& lines)
{
    const S32 index = findOrAddSection(section);
    // The description is saved and read back as ordinary comments, so on the next run this test
    // keeps it from being added twice. It also means that changed lines do not reach a file that
    // already has the old ones.
    if (getSectionCommentCount(index) > 0)
        return;

    addSectionComment(index, CommentRule);
    for (const std::string& line : lines)
        addSectionComment(index, line);
    addSectionComment(index, CommentRule);
}

}  // namespace Vorn

#pragma once

#include "vorn/core/base/types.h"

#include <string>
#include <string_view>

namespace Vorn {

/// An INI file in memory: header comments, then sections that each hold comments and keys, all in order.
///
/// The format has no quoting, so whatever is stored has its line breaks replaced by blanks. Names are compared
/// without regard to case unless asked otherwise. Anything absent or out of range gives the empty answer ("", 0,
/// `NotFound`, false or the default) and changes nothing.
class IniFile
{
public:
    static constexpr S32 NotFound = -1;

    explicit IniFile(std::string path = {});

    void setPath(std::string path);
    const std::string& getPath() const { return mPath; }
    void setCaseSensitive() { mCaseInsensitive = false; }
    void setCaseInsensitive() { mCaseInsensitive = true; }

    // The file

    /// Adds the file's contents to what is held. A missing file counts as empty. One that exists but cannot be read
    /// gives false, and from then on is never written, since that would destroy what it holds.
    bool readFile();
    /// Adds the contents of a file's text to what is held.
    void parse(std::string_view text);
    /// Replaces the file whole, readable by its owner only. On false the old file is untouched.
    bool writeFile() const;
    std::string toText() const;
    void forbidWriting() { mWritingForbidden = true; }
    void clear();

    // Sections

    S32 findSection(std::string_view name) const;
    /// The index of the new section; `NotFound` when it exists already.
    S32 addSection(std::string_view name);
    bool deleteSection(std::string_view name);
    S32 getSectionCount() const { return mSections.size(); }
    std::string getSectionName(S32 sectionIndex) const;

    // Keys

    S32 findKey(S32 sectionIndex, std::string_view key) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    S32 getKeyCount(S32 sectionIndex) const;
    S32 getKeyCount(std::string_view section) const;
    std::string getKeyName(S32 sectionIndex, S32 keyIndex) const;
    std::string getKeyName(std::string_view section, S32 keyIndex) const;
    /// Appends to `names`.
    void getKeyNames(S32 sectionIndex, Vector<std::string>& names) const;
    void getKeyNames(std::string_view section, Vector<std::string>& names) const;
    bool deleteKey(std::string_view section, std::string_view key);

    // Values as text

    std::string getValue(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;
    std::string getValueByIndex(S32 sectionIndex, std::string_view key, std::string_view defaultValue = {}) const;
    std::string getValueByIndices(S32 sectionIndex, S32 keyIndex, std::string_view defaultValue = {}) const;
    /// Appends the values that are not empty.
    void getAllValues(std::string_view section, Vector<std::string>& values) const;

    /// Refuses a key that holds one of ";#[=", which would be read back as something else.
    bool setValue(std::string_view section, std::string_view key, std::string_view value, bool create = true);
    bool setValueByIndex(S32 sectionIndex, S32 keyIndex, std::string_view value);
    /// Stores the values under the keys prefix0, prefix1 and so on.
    bool setAllValues(std::string_view section, std::string_view keyPrefix, const Vector<std::string>& values);

    // Typed values. The default stands in for an absent key only: text that is no number reads as 0.

    S32 getValueInt(std::string_view section, std::string_view key, S32 defaultValue = 0) const;
    bool setValueInt(std::string_view section, std::string_view key, S32 value);
    F32 getValueFloat(std::string_view section, std::string_view key, F32 defaultValue = 0) const;
    bool setValueFloat(std::string_view section, std::string_view key, F32 value);
    /// Stored as 1 or 0.
    bool getValueBool(std::string_view section, std::string_view key, bool defaultValue = false) const;
    bool setValueBool(std::string_view section, std::string_view key, bool value);
    /// Stored as "Yes" or "No". Only "yes", in any case, is true.
    bool getValueYN(std::string_view section, std::string_view key, bool defaultValue = false) const;
    bool getValueYNByIndex(S32 sectionIndex, std::string_view key, bool defaultValue = false) const;
    bool setValueYN(std::string_view section, std::string_view key, bool value);

    // Comments, held without their comment character

    void addHeaderComment(std::string_view text);
    std::string getHeaderComment(S32 index) const;
    S32 getHeaderCommentCount() const { return mHeaderComments.size(); }
    bool deleteHeaderComment(S32 index);
    void deleteHeaderComments() { mHeaderComments.clear(); }

    bool addSectionComment(S32 sectionIndex, std::string_view text);
    bool addSectionComment(std::string_view section, std::string_view text, bool create = true);
    std::string getSectionComment(S32 sectionIndex, S32 commentIndex) const;
    std::string getSectionComment(std::string_view section, S32 commentIndex) const;
    S32 getSectionCommentCount(S32 sectionIndex) const;
    S32 getSectionCommentCount(std::string_view section) const;
    bool deleteSectionComment(S32 sectionIndex, S32 commentIndex);
    bool deleteSectionComment(std::string_view section, S32 commentIndex);
    bool deleteSectionComments(S32 sectionIndex);
    bool deleteSectionComments(std::string_view section);
    bool deleteAllSectionComments();

    /// Makes sure that the section exists, and gives it these lines between two rules unless it has a comment
    /// already: what the user wrote is never replaced.
    void describeSection(std::string_view section, const Vector<std::string>& lines);

private:
    struct Key
    {
        std::string name;
        std::string value;
    };

    struct Section
    {
        std::string name;
        Vector<Key> keys;
        Vector<std::string> comments;
    };

    void processLine(std::string_view line);
    bool namesMatch(std::string_view stored, std::string_view wanted) const;
    S32 findOrAddSection(std::string_view name);
    bool isValidKey(S32 sectionIndex, S32 keyIndex) const;

    std::string mPath;
    bool mCaseInsensitive = true;
    bool mWritingForbidden = false;
    Vector<std::string> mHeaderComments;
    Vector<Section> mSections;
    std::string mCurrentSection;  ///< where the lines being read go
};

}  // namespace Vorn

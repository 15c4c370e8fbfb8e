// The level format: one item a line, a header first and then the objects.

#include "qor/base/text_cut.h"
#include "vorn/game/rules/game.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/world/qb_object.h"

#include <ranges>

namespace Vorn {
namespace {

using Qor::LogLevelError;
using Qor::logMessage;

constexpr S32 OldLevelFormat = 1;
constexpr F32 OldGridSize = 255;
constexpr char Quote = '"';

// The left name is what a level line may say, the right one is the class that gets made; several
// left names may lead to one class.
constexpr std::pair<const char*, const char*> RenamedClasses[] = {
    {"HuntersFlagItem", "FlagItem"},
    {"NexusFlagItem", "FlagItem"},
    {"HuntersNexusObject", "NexusZone"},
    {"NexusObject", "NexusZone"},
};

// Gives back either a string of the table or `name` itself, so the result must not outlive the
// caller's `name`. Case does not count: `huntersflagitem` gives `FlagItem`, while `FlagItem`
// matches no entry and comes back as it is.
const char* currentClassName(const char* name)
{
    for (const auto& [oldName, newName] : RenamedClasses)
        if (stringsEqualNoCase(name, oldName))
            return newName;
    return name;
}

/// A new object of the named class, if that is a `T`.
template <typename T>
std::unique_ptr<T> createByName(const char* className)
{
    std::unique_ptr<Qor::Object> object(Qor::Object::createByName(className));
    // The cast is tested before ownership moves. An object of another class stays with `object`,
    // which destroys it on return, and the caller gets null, just as for a name that makes
    // nothing.
    return std::unique_ptr<T>(dynamic_cast<T*>(object.get()) ? dynamic_cast<T*>(object.release()) : nullptr);
}

/// Takes characters off `text` up to the next white space.
std::string_view takeToken(std::string_view& text)
{
    const std::string_view token(text.begin(), std::ranges::find_if(text, isSpace));
    text.remove_prefix(token.size());
    return token;
}

// The end of the text counts as a word end too, so a closing quote may be the last character of a
// line.
bool atWordEnd(std::string_view text)
{
    return text.empty() || isSpace(text.front());
}

/// Takes the word that `text` begins with an opening quote. Without a closing quote it runs to the end.
std::string takeQuotedWord(std::string_view& text)
{
    text.remove_prefix(1);
    // A quote with white space or nothing behind it is an empty word of its own; the text after it
    // is split as usual.
    if (atWordEnd(text))
        return {};

    std::string word;
    bool hasSpace = false;
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        // Set before the quote tests below, and it stays set: once the word holds white space, the
        // next single quote closes it whatever follows.
        hasSpace |= isSpace(c);

        // Up to the first white space, a quote with more of the word behind it does not close the word.
        if (c == Quote && text.starts_with(Quote))
            text.remove_prefix(1);
        else if (c == Quote && (hasSpace || atWordEnd(text)))
            break;
        word += c;
    }
    // Examples of the text and its word: `"Big ""Red"" fort"` gives `Big "Red" fort`, as a doubled
    // quote stands for one. `"5"x rest"` gives `5"x rest`, because the quote after 5 comes before
    // any white space and has an x behind it.
    return word;
}

// A limit of zero or less is written as the bare keyword. processLevelParam accepts that line and
// leaves the limit of the game type as it was.
std::string playerLimitLine(const char* keyword, S32 limit)
{
    return limit > 0 ? formatString("%s %d\n", keyword, limit) : formatString("%s\n", keyword);
}

}  // namespace

// Every branch takes at least one character, so the loop ends. A quote opens a quoted word only at
// the start of a word: `ab"c d"` splits into `ab"c` and `d"`.
Vector<std::string> splitLevelWords(std::string_view text)
{
    Vector<std::string> words;
    while (!text.empty()) {
        if (isSpace(text.front()))
            text.remove_prefix(1);
        else if (text.front() == Quote)
            words.push_back(takeQuotedWord(text));
        else
            words.emplace_back(takeToken(text));
    }
    return words;
}

// None of the load methods here call this, so the format, the object count and the refusal of one
// level carry over into the next load until it runs.
void Game::resetLevelInfo()
{
    mLegacyGridSize = 1;
    mLevelFormat = CurrentLevelFormat;
    mLevelFormatGiven = false;
    mLevelLineObjects = 0;
    mLevelObjectsExceeded = false;
    mLevelRefusal.clear();
}

// An empty result means that nothing speaks against the level. A reason given to refuseLevel goes
// before the object limit.
std::string Game::findLevelObjectExcess() const
{
    if (!mLevelRefusal.empty())
        return mLevelRefusal;
    if (!mLevelObjectsExceeded)
        return {};
    return formatString("The level has more than %d objects besides its walls", MaxLevelObjects);
}

// The first reason is kept and later ones are dropped.
void Game::refuseLevel(const std::string& reason)
{
    if (mLevelRefusal.empty())
        mLevelRefusal = reason;
}

// A file that yields no text returns false before any line is parsed, so the game stays untouched.
// Bad lines inside a file do not make it false; they are only logged.
bool Game::loadLevelFromFile(const std::string& path, GridDatabase* database)
{
    const std::string text = readFile(path);
    if (text.empty())
        return false;

    loadLevelFromString(text, database, path);
    return true;
}

void Game::loadLevelFromString(const std::string& text, GridDatabase* database, const std::string& fileName)
{
    for (const auto& line : std::views::split(text, '\n'))
        parseLevelLine({line.begin(), line.end()}, database, fileName);
    // Done once after the last line, when all objects of the text have been read.
    computeWorldObjectExtents();
}

// The first word may carry an id behind an exclamation mark: `FlagItem!7 2 3` becomes the words
// `FlagItem`, `2`, `3` with id 7. Without the mark the id is 0.
void Game::parseLevelLine(const std::string& line, GridDatabase* database, const std::string& fileName)
{
    Vector<std::string> words = splitLevelWords(line);
    // Blank lines end here, among them the empty piece behind a final line break. The code below
    // reads the first word without a test.
    if (words.empty())
        return;

    S32 id = 0;
    if (const size_t mark = words[0].find('!'); mark != std::string::npos) {
        id = stringToInt(words[0].substr(mark + 1));
        words[0].resize(mark);
    }

    // These pointers borrow from `words`, which must not change from here on. They are good only
    // until this method returns, so whoever wants to keep a word has to copy it.
    Vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    processLevelLoadLine(argv.size(), id, argv.data(), database, fileName);
}

// Needs at least one word in `argv`. The order of the tests matters: format lines work without a
// game type, the game type comes next, and parameters are tried only once there is one, because
// processLevelParam uses mGameType untested. What nobody takes is read as an object.
void Game::processLevelLoadLine(S32 argc, S32 id, const char** argv, GridDatabase* database,
                                const std::string& fileName)
{
    const std::string_view keyword = argv[0];
    if (keyword == "#" || stringsEqualNoCase(keyword, "BotsPerTeam") || processFormatLine(argc, argv))
        return;

    if (keyword.ends_with("GameType"))
        return processGameTypeLine(argc, argv, database);

    if (!mGameType) {
        logMessage(LogLevelError, "First line of level is missing GameType in level \"%s\"", fileName.c_str());
        (new GameType)->addToGame(this, database);
    } else if (processLevelParam(argc, argv) || addWallFromLevelLine(argc, argv, fileName, database, id)) {
        return;
    }
    processObjectLine(argc, id, argv, database, fileName);
}

/// The lines that may come before the game type.
bool Game::processFormatLine(S32 argc, const char** argv)
{
    const char* value = argc > 1 ? argv[1] : nullptr;

    // The format counts as given even when its number is missing; mLevelFormat then keeps its
    // value, and processGameTypeLine does not fall back to the old format.
    if (stringsEqualNoCase(argv[0], "LevelFormat")) {
        mLevelFormatGiven = true;
        if (value)
            mLevelFormat = stringToInt(value);
        else
            logMessage(LogLevelError, "Invalid LevelFormat provided");
    } else if (stringsEqualNoCase(argv[0], "GridSize")) {
        // Accepted only while the format is 1, so it has to follow either `LevelFormat 1` or the
        // game type line of a level that names no format.
        if (mLevelFormat != OldLevelFormat)
            logMessage(LogLevelError, "GridSize can no longer be used in level files");
        else if (!value)
            logMessage(LogLevelError, "Improperly formed GridSize parameter");
        else
            mLegacyGridSize = stringToFloat(value);
    } else if (stringsEqualNoCase(argv[0], "LevelDatabaseId")) {
        // Zero stands for no id, so a missing value and a 0 are both reported.
        if (const S32 databaseId = value ? stringToInt(value) : 0)
            setLevelDatabaseId(databaseId);
        else
            logMessage(LogLevelError, "Invalid LevelDatabaseId specified");
    } else {
        return false;
    }
    return true;
}

void Game::processGameTypeLine(S32 argc, const char** argv, GridDatabase* database)
{
    if (mGameType) {
        logMessage(LogLevelError, "Duplicate GameType is not allowed");
        return;
    }

    // A level that reaches its game type without a LevelFormat line is taken as format 1 with a
    // grid size of 255. A later GridSize line may still replace the 255.
    if (!mLevelFormatGiven) {
        mLevelFormat = OldLevelFormat;
        mLegacyGridSize = OldGridSize;
    }

    // validateGameType turns any unknown name into a catalog class, so a misspelt game type does
    // not end up as a missing one.
    auto gameType = createByName<GameType>(GameType::validateGameType(argv[0]));
    if (!gameType) {
        logMessage(LogLevelError, "Could not create a GameType");
        return;
    }

    // Bad parameters are logged, but the game type still joins the game, since the rest of the
    // level needs one.
    if (!gameType->processArguments(argc - 1, argv + 1, nullptr))
        logMessage(LogLevelError, "GameType have incorrect parameters");
    gameType.release()->addToGame(this, database);
}

// True means that the keyword was known, even if its values were missing or wrong. Otherwise the
// caller would go on and try the line as a wall or an object.
bool Game::processLevelParam(S32 argc, const char** argv)
{
    const auto is = [argv](const char* keyword) { return stringsEqualNoCase(argv[0], keyword); };
    const auto values = [=] { return Vector<std::string>(argv + 1, argv + argc); };

    if (is("Team")) {
        onReadTeamParam(argc, argv);
    } else if (is("TeamChange")) {
        onReadTeamChangeParam(argc, argv);
    } else if (is("Specials")) {
        for (const std::string& word : values())
            if (!mGameType->processSpecialsParam(word.c_str()))
                logMessage(LogLevelError, "Invalid specials parameter: %s", word.c_str());
    } else if (std::string_view(argv[0]) == "Script") {
        // Unlike the other keywords, `Script` must match in case.
        mGameType->setScript(values());
    } else if (is("LevelName")) {
        mGameType->setLevelName(std::string(Qor::cutAtCharacter(trim(concatenateWords(values())), MaxLevelNameLength)));
    } else if (is("LevelDescription")) {
        mGameType->setLevelDescription(
            std::string(Qor::cutAtCharacter(concatenateWords(values()), MaxLevelTextLength)));
    } else if (is("LevelCredits")) {
        mGameType->setLevelCredits(std::string(Qor::cutAtCharacter(concatenateWords(values()), MaxLevelTextLength)));
    } else if (is("MinPlayers")) {
        if (argc > 1)
            mGameType->setMinRecPlayers(stringToInt(argv[1]));
    } else if (is("MaxPlayers")) {
        if (argc > 1)
            mGameType->setMaxRecPlayers(stringToInt(argv[1]));
    } else {
        return false;
    }
    return true;
}

void Game::onReadTeamParam(S32 argc, const char** argv)
{
    // Team lines beyond the limit are skipped without a message.
    if (getTeamCount() >= MaxTeams)
        return;
    if (const RefPtr<AbstractTeam> team = createTeam(); team->readLevelLine(argc, argv))
        addTeam(team);
}

// The line is passed on without its keyword, so the team number stands where readLevelLine
// otherwise finds `Team`. `TeamChange 1 Blue` is read as `1 Blue` and replaces team 1, if there is
// such a team.
void Game::onReadTeamChangeParam(S32 argc, const char** argv)
{
    const RefPtr<AbstractTeam> team = createTeam();
    if (team->readLevelLine(argc - 1, argv + 1) && isValidTeam(stringToInt(argv[1])))
        replaceTeam(team, stringToInt(argv[1]));
}

void Game::processObjectLine(S32 argc, S32 id, const char** argv, GridDatabase* database, const std::string& fileName)
{
    // Only a server counts and limits objects; a client makes whatever its lines say.
    if (!isServer())
        return makeObjectFromLine(argc, id, argv, database, fileName);
    // A level that exactly fills the limit is fine. The next object line is not made any more and
    // only sets the flag that findLevelObjectExcess reports.
    if (mLevelLineObjects >= MaxLevelObjects) {
        mLevelObjectsExceeded = true;
        return;
    }
    // A line may make more than its own object (a flag makes the spot it returns to), and each counts.
    const S32 before = database->getObjectCount() + getObjectsWaitingToEnter();
    makeObjectFromLine(argc, id, argv, database, fileName);
    // Counts the growth of the database and of the waiting list together, since a new object may
    // be in either. A line that leaves fewer objects than before counts as 0 and gives nothing
    // back.
    mLevelLineObjects += std::max(database->getObjectCount() + getObjectsWaitingToEnter() - before, 0);
    // One line can jump over the limit: with room for one more, a line that makes two ends one
    // above it.
    if (mLevelLineObjects > MaxLevelObjects)
        mLevelObjectsExceeded = true;
}

void Game::makeObjectFromLine(S32 argc, S32 id, const char** argv, GridDatabase* database, const std::string& fileName)
{
    const char* className = currentClassName(argv[0]);

    // Held weakly, because a teleporter that joins an earlier one deletes itself while it reads its line.
    const SafePtr<QbObject> object = createByName<QbObject>(className).release();
    if (!object) {
        logMessage(LogLevelError, "Unknown object type \"%s\" in level \"%s\"", className, fileName.c_str());
        return;
    }

    if (!object->processArguments(argc - 1, argv + 1, this)) {
        logMessage(LogLevelError, "Invalid arguments in object \"%s\" in level \"%s\"", className, fileName.c_str());
        // If the object has already deleted itself, the pointer is null and the delete does
        // nothing.
        delete object.get();
        return;
    }
    if (!object)
        return;

    object->setUserAssignedId(id, false);
    object->addToGame(this, database);
    // Tested again, because the object may be gone after addToGame as well.
    if (object && !isServer())
        object->markAsGhost();
}

// Writes the header only, no objects. LevelFormat has to come first, or processGameTypeLine would
// take the level for the old format, and the game type must precede the parameters, which are
// stored in it. Names and texts are quoted to keep their spaces within one word.
std::string Game::toLevelCode() const
{
    std::string text = formatString("LevelFormat %d\n", CurrentLevelFormat);
    text += mGameType->toLevelCode() + "\n";
    text += "LevelName " + quoteForLevelFile(mGameType->getLevelName()) + "\n";
    text += "LevelDescription " + quoteForLevelFile(mGameType->getLevelDescription()) + "\n";
    text += "LevelCredits " + quoteForLevelFile(mGameType->getLevelCredits()) + "\n";
    if (mLevelDatabaseId != 0)
        text += "LevelDatabaseId " + intToString(mLevelDatabaseId) + "\n";

    // A team's number is not written; it follows from the order of the lines, so the order here
    // must be that of the indexes.
    for (S32 i = 0; i < getTeamCount(); ++i)
        text += getTeam(i)->toLevelCode() + "\n";

    text += mGameType->getSpecialsLine() + "\n";
    if (!mGameType->getScriptName().empty())
        text += "Script " + mGameType->getScriptLine() + "\n";

    return text + playerLimitLine("MinPlayers", mGameType->getMinRecPlayers()) +
           playerLimitLine("MaxPlayers", mGameType->getMaxRecPlayers());
}

}  // namespace Vorn

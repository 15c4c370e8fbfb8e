/*
 * Draws the folders page: a fixed introduction, a red caption, and a table of the folders that the
 * settings' folder manager holds. The table is first built as plain rows, then measured, then
 * drawn, because its type size and left edge depend on the widest label and path. It is rebuilt on
 * each call.
 */
#include "vorn/client/screens/diagnostic_pages.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"

namespace Vorn::Diagnostics {
namespace {

constexpr S32 FolderTextSize = 15;
constexpr S32 SmallestTextSize = 8;
constexpr S32 IntroTop = 50;
constexpr S32 IntroPitch = 20;
constexpr S32 CaptionY = 170;
constexpr S32 TableTop = 195;
constexpr S32 TablePitch = 22;

constexpr const char* Intro[] = {
    "Folders are either an absolute path or a path relative to the program execution folder",
    "or local folder, depending on OS.  If an entry is blank, Quarkblitz will look for files",
    "in the program folder or local folder, depending on OS.",
    "",
    "See the \"Command line parameters\" section of the Quarkblitz wiki for more information.",
};

// A row with both strings empty is a blank line in the table: it adds nothing to the measured
// widths but still takes one pitch.
struct FolderRow
{
    std::string label;
    std::string path;
};

Vector<FolderRow> buildFolderList(const FolderManager& folders)
{
    return {
        {"Level Dir:", folders.levelDir.empty() ? "<<Unresolvable>>" : folders.levelDir},
        {},
        {"INI Dir:", folders.iniDir},
        {"Log Dir:", folders.logDir},
        {"Lua Dir:", folders.scriptsDir},
        {"Robot Dir:", folders.robotDir},
        {"Screenshot Dir:", folders.screenshotDir},
        {"SFX Dir:", folders.sfxDir},
        {"Music Dir:", folders.musicDir},
        {"Fonts Dir:", folders.fontsDir},
        {},
        {"Root Data Dir:", folders.rootDataDir.empty() ? "None specified" : folders.rootDataDir},
    };
}

// The column is chosen by a pointer to member, so one loop measures labels and paths alike. No
// rows give 0.
S32 findWidestString(const Vector<FolderRow>& rows, std::string FolderRow::*column, S32 size)
{
    S32 widest = 0;
    for (const FolderRow& row : rows)
        widest = std::max(widest, getStringWidth(size, row.*column));
    return widest;
}

/// Long paths are set in smaller type, since a path is of use only when it is whole.
void renderFolderList(const Vector<FolderRow>& rows)
{
    const S32 labelsWidth =
        findWidestString(rows, &FolderRow::label, FolderTextSize) + getStringWidth(FolderTextSize, " ");
    const S32 room = getCanvasWidth() - 2 * Margin - labelsWidth;

    // One size serves every path. It drops from 15 a step at a time until the widest path fits,
    // and stops at 8 even if that path is still too wide; shortenToWidth then cuts it.
    S32 pathSize = FolderTextSize;
    while (pathSize > SmallestTextSize && findWidestString(rows, &FolderRow::path, pathSize) > room)
        --pathSize;

    // Capped at the room, since a path that is cut takes no more than that. Without the cap the
    // table would start too far left.
    const S32 pathsWidth = std::min(room, findWidestString(rows, &FolderRow::path, pathSize));
    const S32 x = (getCanvasWidth() - labelsWidth - pathsWidth) / 2;
    // Labels and paths can differ in size, so they share a baseline: 210 for the first row, 232
    // for the next.
    S32 baseline = TableTop + FolderTextSize;
    for (const FolderRow& row : rows) {
        setGLColor(Colors::Cyan);
        drawStringAtBaseline(x, baseline, FolderTextSize, row.label);
        setGLColor(Colors::White);
        drawStringAtBaseline(x + labelsWidth, baseline, pathSize, shortenToWidth(row.path, pathSize, room));
        baseline += TablePitch;
    }
}

}  // namespace

void renderFoldersPage(const ClientGame& game)
{
    setGLColor(Colors::Gray70);
    S32 y = IntroTop;
    for (const char* line : Intro) {
        drawString(Margin, y, FolderTextSize, line);
        y += IntroPitch;
    }

    setGLColor(Colors::Red);
    drawCenteredString(CaptionY, FolderTextSize, "Currently reading data and settings from:");
    renderFolderList(buildFolderList(*game.getSettings()->getFolderManager()));
}

}  // namespace Vorn::Diagnostics

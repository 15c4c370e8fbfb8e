/*
 * Draws the current screen once more, reads the picture back from OpenGL and writes it with
 * libpng. takeShot picks the path and may switch the program to canvas size for that one frame,
 * which it must undo afterwards. saveBackBuffer then turns the rows round for writePngFile, which
 * owns the file and the libpng structures, while encodePng holds the calls that may jump out on an
 * error.
 */
#include "vorn/client/session/screen_shooter.h"

#include "qor/base/log.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/gfx/opengl.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/video_system.h"

#include <png.h>

namespace Vorn {
namespace {

constexpr S32 BytesPerPixel = 3;
constexpr S32 BitsPerChannel = 8;

std::string findFreePath(const std::string& folder)
{
    // Takes the lowest gap: with numbers 0 and 2 present, the result is number 1.
    for (S32 number = 0;; ++number)
        if (std::string path = joinDir(folder, formatString("screenshot_%d.png", number)); !fileExists(path))
            return path;
}

/// libpng reports an error by a long jump, so nothing in here may have a destructor.
bool encodePng(png_structp png, png_infop info, FILE* file, std::span<U8*> rows, S32 width)
{
    // Returns 0 when the jump point is set and another value when libpng jumps back here. It must
    // come before the first call that can fail.
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_init_io(png, file);
    png_set_IHDR(png, info, width, rows.size(), BitsPerChannel, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

/// Saves the lower left corner of the back buffer.
bool saveBackBuffer(const std::string& path, S32 width, S32 height)
{
    const size_t rowSize = size_t(width) * BytesPerPixel;
    std::vector<U8> bottomUp(rowSize * height);
    // By default rows are padded to a multiple of 4 bytes. At a width of 801 a row has 2403 bytes
    // but would take 2404, and the read would run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());

    std::vector<U8*> rows;
    // OpenGL delivers the bottom row first and PNG wants the top one first. Only the pointers are
    // reversed; they point into bottomUp, which must outlive the write.
    for (S32 row = height - 1; row >= 0; --row)
        rows.push_back(&bottomUp[row * rowSize]);
    return ScreenShooter::writePngFile(path, rows, width);
}

}  // namespace

bool ScreenShooter::takeShot(UIManager* uiManager, GameSettings* settings, const std::string& name)
{
    const std::string& folder = settings->getFolderManager()->screenshotDir;
    ensureFolderExists(folder);
    const std::string path = name.empty() ? findFreePath(folder) : joinDir(folder, name + ".png");

    ScreenInfo& screen = *DisplayManager::getScreenInfo();
    const S32 windowWidth = screen.getWindowWidth();
    const S32 windowHeight = screen.getWindowHeight();
    const bool atCanvasSize =
        !uiManager->isInEditorScreenMode() && getCanvasWidth() < windowWidth && getCanvasHeight() <= windowHeight;

    // The screens clip and size their text by the window and its mode, so for one frame the canvas is the window.
    SettingsCollection& values = settings->getIniSettings()->settings;
    const DisplayMode mode = values.getValue<DisplayMode>("WindowMode");
    // Used in pairs: the second call puts back the size and mode saved above.
    const auto useWindow = [&](S32 width, S32 height, DisplayMode windowMode) {
        screen.setWindowSize(width, height);
        values.setValue("WindowMode", windowMode);
        VideoSystem::applyProjection(windowMode);
    };
    if (atCanvasSize)
        useWindow(getCanvasWidth(), getCanvasHeight(), DISPLAY_MODE_WINDOWED);

    // What the buffer holds after a swap is undefined.
    VideoSystem::clearFrame();
    uiManager->renderCurrentUI();
    // Must run before the old size is restored, since the size read here has to be the one just
    // drawn.
    const bool saved = saveBackBuffer(path, screen.getWindowWidth(), screen.getWindowHeight());

    if (atCanvasSize)
        useWindow(windowWidth, windowHeight, mode);
    if (!saved)
        Qor::logMessage(Qor::LogError, "Creating screenshot failed!!");
    return saved;
}

bool ScreenShooter::writePngFile(const std::string& path, std::span<U8*> rows, S32 width)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Qor::logMessage(Qor::LogError, "Unable to open '%s' for writing.", path.c_str());
        return false;
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!info)
        Qor::logMessage(Qor::LogError, "Unable to create PNG container.");

    // libpng returns a null info when it is given a null png, so this one test covers the failure
    // of either structure.
    const bool encoded = info && encodePng(png, info, file, rows, width);
    png_destroy_write_struct(&png, &info);
    // Closing comes first, so it happens even when encoding has failed. It also writes out
    // buffered data, so an error that shows only then, such as a full disk, counts as a failure.
    return std::fclose(file) == 0 && encoded;
}

}  // namespace Vorn

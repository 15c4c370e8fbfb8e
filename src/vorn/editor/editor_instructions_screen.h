#pragma once

#include "vorn/client/screens/abstract_instructions_screen.h"
#include "vorn/editor/wall_demo.h"

namespace Vorn {

struct PluginInfo;

/// The editor's help: its commands with their keys, how walls are drawn, the console, and the plugins. The pages are
/// made whenever it is opened, since keys and plugins can change.
class EditorInstructionsUserInterface : public AbstractInstructionsUserInterface
{
public:
    using AbstractInstructionsUserInterface::AbstractInstructionsUserInterface;

    /// Counted from 0.
    S32 getCurrentPage() const { return mCurrentPage; }
    S32 getPageCount() const { return FirstPluginPage + mPluginPages.size(); }
    std::string getPageTitle() const;

    void onActivate() override;
    void idle(U32 timeDelta) override { mWallDemo.idle(timeDelta); }
    void render() override;
    bool onKeyDown(InputCode code) override;

private:
    enum Page
    {
        BasicCommandsPage,
        AdvancedCommandsPage,
        WallsPage,
        ConsolePage,
        FirstPluginPage,
    };

    /// Two help tables side by side.
    struct CommandPage
    {
        UI::SymbolStringSetCollection left;
        UI::SymbolStringSetCollection right;
    };

    CommandPage makeCommandPage(std::span<const HelpTableRow> left, std::span<const HelpTableRow> right) const;
    UI::SymbolStringSet makePluginPage(std::span<const PluginInfo> plugins) const;
    UI::SymbolString makePluginLine(const PluginInfo& plugin) const;
    void makePluginPages();
    void makeFixedPages();

    void turnToPage(S32 page);
    void nextPage() { turnToPage(mCurrentPage + 1); }
    void prevPage() { turnToPage(mCurrentPage - 1); }

    void renderCommandPage(const CommandPage& page) const;
    void renderWallsPage() const;
    void renderConsolePage() const;

    S32 mCurrentPage = BasicCommandsPage;
    CommandPage mBasicCommands;
    CommandPage mAdvancedCommands;
    Vector<UI::SymbolStringSet> mPluginPages;
    WallDemo mWallDemo;
};

}  // namespace Vorn

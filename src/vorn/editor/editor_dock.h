#pragma once

#include "vorn/core/base/rect.h"
#include "vorn/editor/plugin_info.h"

#include <memory>

namespace Vorn {

class Game;
class QbObject;

/// The strip at the editor's right edge. It shows either one object of each kind, to be dragged into the level, or
/// the plugins. All positions are canvas units.
class EditorDock
{
public:
    EditorDock();
    ~EditorDock();

    /// Makes the objects anew, for the game's type and the present canvas.
    void populateDock(Game* game, S32 team);
    void clearItems();
    Vector<QbObject*> getItems() const;
    QbObject* findItemOfType(U8 typeNumber) const;
    /// For the items that can have it.
    void setTeam(S32 team);

    const Vector<PluginInfo>& getPlugins() const { return mPluginList; }
    void setPlugins(Vector<PluginInfo> plugins);
    bool showsPlugins() const { return mShowsPlugins; }
    void toggleMode();
    void scrollPlugins(S32 rows);

    bool contains(const Point& pos) const { return getBounds().contains(pos); }
    /// Each finds nothing while the dock shows the other kind.
    QbObject* findDockItemUnderMouse(const Point& mouse) const;
    const PluginInfo* findPluginUnderMouse(const Point& mouse) const;

    void renderDock(const Point& mouse, const QbObject* hoverItem) const;

private:
    Rect getBounds() const;
    S32 getPluginListWidth() const;
    S32 countVisiblePlugins() const;
    void renderDockItems(const QbObject* hoverItem) const;
    void renderDockPlugins(const PluginInfo* hovered) const;

    Vector<std::unique_ptr<QbObject>> mDockPrototypes;
    Vector<PluginInfo> mPluginList;
    bool mShowsPlugins = false;
    S32 mDockWidth;
    S32 mPluginScrollOffset = 0;
};

}  // namespace Vorn

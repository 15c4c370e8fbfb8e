#pragma once

#include "vorn/game/world/mountable_item.h"

namespace Vorn {

/// The raw material that a ship with the Engineer module picks up and builds with. Other ships bounce off it.
class ResourceItem : public MountableItem
{
public:
    QOR_DECLARE_CLASS(ResourceItem);

    ResourceItem();
    ResourceItem* clone() const override;

    /// Replaces `outline` by the item's four-pointed star.
    static void makeResourceItemOutline(const Point& centre, F32 scale, Vector<Point>& outline);

    bool collide(QbObject* other) override;
    void damageObject(DamageInfo* info) override { applyDamageImpulse(info); }
    void dismount(DismountMode dismountMode) override;
    bool makesCarrierVisibleWhileCloaked() const override { return false; }

    void renderItem(const Point& pos) override;
    void renderItemAlpha(const Point& pos, F32 alpha) override;
    void renderDock() override;

    const char* getOnScreenName() const override { return "ResourceItem"; }
    const char* getPrettyNamePlural() const override { return "Resource Items"; }
    const char* getOnDockName() const override { return "Res."; }
    const char* getEditorHelpString() const override;

protected:
    void updateOutline() override;
};

}  // namespace Vorn

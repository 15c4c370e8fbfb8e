#pragma once

#include "vorn/game/world/move_item.h"

namespace Vorn {

/// A big, harmless ball that ships and shots push around.
class TestItem : public MoveItem
{
public:
    QOR_DECLARE_CLASS(TestItem);

    TestItem();
    TestItem* clone() const override;

    void damageObject(DamageInfo* info) override { applyDamageImpulse(info); }

    void renderItem(const Point& pos) override;
    void renderDock() override;
    F32 getEditorRadius(F32 currentScale) const override { return getRadius() * currentScale; }

    const char* getOnScreenName() const override { return "TestItem"; }
    const char* getPrettyNamePlural() const override { return "TestItems"; }
    const char* getOnDockName() const override { return "Test"; }
    const char* getEditorHelpString() const override;

protected:
    void updateOutline() override;
};

}  // namespace Vorn

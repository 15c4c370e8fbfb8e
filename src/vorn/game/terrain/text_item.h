#pragma once

#include "vorn/game/world/simple_line.h"

namespace Vorn {

/// Words written into the level, at the size that makes them reach from vertex 0 to vertex 1. Only the item's team
/// sees them, or everybody when it is neutral.
class TextItem : public SimpleLine
{
public:
    QOR_DECLARE_CLASS(TextItem);

    static constexpr F32 MinSize = 10;
    static constexpr F32 MaxSize = 255;
    /// As much as clients are sent. A longer text, from a level line or a script, is cut where a character ends when
    /// it is given, so that every copy is whole and nothing is cut again when it is sent.
    static constexpr S32 MaxTextLength = 255;

    TextItem();
    TextItem* clone() const override;

    const std::string& getText() const { return mText; }
    void setText(std::string_view text);
    F32 getSize() const { return mSize; }
    void setSize(F32 size);
    /// Fits the text to the line, in the current font.
    void recalcTextSize();

    void setGeom(const Vector<Point>& points) override;
    Rect calcExtents() const override;
    void onGeomChanging() override { onPointsChanged(); }
    void onPointsChanged() override;

    void onAddedToGame(Game* game) override;
    bool isAtRest() const override { return true; }

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    S32 getRenderSortValue() const override { return 1; }
    void render() override;

    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    Color getEditorRenderColor() const override { return Colors::Blue; }
    QbObject* newObjectFromDock(F32 gridSize) override;
    void onAttrsChanged() override { onPointsChanged(); }
    const char* getOnScreenName() const override { return "Text"; }
    const char* getPrettyNamePlural() const override { return "TextItems"; }
    const char* getOnDockName() const override { return "TextItem"; }
    const char* getEditorHelpString() const override;
    const char* getInstructionMsg(S32) const override { return "[Enter] to edit text"; }
    void fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const override;

private:
    static std::string keptOf(std::string_view text);

    F32 mSize = 0;
    std::string mText;
};

}  // namespace Vorn

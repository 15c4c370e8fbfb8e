#pragma once

#include "vorn/media/text/symbol_string.h"

namespace Vorn::UI {

/// A title, some lines of rich text and an instruction, in a box that fits them in the middle of the canvas.
/// Each part may be empty. Key markup is resolved when a text is set.
class MessageBox
{
public:
    void setTitle(std::string_view text, const InputCodeManager* inputCodeManager);
    void setInstruction(std::string_view text, const InputCodeManager* inputCodeManager);
    /// Wraps the text. When that gives more than `maxLines`, the last one shown ends in "...".
    void setMessage(std::string_view text, const InputCodeManager* inputCodeManager, S32 maxLines = S32Max);
    /// In place of a message, for lines of another size.
    void setLines(Vector<SymbolString> lines) { mLines = std::move(lines); }
    S32 getLineCount() const { return mLines.size(); }

    /// The box is solid red, or with `translucent` a dark pane through which the game shows.
    void render(S32 vertOffset = 0, bool translucent = false) const;

private:
    SymbolString mTitle;
    SymbolString mInstruction;
    Vector<SymbolString> mLines;
};

}  // namespace Vorn::UI

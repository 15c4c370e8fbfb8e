#pragma once

namespace Vorn {

class EditorDocument;

/// Replaces the document's generated items by what the level's generator makes now. False when the script fails;
/// what it made until then stays. A level without a generator, or a generator that is not found, is no failure.
bool runLevelGenerator(EditorDocument& document);

}  // namespace Vorn

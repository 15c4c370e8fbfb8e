#pragma once

namespace Vorn {

class ClientGame;

/// Sends the level being edited to the level database, with its generator and the editor's upload screenshot. The
/// editor cannot be left until the answer is in; the level is then saved with the id that the database gave it.
void startLevelUpload(ClientGame* game);

}  // namespace Vorn

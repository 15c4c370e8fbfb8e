#pragma once

#include "qor/net/address.h"
#include "vorn/client/screens/text_entry_screen.h"

namespace Vorn {

/// A masked line, over the dimmed game when there is one.
class PasswordEntryUserInterface : public TextEntryUserInterface
{
public:
    explicit PasswordEntryUserInterface(ClientGame* game);

    void render() override;
};

/// Joins a server with the password.
class ServerAccessPasswordEntryUserInterface : public PasswordEntryUserInterface
{
public:
    using PasswordEntryUserInterface::PasswordEntryUserInterface;

    void setAddress(const Qor::Address& address) { mAddress = address; }

protected:
    void onAccept(const std::string& text) override;
    void onEscape() override;

private:
    Qor::Address mAddress;
};

/// Shown when a server has refused the player for want of its password.
class ServerPasswordEntryUserInterface : public ServerAccessPasswordEntryUserInterface
{
public:
    explicit ServerPasswordEntryUserInterface(ClientGame* game);
};

/// Asks the server that the player is on for the rights that the password gives.
class LevelChangeOrAdminPasswordEntryUserInterface : public PasswordEntryUserInterface
{
public:
    explicit LevelChangeOrAdminPasswordEntryUserInterface(ClientGame* game);

protected:
    void onAccept(const std::string& text) override;
    void onEscape() override;
};

}  // namespace Vorn

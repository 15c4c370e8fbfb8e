#pragma once

#include "qor/net/address.h"
#include "vorn/core/base/types.h"

#include <chrono>
#include <optional>
#include <string>

namespace Vorn {

/// Ban times are read off the server's wall clock.
using LocalTime = std::chrono::local_seconds;

LocalTime getCurrentLocalTime();
/// YYYYMMDDTHHMMSS
std::string ptimeToIsoString(LocalTime time);
/// The dotted IPv4 number, without a port.
std::string ipToString(const Qor::Address& address);

/// Who may not join a server: bans, which last for minutes and are stored as lines of the form
/// "address|nickname|start|minutes", and kicks, which last for seconds and are not stored.
/// Expired bans stay on the list until the operator deletes them from the settings file.
class BanList
{
public:
    /// One ban. The texts are kept as they were loaded, for writing back.
    struct BanItem
    {
        std::string ipAddress;
        std::string nickname;
        std::string startDateTime;
        std::string durationMinutes;

        std::optional<std::string> dottedAddress;  ///< what `ipAddress` resolved to; nothing for the wildcard
        LocalTime end;
    };

    static constexpr S32 getDefaultBanDuration() { return 60; }  ///< minutes
    static constexpr U32 getKickDuration() { return 30000; }     ///< milliseconds
    static std::string getDelimiter();
    static std::string getWildcard();

    /// Replaces the bans, logging each line: whole at the host's start, and as any of the host's lines are bounded when
    /// the settings are read again, which an admin may ask for as often as he likes.
    void loadBanList(const Vector<std::string>& lines, bool isReload = false);
    /// Adds the ban of one line; false when the line is malformed.
    bool processBanListLine(const std::string& line);
    static std::string banItemToString(const BanItem& item);
    Vector<std::string> banListToStringList() const;

    /// A duration beyond the signed range is cut to its maximum.
    void addToBanList(const Qor::Address& address, U32 durationMinutes, bool nonAuthenticatedOnly = false,
                      LocalTime now = getCurrentLocalTime());
    void addPlayerNameToBanList(const std::string& nickname, U32 durationMinutes,
                                LocalTime now = getCurrentLocalTime());
    bool isBanned(const Qor::Address& address, const std::string& nickname, bool isAuthenticated,
                  LocalTime now = getCurrentLocalTime()) const;

    void addToKickList(const Qor::Address& address);
    /// Whatever the port.
    bool isAddressKicked(const Qor::Address& address) const;
    void updateKickList(U32 elapsedMs);

private:
    struct KickedHost
    {
        Qor::Address address;
        U32 timeRemaining;
    };

    void addBan(std::optional<std::string> dottedAddress, std::string nickname, U32 durationMinutes, LocalTime start);

    Vector<BanItem> mBanList;
    Vector<KickedHost> mKickList;
};

}  // namespace Vorn

/*
 * Decides who is kept off a server: bans match address and name until an end time, kicks match the
 * address alone until a countdown runs out. A ban comes in as a stored text line, checked by
 * processBanListLine, or as an order that goes through addBan. Either way the item holds four
 * texts for writing back, beside a resolved address and an end time for matching. Kicks run out
 * only as updateKickList is told how much time has passed.
 */
#include "vorn/core/config/ban_list.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"

#include <algorithm>
#include <ctime>

namespace Vorn {

namespace {

namespace chrono = std::chrono;

constexpr char Delimiter = '|';
constexpr const char* Wildcard = "*";
constexpr const char* NonAuthenticatedMarker = "*NonAuthenticated";
constexpr S32 FieldCount = 4;

/// YYYYMMDDTHHMMSS, naming a date and a time that exist.
std::optional<LocalTime> parseIsoTime(std::string_view text)
{
    constexpr std::size_t DateLength = 8;
    constexpr std::size_t Length = 15;
    if (text.size() != Length || text[DateLength] != 'T' || !isAllDigits(text.substr(0, DateLength)) ||
        !isAllDigits(text.substr(DateLength + 1)))
        return std::nullopt;

    const auto digits = [text](std::size_t start, std::size_t count) { return stringToInt(text.substr(start, count)); };
    const chrono::year_month_day date = chrono::year(digits(0, 4)) / digits(4, 2) / digits(6, 2);
    const chrono::hours hour(digits(9, 2));
    const chrono::minutes minute(digits(11, 2));
    const chrono::seconds second(digits(13, 2));
    // The calendar check refuses 20230230T120000, and the limits refuse an hour of 24 and a minute
    // or second of 60.
    if (!date.ok() || hour >= chrono::days(1) || minute >= chrono::hours(1) || second >= chrono::minutes(1))
        return std::nullopt;
    return chrono::local_days(date) + hour + minute + second;
}

/// A player chooses his name, so it must not be able to end its field or pose as the wildcard.
std::string toNicknameField(const std::string& nickname)
{
    // The name A|B becomes A%7CB, so its stored line still splits into four fields.
    std::string field = replaceString(nickname, BanList::getDelimiter(), "%7C");
    // A player called * is stored as %2A, which bans him alone and not everybody.
    if (field == Wildcard || field == NonAuthenticatedMarker)
        field.replace(0, 1, "%2A");
    return field;
}

// The marker goes by authentication alone, whatever the name. Any other text must equal the
// escaped form of the player's name exactly, upper and lower case included.
bool coversPlayer(const std::string& nicknameField, const std::string& nickname, bool isAuthenticated)
{
    if (nicknameField == NonAuthenticatedMarker)
        return !isAuthenticated;
    return nicknameField == Wildcard || nicknameField == toNicknameField(nickname);
}

}  // namespace

LocalTime getCurrentLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adding the zone's offset turns UTC seconds into wall-clock seconds: one hour east of UTC
    // adds 3600.
    return LocalTime(chrono::seconds(now + local.tm_gmtoff));
}

std::string ptimeToIsoString(LocalTime time)
{
    // The zone's offset is part of the count already.
    const std::time_t seconds = time.time_since_epoch().count();
    std::tm fields{};
    gmtime_r(&seconds, &fields);

    // The literal's size counts its ending null, so the 16 bytes hold the 15 characters that
    // strftime reports.
    char text[sizeof "YYYYMMDDTHHMMSS"];
    return {text, std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &fields)};
}

std::string ipToString(const Qor::Address& address)
{
    // The highest byte comes first: 0xC0A80114 gives 192.168.1.20.
    const U32 number = address.toIPAddress().netNum;
    return formatString("%d.%d.%d.%d", U8(number >> 24), U8(number >> 16), U8(number >> 8), U8(number));
}

std::string BanList::getDelimiter()
{
    return {Delimiter};
}

std::string BanList::getWildcard()
{
    return Wildcard;
}

// Bans

void BanList::loadBanList(const Vector<std::string>& lines, bool isReload)
{
    // Lines are appended one by one, so the old bans must go first. A malformed line is logged and
    // skipped, and banListToStringList will not return it.
    mBanList.clear();
    for (S32 i = 0; i < lines.size(); ++i) {
        const bool isBan = processBanListLine(lines[i]);
        if (isReload && isBan)
            Qor::logMessageAll("Loading ban: %s", lines[i].c_str());
        else if (isReload)
            Qor::logMessageAll("Ban list item on line %d is malformed: %s", i + 1, lines[i].c_str());
        // The host's own list at its start, echoed once and whole, however long it is.
        else if (isBan)
            Qor::logBoundedElsewhere(Qor::LogAll, "Loading ban: %s", lines[i].c_str());
        else
            Qor::logBoundedElsewhere(Qor::LogAll, "Ban list item on line %d is malformed: %s", i + 1, lines[i].c_str());
    }
}

bool BanList::processBanListLine(const std::string& line)
{
    Vector<std::string> fields;
    splitString(line, fields, Delimiter);
    // Missing fields become empty and fail the next check; fields after the fourth are dropped.
    fields.resize(FieldCount);
    if (fields.contains(""))
        return false;

    BanItem item{fields[0], fields[1], fields[2], fields[3], std::nullopt, {}};
    const std::optional<LocalTime> start = parseIsoTime(item.startDateTime);
    // Read as 64 bits, so that a number just above S32Max is refused here and not wrapped into
    // range.
    const S64 minutes = stringToS64(item.durationMinutes);
    if (!start || minutes <= 0 || minutes > S32Max)
        return false;
    item.end = *start + chrono::minutes(minutes);

    if (item.ipAddress != Wildcard) {
        const Qor::Address address(item.ipAddress);
        if (!address.isValid())
            return false;
        // Kept in the form that isBanned compares, without the port. For the wildcard it stays
        // empty, which means every address.
        item.dottedAddress = ipToString(address);
    }

    mBanList.push_back(std::move(item));
    return true;
}

std::string BanList::banItemToString(const BanItem& item)
{
    return joinStrings({item.ipAddress, item.nickname, item.startDateTime, item.durationMinutes}, getDelimiter());
}

Vector<std::string> BanList::banListToStringList() const
{
    Vector<std::string> lines;
    for (const BanItem& item : mBanList)
        lines.push_back(banItemToString(item));
    return lines;
}

void BanList::addToBanList(const Qor::Address& address, U32 durationMinutes, bool nonAuthenticatedOnly, LocalTime now)
{
    addBan(ipToString(address), nonAuthenticatedOnly ? NonAuthenticatedMarker : Wildcard, durationMinutes, now);
}

void BanList::addPlayerNameToBanList(const std::string& nickname, U32 durationMinutes, LocalTime now)
{
    // No address is given, so the ban follows the name to any host.
    addBan(std::nullopt, toNicknameField(nickname), durationMinutes, now);
}

void BanList::addBan(std::optional<std::string> dottedAddress, std::string nickname, U32 durationMinutes,
                     LocalTime start)
{
    // processBanListLine refuses more than S32Max minutes, so a longer ban is cut to what can be
    // loaded again.
    const U32 minutes = std::min<U32>(durationMinutes, S32Max);
    // The members are initialized in this order, so ipAddress copies the dotted text before
    // dottedAddress takes it by move.
    mBanList.push_back({.ipAddress = dottedAddress.value_or(Wildcard),
                        .nickname = std::move(nickname),
                        .startDateTime = ptimeToIsoString(start),
                        .durationMinutes = intToString(minutes),
                        .dottedAddress = std::move(dottedAddress),
                        .end = start + chrono::minutes(minutes)});
}

bool BanList::isBanned(const Qor::Address& address, const std::string& nickname, bool isAuthenticated,
                       LocalTime now) const
{
    const std::string dottedAddress = ipToString(address);
    return std::ranges::any_of(mBanList, [&](const BanItem& item) {
        const bool coversAddress = !item.dottedAddress || *item.dottedAddress == dottedAddress;
        // The last second still counts: a ban of 60 minutes from 12:00:00 holds at 13:00:00 and is
        // over at 13:00:01.
        return now <= item.end && coversAddress && coversPlayer(item.nickname, nickname, isAuthenticated);
    });
}

// Kicks

void BanList::addToKickList(const Qor::Address& address)
{
    // A second kick adds another entry, and the address stays out until the last of them is gone.
    mKickList.push_back({address, getKickDuration()});
}

bool BanList::isAddressKicked(const Qor::Address& address) const
{
    return std::ranges::any_of(mKickList, [&](const KickedHost& host) { return host.address.isEqualAddress(address); });
}

void BanList::updateKickList(U32 elapsedMs)
{
    // Entries with less time left than has passed go first, so the unsigned subtraction below
    // cannot wrap. One with exactly that much left stays at 0 until a later update with time on
    // it.
    mKickList.eraseIf([elapsedMs](const KickedHost& host) { return host.timeRemaining < elapsedMs; });
    for (KickedHost& host : mKickList)
        host.timeRemaining -= elapsedMs;
}

}  // namespace Vorn

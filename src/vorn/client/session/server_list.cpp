/*
 * Keeps the list of servers by finding them and then asking each for a ping and a status.
 * Addresses come from the master's list and from answers to discovery pings. An entry moves from
 * ping to query to rest, and after a while is asked again; idle drives this with the caller's
 * clock, and the got... methods take in the answers. An answer counts only if its nonce, address
 * and the entry's phase fit. Changes merely set mNeedsResort, so the list is sorted once at the
 * end of idle.
 */
#include "vorn/client/session/server_list.h"

#include "qor/base/text_cut.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/ini_settings.h"
#include "vorn/game/rules/game_client.h"

#include <utility>

namespace Vorn {
namespace {

// Limits on the questions in flight at one time. A longer list goes out in portions, as answers
// and timeouts make room.
constexpr S32 MaxPendingPings = 15;
constexpr S32 MaxPendingQueries = 10;
constexpr U32 MaxAttempts = 3;

constexpr U32 AnswerTimeoutMs = 1500;
constexpr U32 RequeryMs = 10000;
constexpr U32 PassWithMasterMs = 10000;
constexpr U32 PassWithoutMasterMs = 1000;
// How long the master must be away before the servers of its last list are pinged directly.
constexpr U32 GiveUpOnMasterMs = 8000;
constexpr U32 TimedOutPingMs = 999;

constexpr size_t MaxNameLength = 40;
constexpr size_t MaxDescriptionLength = 254;

ServerList::Column toColumn(S32 stored)
{
    // The number comes from the settings and may name no column, in which case the list is sorted
    // by name.
    return stored >= 0 && stored < ServerList::ColumnCount ? ServerList::Column(stored) : ServerList::NameColumn;
}

Vector<Qor::Address> parseAddresses(const Vector<std::string>& texts)
{
    Vector<Qor::Address> addresses;
    // Text that does not parse as an address is skipped.
    for (const std::string& text : texts)
        if (const Qor::Address address(text); address.isValid())
            addresses.push_back(address);
    return addresses;
}

bool comesBefore(const ServerRef& a, const ServerRef& b, ServerList::Column column)
{
    // Tested before the column, so that LAN servers stay together whichever column is chosen.
    if (a.onLan != b.onLan)
        return a.onLan;

    switch (column) {
    case ServerList::NameColumn:
        return compareStringsNoCase(a.name, b.name) < 0;
    case ServerList::PingColumn:
        return a.pingMs < b.pingMs;
    case ServerList::PlayersColumn:
        // The limit decides between equal player counts: 3 of 8 comes before 3 of 16.
        return std::pair(a.players, a.playerLimit) < std::pair(b.players, b.playerLimit);
    case ServerList::AddressColumn:
        return std::pair(a.address.getNetNum(), a.address.getPort()) <
               std::pair(b.address.getNetNum(), b.address.getPort());
    default:
        return false;
    }
}

}  // namespace

ServerList::ServerList(Network& network, IniSettings& settings)
    : mNetwork(network), mSettings(settings), mOrderColumn(toColumn(settings.queryServerSortColumn)),
      mOrderAscending(settings.queryServerSortAscending)
{}

void ServerList::restart(U32 now)
{
    clear();
    mRecentPinged = false;
    // New nonces make late answers to the pings of an earlier run unrecognizable, so they cannot
    // add entries to the new list.
    mLanNonce.getRandom();
    mRecentNonce.getRandom();
    mAlwaysPinged = parseAddresses(mSettings.alwaysPingList);
    // Without this the first idle would count all the time since the last one, perhaps long before
    // the restart, as elapsed.
    mLastIdleAt = now;
    startDiscoveryPass(now);
}

void ServerList::clear()
{
    mEntries.clear();
    mListReceived = false;
    mAwaitingMasterList = false;
    mRefreshTimer.clear();
}

void ServerList::idle(U32 now)
{
    // Comes first, so that questions which have timed out free their places before sendPings and
    // sendQueries count what is pending.
    expireQuestions(now);
    sendPings(now);
    sendQueries(now);
    refreshEntries(now);
    startDiscoveryPassIfDue(now);

    if (std::exchange(mNeedsResort, false))
        resortServers();
}

// Finding servers

void ServerList::startDiscoveryPassIfDue(U32 now)
{
    // A list that was asked of a lost connection will never come.
    if (!mNetwork.isConnectedToMaster())
        mAwaitingMasterList = false;

    // Advances the timer by the time since the last call. The subtraction is unsigned and stays
    // right when the clock wraps round.
    mRefreshTimer.update(now - std::exchange(mLastIdleAt, now));
    const bool isTime = mRefreshTimer.getCurrent() == 0 && !mAwaitingMasterList;
    // The second case does not wait for the timer: as soon as the master counts as lost, the
    // remembered servers get their single ping.
    if (isTime || (!mRecentPinged && hasGivenUpOnMaster()))
        startDiscoveryPass(now);
}

void ServerList::startDiscoveryPass(U32 now)
{
    // All discovery pings of a pass share this time, from which gotPingResponse later works out
    // the ping of a server it adds.
    mPassStartedAt = now;
    for (const Qor::Address& address : mAlwaysPinged)
        mNetwork.sendPing(address, mLanNonce);

    // However long the master stays away, the servers of its last list are asked once while the browser is open.
    if (!mRecentPinged && hasGivenUpOnMaster()) {
        for (const Qor::Address& address : parseAddresses(mSettings.recentForeignServers))
            mNetwork.sendPing(address, mRecentNonce);
        mRecentPinged = true;
    }

    // While a list is awaited the timer is not set, as onMasterServerList does so on arrival.
    // Without a master the next pass follows after a second.
    mAwaitingMasterList = mNetwork.isConnectedToMaster();
    if (mAwaitingMasterList)
        mNetwork.askMasterForServers();
    else
        mRefreshTimer.resetTo(PassWithoutMasterMs);
}

bool ServerList::hasGivenUpOnMaster() const
{
    return mNetwork.getTimeUnconnectedToMaster() > GiveUpOnMasterMs;
}

void ServerList::onMasterServerList(const Vector<ServerAddress>& servers)
{
    // An empty list does not wipe the remembered servers, which are the fallback for when the
    // master is away.
    if (!servers.empty()) {
        mSettings.recentForeignServers.clear();
        for (const ServerAddress& server : servers)
            mSettings.recentForeignServers.push_back(Qor::Address(server.address).toString());
    }

    // Servers that the master no longer names are dropped. LAN servers stay, because the master is
    // not what put them here. Entries that remain keep their phase and details and are not added
    // again below.
    mEntries.eraseIf([&](const ServerRef& entry) {
        return !entry.onLan &&
               std::ranges::find(servers, entry.address.toIPAddress(), &ServerAddress::address) == servers.end();
    });
    for (const ServerAddress& server : servers)
        if (const Qor::Address address(server.address); !isListed(address, server.serverId))
            addEntry(address, server.serverId, false);

    mListReceived = true;
    mAwaitingMasterList = false;
    mRefreshTimer.resetTo(PassWithMasterMs);
}

bool ServerList::isListed(const Qor::Address& address, S32 masterId) const
{
    return std::ranges::any_of(mEntries, [&](const ServerRef& entry) {
        // An id of 0 means none. Without that test any two servers lacking an id would be taken
        // for the same one.
        return entry.address == address || (masterId != 0 && entry.masterId == masterId);
    });
}

ServerRef& ServerList::addEntry(const Qor::Address& address, S32 masterId, bool onLan)
{
    // The caller gets a reference into the list, to be used before anything else is added, erased
    // or sorted.
    ServerRef& entry = mEntries.emplace_back();
    entry.rowId = ++mLastRowId;
    entry.address = address;
    entry.masterId = masterId;
    entry.onLan = onLan;
    entry.name = onLan ? "LAN Server" : "Internet Server";
    entry.description = entry.name + " -- attempting to connect";
    mNeedsResort = true;
    return entry;
}

// Asking each server

void ServerList::expireQuestions(U32 now)
{
    for (ServerRef& entry : mEntries) {
        // Only the phase goes back; attempts keeps its count, so repeated timeouts lead to giving
        // up.
        if (now - entry.lastSentAt <= AnswerTimeoutMs)
            continue;
        if (entry.phase == Phase::PingSent)
            entry.phase = Phase::PingDue;
        else if (entry.phase == Phase::QuerySent)
            entry.phase = Phase::QueryDue;
    }
}

void ServerList::sendPings(U32 now)
{
    S32 pending = countInPhase(Phase::PingSent);
    for (S32 i = 0; i < mEntries.size() && pending < MaxPendingPings; ++i) {
        ServerRef& entry = mEntries[i];
        if (entry.phase != Phase::PingDue)
            continue;

        // Must be cleared before the branch below, because giveUp sets it again.
        entry.repingDue = false;
        // Counting up from 0, attempts 1 to 3 send a ping and the fourth time round gives up.
        if (++entry.attempts <= MaxAttempts) {
            entry.phase = Phase::PingSent;
            entry.lastSentAt = now;
            // Each ping gets a fresh nonce, so a late answer to an earlier one is not matched with
            // the new sending time and made to look fast.
            entry.nonce.getRandom();
            mNetwork.sendPing(entry.address, entry.nonce);
            ++pending;
        } else {
            giveUp(entry, "Ping Timed Out", "No information: Server not responding to pings");
            entry.pingMs = TimedOutPingMs;
        }
    }
}

void ServerList::sendQueries(U32 now)
{
    S32 pending = countInPhase(Phase::QuerySent);
    // Runs backwards, so that erasing an entry moves only those already visited.
    for (S32 i = mEntries.size() - 1; i >= 0 && pending < MaxPendingQueries; --i) {
        ServerRef& entry = mEntries[i];
        if (entry.phase != Phase::QueryDue)
            continue;

        if (++entry.attempts <= MaxAttempts) {
            entry.phase = Phase::QuerySent;
            entry.lastSentAt = now;
            // The nonce and token of the answered ping go along, so a query can only follow a
            // ping.
            mNetwork.sendQuery(entry.address, entry.nonce, entry.pingToken);
            ++pending;
        } else if (entry.onLan) {
            // A LAN server is simply removed, since a discovery pass lists it again if it answers.
            // One named by the master stays, marked as timed out.
            mEntries.erase(i);
        } else {
            giveUp(entry, "Query Timed Out", "No information: Server not responding to status query");
        }
    }
}

void ServerList::giveUp(ServerRef& entry, const char* name, const char* description)
{
    entry.name = name;
    entry.description = description;
    entry.descriptionColor = Colors::Red;
    entry.players = entry.playerLimit = entry.robots = 0;
    entry.phase = Phase::Resting;
    // Makes refreshEntries begin again with a ping instead of a query, whichever of the two went
    // unanswered.
    entry.repingDue = true;
    mNeedsResort = true;
}

void ServerList::refreshEntries(U32 now)
{
    for (ServerRef& entry : mEntries) {
        // Measured from the last question for a server that was given up, and from the last answer
        // for one that replied.
        if (entry.phase == Phase::Resting && now - entry.lastSentAt > RequeryMs) {
            entry.phase = entry.repingDue ? Phase::PingDue : Phase::QueryDue;
            entry.attempts = 0;
        }
    }
}

S32 ServerList::countInPhase(Phase phase) const
{
    return static_cast<S32>(std::ranges::count(mEntries, phase, &ServerRef::phase));
}

// Their answers

void ServerList::gotPingResponse(const Qor::Address& address, const Qor::Nonce& nonce, U32 token, S32 masterId, U32 now)
{
    // An answer may belong to a ping sent to a listed entry or to a discovery ping, which has no
    // entry yet. The second kind is recognized by one of the two shared nonces.
    ServerRef* entry = findAsked(address, nonce, Phase::PingSent);
    const bool answersDiscovery = nonce == mLanNonce || nonce == mRecentNonce;
    if (answersDiscovery && mEntries.size() < MostServers && !isListed(address, masterId)) {
        entry = &addEntry(address, masterId, nonce == mLanNonce);
        // The coming query is sent with this nonce, and its answer is looked up by it.
        entry->nonce = nonce;
        // Stands for the sending time: a pass started at 5000 and answered at 5040 gives a ping of
        // 40.
        entry->lastSentAt = mPassStartedAt;
    }
    // The answer was late, repeated or never asked for, or the list is full.
    if (!entry)
        return;

    entry->pingMs = now - entry->lastSentAt;
    entry->pingToken = token;
    entry->phase = Phase::QueryDue;
    mNeedsResort = true;
}

void ServerList::gotQueryResponse(const Qor::Address& address, const QueryResponse& response, U32 now)
{
    ServerRef* entry = findAsked(address, response.nonce, Phase::QuerySent);
    // A second copy of the same answer ends here as well, since the first has moved the entry on
    // to Resting.
    if (!entry)
        return;

    entry->name = Qor::cutAtCharacter(response.serverName, MaxNameLength);
    entry->description = Qor::cutAtCharacter(response.serverDescription, MaxDescriptionLength);
    entry->descriptionColor = Colors::Yellow;
    entry->players = static_cast<S32>(response.playerCount);
    entry->playerLimit = static_cast<S32>(response.maxPlayers);
    entry->robots = static_cast<S32>(response.botCount);
    entry->dedicatedServer = response.dedicated;
    entry->testServer = response.test;
    entry->needsPassword = response.passwordRequired;
    entry->masterId = 0;

    // One step measures the round trip and starts the rest period. A query sent at 7000 and
    // answered at 7060 gives 60, and the next one falls due after 17060.
    entry->pingMs = now - std::exchange(entry->lastSentAt, now);
    entry->attempts = 0;
    entry->queried = true;
    entry->phase = Phase::Resting;
    mNeedsResort = true;
}

ServerRef* ServerList::findAsked(const Qor::Address& address, const Qor::Nonce& nonce, Phase phase)
{
    // All three must match, so a server cannot answer for another address, or answer a question
    // that is no longer open.
    for (ServerRef& entry : mEntries)
        if (entry.phase == phase && entry.address == address && entry.nonce == nonce)
            return &entry;
    return nullptr;
}

// Sorting

void ServerList::sortBy(Column column)
{
    // Choosing the current column again turns the direction round; another column starts
    // ascending.
    if (column == mOrderColumn) {
        mOrderAscending = !mOrderAscending;
        std::ranges::reverse(mEntries);  // Entries that compare equal turn round too.
    } else {
        mOrderColumn = column;
        mOrderAscending = true;
    }
    resortServers();
}

void ServerList::resortServers()
{
    mEntries.sort([this](const ServerRef& a, const ServerRef& b) {
        // Descending swaps the arguments instead of negating the result. Negation would put two
        // equal entries each before the other, which a sort does not allow.
        return mOrderAscending ? comesBefore(a, b, mOrderColumn) : comesBefore(b, a, mOrderColumn);
    });
}

}  // namespace Vorn

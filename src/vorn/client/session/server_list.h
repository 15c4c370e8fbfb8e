#pragma once

#include "qor/crypto/nonce.h"
#include "qor/net/address.h"
#include "vorn/core/base/color.h"
#include "vorn/core/base/timer.h"

namespace Vorn {

struct IniSettings;
struct QueryResponse;
struct ServerAddress;

/// What is known of one game server, and how far the asking has got.
struct ServerRef
{
    /// A ping buys the token that a query needs.
    enum class Phase
    {
        PingDue,
        PingSent,
        QueryDue,
        QuerySent,
        Resting,  ///< Answered or given up, until the next refresh.
    };

    static constexpr U32 NoRowId = 0;
    static constexpr U32 UnmeasuredPingMs = 9999;

    U32 rowId = NoRowId;  ///< Tells the entry from all others, wherever sorting moves it.
    Qor::Address address;
    S32 masterId = 0;  ///< 0 when not known.
    bool onLan = false;

    Phase phase = Phase::PingDue;
    Qor::Nonce nonce;
    U32 pingToken = 0;
    U32 lastSentAt = 0;
    U32 attempts = 0;        ///< Pings and queries together, since the last refresh or answered query.
    bool repingDue = false;  ///< It has been given up, so the next refresh starts with a ping.
    bool queried = false;    ///< It has answered a query at some time.

    std::string name;
    std::string description;
    Color descriptionColor;
    U32 pingMs = UnmeasuredPingMs;
    S32 players = -1;
    S32 playerLimit = -1;
    S32 robots = 1;
    bool dedicatedServer = false;
    bool testServer = false;
    bool needsPassword = false;
};

/// The servers of the browser: finds them, keeps what they say of themselves fresh, and sorts them.
///
/// Servers come from the master's list, from the addresses that the settings say to ping (by default the local
/// network) and, when the master stays away, from the list that it gave last. An answer counts only with the nonce of
/// a question that is still open. Times are real milliseconds.
class ServerList
{
public:
    /// All that the list needs of the outside world.
    class Network
    {
    public:
        virtual ~Network() = default;

        virtual void sendPing(const Qor::Address& server, const Qor::Nonce& nonce) = 0;
        virtual void sendQuery(const Qor::Address& server, const Qor::Nonce& nonce, U32 token) = 0;
        virtual bool isConnectedToMaster() const = 0;
        virtual U32 getTimeUnconnectedToMaster() const = 0;
        virtual void askMasterForServers() = 0;
    };

    /// The numbers are stored in the settings.
    enum Column
    {
        NameColumn,
        StatusColumn,
        PingColumn,
        PlayersColumn,
        AddressColumn,
        ColumnCount,
    };

    /// The settings give the first order and the addresses to ping, and receive the master's lists.
    ServerList(Network& network, IniSettings& settings);

    /// Forgets all servers, and starts to look for them.
    void restart(U32 now);
    /// Forgets all servers. The next `idle` looks for them again.
    void clear();
    void idle(U32 now);

    void onMasterServerList(const Vector<ServerAddress>& servers);
    void gotPingResponse(const Qor::Address& address, const Qor::Nonce& nonce, U32 token, S32 masterId, U32 now);
    void gotQueryResponse(const Qor::Address& address, const QueryResponse& response, U32 now);

    /// Past this many, answers to a broadcast add no servers: any host can send them from many ports.
    static constexpr S32 MostServers = 2000;
    const Vector<ServerRef>& getEntries() const { return mEntries; }
    /// Each since the last restart.
    bool hasMasterList() const { return mListReceived; }
    bool hasPingedRecentServers() const { return mRecentPinged; }

    /// Sorts ascending by a new column, and turns the order round for the same one.
    void sortBy(Column column);
    Column getOrderColumn() const { return mOrderColumn; }
    bool isOrderAscending() const { return mOrderAscending; }

private:
    using Phase = ServerRef::Phase;

    void startDiscoveryPass(U32 now);
    void startDiscoveryPassIfDue(U32 now);
    bool hasGivenUpOnMaster() const;

    void expireQuestions(U32 now);
    void sendPings(U32 now);
    void sendQueries(U32 now);
    void refreshEntries(U32 now);
    void giveUp(ServerRef& entry, const char* name, const char* description);
    S32 countInPhase(Phase phase) const;

    bool isListed(const Qor::Address& address, S32 masterId) const;
    ServerRef& addEntry(const Qor::Address& address, S32 masterId, bool onLan);
    ServerRef* findAsked(const Qor::Address& address, const Qor::Nonce& nonce, Phase phase);
    void resortServers();

    Network& mNetwork;
    IniSettings& mSettings;
    Vector<ServerRef> mEntries;
    U32 mLastRowId = ServerRef::NoRowId;

    Vector<Qor::Address> mAlwaysPinged;  ///< Resolved at each restart, since looking up a name blocks.
    Qor::Nonce mLanNonce;
    Qor::Nonce mRecentNonce;
    Timer mRefreshTimer;  ///< A discovery pass is due once it has stopped.
    U32 mPassStartedAt = 0;
    U32 mLastIdleAt = 0;
    bool mAwaitingMasterList = false;
    bool mListReceived = false;
    bool mRecentPinged = false;

    Column mOrderColumn;
    bool mOrderAscending;
    bool mNeedsResort = false;
};

}  // namespace Vorn

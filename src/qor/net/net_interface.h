#pragma once

#include "qor/base/object.h"
#include "qor/base/vector.h"
#include "qor/crypto/client_puzzle.h"
#include "qor/net/delay_queue.h"
#include "qor/net/net_connection.h"
#include "qor/net/socket.h"

#include <array>
#include <unordered_map>

namespace Qor {

/// One UDP endpoint and the connections that use it.
///
/// It runs their handshakes, routes each datagram by its first byte, and has them send and time out. Its owner calls
/// checkIncomingPackets() and then processConnections() every tick. Any callback of a connection may start or end
/// connections.
class NetInterface : public Object
{
public:
    /// The first byte of a datagram that belongs to no established connection. Those that do have its top bit set.
    enum PacketType : U8
    {
        ConnectChallengeRequest,
        ConnectChallengeResponse,
        ConnectRequest,
        ConnectReject,
        ConnectAccept,
        Disconnect,
        Punch,
        ArrangedConnectRequest,
        FirstInfoPacketType,  ///< From here to 127 the types belong to handleInfoPacket().
    };

    using ConnectionList = Vector<RefPtr<NetConnection>>;

    /// When the address cannot be bound, the socket logs why and getSocket().isValid() is false.
    explicit NetInterface(const Address& bindAddress);

    /// Disconnects the established connections; pending ones are not told.
    ~NetInterface() override;

    /// Handles every datagram that is waiting.
    void checkIncomingPackets();

    /// Sends what is due, repeats unanswered handshake packets and ends what has timed out.
    void processConnections();

    virtual void processPacket(const Address& from, BitStream* stream);

    /// The stream stands behind the type byte.
    virtual void handleInfoPacket(const Address& /*from*/, U8 /*packetType*/, BitStream* /*stream*/) {}

    /// Sends the stream's bytes up to its position.
    NetError sendto(const Address& to, BitStream* stream);

    /// As sendto(), but later. Without an address the bytes go to the receiver, as if they had just arrived.
    void sendtoDelayed(const Address* to, NetConnection* receiver, BitStream* stream, U32 delayMs);

    /// The clock as of the start of the current step.
    U32 getCurrentTime() const { return mCurrentTime; }

    Socket& getSocket() { return mSocket; }

    /// The bound address, with the machine's first interface in place of a wildcard.
    Address getFirstBoundInterfaceAddress() const;

    void setAllowsConnections(bool allows) { mAllowsConnections = allows; }
    bool allowsConnections() const { return mAllowsConnections; }

    void setPrivateKey(const RefPtr<AsymmetricKey>& key) { mPrivateKey = key; }
    void setCertificate(const RefPtr<Certificate>& certificate) { mCertificate = certificate; }

    /// Offers the key exchange also to peers that did not ask for it. It takes a private key.
    void setRequiresKeyExchange(bool isRequired) { mRequiresKeyExchange = isRequired; }

    /// The established connections. Walk a copy if the walk can end one.
    const ConnectionList& getConnectionList() const { return mConnections; }

    /// In-process connections, and arranged ones that have not found their peer, have no address to be found by.
    NetConnection* findConnection(const Address& address) const;
    NetConnection* findPendingConnection(const Address& address) const;

    /// Ends a connection or an attempt from this side.
    void disconnect(NetConnection* connection, TerminationReason reason, const char* text);

protected:
    /// This end of a connection that a peer asks for, or null to ignore the request.
    virtual RefPtr<NetConnection> createConnection(const std::string& className);

private:
    friend class NetConnection;

    struct AddressHash
    {
        std::size_t operator()(const Address& address) const { return address.hash(); }
    };

    /// A connect request, as far as the interface reads it.
    struct Request
    {
        explicit Request(const Address& sender) : from(sender) {}

        Address from;
        ConnectionParameters params;
        U32 initialSequence = 0;
        std::string className;
    };

    static constexpr char ReconnectingText[] = "Reconnecting";

    void addConnection(NetConnection* connection);
    void removeConnection(NetConnection* connection);
    void addPendingConnection(NetConnection* connection);
    void removePendingConnection(NetConnection* connection);
    void removePendingConnectionByAddress(const Address& address);
    void replaceConnectionAt(const Address& address, const char* text);

    void processDataPacket(const Address& from, BitStream* stream);
    void releaseDelayedPackets();
    void checkHandshakeTimeouts();
    void repeatHandshakePacket(NetConnection* connection);
    void checkConnectionTimeouts();

    // What both kinds of handshake share
    void countHandshakeSend(NetConnection* connection);
    void enterHandshakeState(NetConnection* connection, NetConnectionState state);
    void writeKeyOffer(BitStream* stream, bool wantsKeyExchange, bool wantsCertificate) const;
    bool readKeyOffer(NetConnection* connection, BitStream* stream, ConnectionParameters& params) const;
    bool readKeyAnswer(BitStream* stream, ConnectionParameters& params) const;
    static void writeRequestBody(NetConnection* connection, BitStream* stream);
    bool readRequestBody(BitStream* stream, Request& request) const;
    void answerConnectRequest(NetConnection* connection, const Request& request, BitStream* stream);
    void establish(NetConnection* connection);
    void endAttempt(NetConnection* connection, NetConnectionState state, TerminationReason reason, const char* text);
    void endConnection(NetConnection* connection, NetConnectionState state, TerminationReason reason, const char* text);
    void sendConnectAccept(NetConnection* connection);
    void handleConnectAccept(const Address& from, BitStream* stream);
    void sendConnectReject(const ConnectionParameters& params, const Address& to, TerminationReason reason);
    void handleConnectReject(const Address& from, BitStream* stream);
    void sendDisconnect(NetConnection* connection, TerminationReason reason, const char* text);
    void handleDisconnect(const Address& from, BitStream* stream);
    void handleConnectionError(NetConnection* connection, const char* text);

    // The direct handshake
    void startConnection(NetConnection* connection);
    void sendConnectChallengeRequest(NetConnection* connection);
    void handleConnectChallengeRequest(const Address& from, BitStream* stream);
    void sendConnectChallengeResponse(const Address& to, const Nonce& nonce, bool wantsKeyExchange,
                                      bool wantsCertificate);
    void handleConnectChallengeResponse(const Address& from, BitStream* stream);
    void continuePuzzleSolution(NetConnection* connection);
    void sendConnectRequest(NetConnection* connection);
    void handleConnectRequest(const Address& from, BitStream* stream);
    bool admitConnectRequest(const Request& request);
    U32 computeClientIdentityToken(const Address& client, const Nonce& nonce) const;

    // The arranged handshake
    void startArrangedConnection(NetConnection* connection);
    void sendPunchPackets(NetConnection* connection);
    void handlePunch(const Address& from, BitStream* stream);
    bool openPunch(NetConnection* connection, const BitStream* punch) const;
    void sendArrangedConnectRequest(NetConnection* connection);
    void handleArrangedConnectRequest(const Address& from, BitStream* stream);
    NetConnection* findArrangedListener(const Address& from, const Nonce& nonce) const;

    Socket mSocket;
    U32 mCurrentTime;
    U32 mLastHandshakeCheckTime = 0;
    DelayQueue mDelayedPackets;

    ConnectionList mConnections;
    ConnectionList mPendingConnections;
    std::unordered_map<Address, NetConnection*, AddressHash> mConnectionTable;

    bool mAllowsConnections = true;
    bool mRequiresKeyExchange = false;
    RefPtr<AsymmetricKey> mPrivateKey;
    RefPtr<Certificate> mCertificate;
    ClientPuzzleManager mPuzzles;
    std::array<U8, 12> mIdentitySecret{};  ///< Makes the identity tokens unforgeable.
};

}  // namespace Qor

#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <semaphore>
#include <string>
#include <thread>

namespace Vorn::Test {

/// Binds the TCP socket to a free loopback port, and returns "127.0.0.1:port".
inline std::string bindToLoopback(int socket)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&address), size), 0);
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

/// A loopback port that is held, so that no other test's server gets it, and that takes no connection.
class DeafPort
{
public:
    DeafPort() : mSocket(socket(AF_INET, SOCK_STREAM, 0)), mHost(bindToLoopback(mSocket)) {}
    ~DeafPort() { close(mSocket); }
    DeafPort(const DeafPort&) = delete;
    DeafPort& operator=(const DeafPort&) = delete;

    const std::string& host() const { return mHost; }

private:
    int mSocket;
    std::string mHost;
};

/// Accepts one connection on loopback and hands it to a script on a thread of its own.
class ScriptedServer
{
public:
    explicit ScriptedServer(std::function<void(ScriptedServer&)> script)
        : mListener(socket(AF_INET, SOCK_STREAM, 0)), mHost(bindToLoopback(mListener))
    {
        listen(mListener, 1);

        mThread = std::thread([this, script] {
            mClient = accept(mListener, nullptr, nullptr);
            if (mClient >= 0)
                script(*this);
            close(mClient);
        });
    }

    ~ScriptedServer()
    {
        mTestOver.release();
        shutdown(mListener, SHUT_RDWR);
        mThread.join();
        close(mListener);
    }

    const std::string& host() const { return mHost; }

    std::string readUntil(std::string_view ending = "\r\n\r\n")
    {
        std::string text;
        for (char c = 0; !text.ends_with(ending) && recv(mClient, &c, 1, 0) == 1;)
            text += c;
        return text;
    }

    bool write(std::string_view text) { return send(mClient, text.data(), text.size(), MSG_NOSIGNAL) >= 0; }
    void stall() { mTestOver.acquire(); }

private:
    int mListener;
    int mClient = -1;
    std::string mHost;
    std::binary_semaphore mTestOver{0};
    std::thread mThread;
};

}  // namespace Vorn::Test

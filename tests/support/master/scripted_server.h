#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <semaphore>
#include <thread>

namespace Vorn::Test {

/// Accepts one connection on loopback and hands it to a script on a thread of its own.
class ScriptedServer
{
public:
    explicit ScriptedServer(std::function<void(ScriptedServer&)> script) : mListener(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(mListener, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size);
        listen(mListener, 1);
        mHost = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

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

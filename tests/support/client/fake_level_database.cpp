/*
 * Answers HTTP requests on a loopback socket from a thread of its own, one connection at a time.
 * For each, serve() reads the head and the form, records the request and sends the answer
 * registered for its path. The test's thread registers answers and reads requests meanwhile, so
 * mMutex guards both.
 */
#include "support/client/fake_level_database.h"

#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Vorn::Test {
namespace {

/// The text between the two marks, searched for from `position`, which ends up behind the second.
std::string takeBetween(const std::string& text, size_t& position, const std::string& before, const std::string& after)
{
    // If either mark is missing, the result is empty and `position` moves to the end, which ends a
    // caller's loop. In `a="b"c` with the marks `a="` and `"`, the second is found at 4, so "b" is
    // returned and `position` is 5.
    const size_t mark = text.find(before, position);
    const size_t end = mark == text.npos ? mark : text.find(after, mark + before.size());
    position = end == text.npos ? text.size() : end + after.size();
    return end == text.npos ? "" : text.substr(mark + before.size(), end - mark - before.size());
}

std::string readHead(int client)
{
    std::string head;
    // Reading single bytes leaves the body in the socket for readForm().
    for (char c = 0; !head.ends_with("\r\n\r\n") && recv(client, &c, 1, 0) == 1;)
        head += c;
    return head;
}

std::map<std::string, std::string> readForm(int client, const std::string& head)
{
    size_t position = 0;
    // Both searches share `position`, so the length has to come before the boundary.
    const std::string length = takeBetween(head, position, "Content-Length: ", "\r\n");
    const std::string boundary = takeBetween(head, position, "boundary=", "\r\n");
    if (length.empty())
        return {};

    std::string body(std::stoul(length), '\0');
    recv(client, body.data(), body.size(), MSG_WAITALL);

    std::map<std::string, std::string> fields;
    position = 0;
    // The blank before `name` keeps `filename="` from matching.
    for (std::string name; !(name = takeBetween(body, position, " name=\"", "\"")).empty();)
        fields[name] = takeBetween(body, position, "\r\n\r\n", "\r\n--" + boundary);
    return fields;
}

}  // namespace

FakeLevelDatabase::FakeLevelDatabase() : mListener(socket(AF_INET, SOCK_STREAM, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(mListener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(mListener, SOMAXCONN) != 0)
        throw std::runtime_error("Cannot listen on loopback");

    // The port was left at 0, so the system chose a free one, which is read back here.
    getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size);
    mHost = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    mThread = std::thread([this] {
        for (int client = 0; (client = accept(mListener, nullptr, nullptr)) >= 0; close(client))
            serve(client);
    });
}

FakeLevelDatabase::~FakeLevelDatabase()
{
    // This wakes the blocked accept() with an error, which ends the loop; the descriptor is closed
    // only after the thread is done with it.
    shutdown(mListener, SHUT_RDWR);
    mThread.join();
    close(mListener);
}

void FakeLevelDatabase::answer(const std::string& path, int code, const std::string& body)
{
    const std::scoped_lock lock(mMutex);
    mAnswers["/starvault/levels/" + path] = "HTTP/1.0 " + std::to_string(code) + " Canned\r\n\r\n" + body;
}

std::vector<FakeLevelDatabase::Request> FakeLevelDatabase::requests() const
{
    const std::scoped_lock lock(mMutex);
    return mRequests;
}

void FakeLevelDatabase::serve(int client)
{
    const std::string head = readHead(client);
    const Request request{head.substr(0, head.find(" HTTP/")), readForm(client, head)};

    const std::scoped_lock lock(mMutex);
    // Recorded before the answer is sent, so a client that has its answer finds its request in
    // requests().
    mRequests.push_back(request);
    const auto canned = mAnswers.find(request.line.substr(request.line.find(' ') + 1));
    const std::string response = canned != mAnswers.end() ? canned->second : "HTTP/1.0 404 Not Found\r\n\r\n";
    send(client, response.data(), response.size(), MSG_NOSIGNAL);
}

}  // namespace Vorn::Test

/*
 * Sends one HTTP/1.0 request over a non-blocking TCP socket and keeps the status code, head and
 * body of the answer. send() runs the steps in order: connect, write what buildRequest() made,
 * read until the server closes, check the length, parse. It blocks its caller throughout, and each
 * wait for the socket has a limit. A failed step ends in fail(), which records the reason and
 * returns false.
 */
#include "master/http_request.h"

#include "qor/net/socket.h"
#include "vorn/core/base/string_utils.h"

#include <algorithm>
#include <array>

namespace Master {

namespace {

using Qor::NetError;

constexpr const char* DefaultPort = "80";
constexpr U32 ConnectTimeoutMs = 5000;
constexpr std::size_t BlockSize = 4096;
// This is 16 MiB. A longer response is dropped whole and reported like a missing one.
constexpr std::size_t MaxResponseSize = 16 << 20;

// In the body each use of the boundary has two more dashes in front, and the last one also two
// behind.
constexpr const char* Boundary = "---REQUEST---BOUNDARY---";
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view HeadEnd = "\r\n\r\n";

/// To a socket a time-out of 0 means no limit at all.
U32 bounded(U32 timeoutMs)
{
    return std::max(timeoutMs, 1u);
}

std::string makePartHeading(const std::string& fieldName)
{
    // The closing line break is left to the caller, because a file's heading goes on with its file
    // name on the same line.
    return Vorn::formatString("--%s\r\nContent-Disposition: form-data; name=\"%s\"", Boundary, fieldName.c_str());
}

S32 parseStatusCode(std::string_view head)
{
    // For "HTTP/1.0 200 OK" the part up to the first space is removed, and the number is read from
    // "200 OK".
    if (const std::size_t space = head.find(' '); space != head.npos)
        head.remove_prefix(space + 1);
    return Vorn::stringToInt(head.substr(0, head.find(LineEnd)));
}

/// 0 when the head announces none.
Vorn::S64 parseContentLength(std::string_view head)
{
    // The leading line break makes the name match only at the start of a line. It is written in
    // lower case because the head is lowered for the search, which keeps positions the same as in
    // the original.
    constexpr std::string_view Field = "\r\ncontent-length:";
    const std::size_t start = Vorn::toLowerCase(head).find(Field);
    return start == head.npos ? 0 : Vorn::stringToS64(head.substr(start + Field.size()));
}

/// The server ends a response by closing the connection, so only its length shows that it was cut short.
bool isCutShort(std::string_view response)
{
    // A response without a complete head is not judged here. It leaves the code at 0 in
    // parseResponse(), and send() then reports an invalid response code.
    const std::size_t headSize = response.find(HeadEnd);
    if (headSize == response.npos)
        return false;
    // With "Content-Length: 5" a body of "hel" is cut short, as 3 < 5. A body longer than
    // announced passes.
    return std::ssize(response.substr(headSize + HeadEnd.size())) < parseContentLength(response.substr(0, headSize));
}

}  // namespace

HttpRequest::HttpRequest(const std::string& url)
{
    setUrl(url);
}

void HttpRequest::setUrl(const std::string& url)
{
    // The URL must come without a scheme, because its first slash ends the host. "host/levels/12"
    // gives the path "/levels/12" and the address "ip:host:80"; a port in the URL replaces the 80.
    const std::size_t slash = url.find('/');
    const std::string host = url.substr(0, slash);
    const bool hasPort = host.find(':') != host.npos;

    mPath = slash == url.npos ? "/" : url.substr(slash);
    mRemoteAddress.setFromStdString("ip:" + (hasPort ? host : host + ":" + DefaultPort));
}

void HttpRequest::addFile(std::string fieldName, std::string fileName, std::string data)
{
    mFiles.push_back({std::move(fieldName), std::move(fileName), std::move(data)});
}

bool HttpRequest::send()
{
    // Results of an earlier call are cleared, so that the same object can send again and a failure
    // shows no old answer.
    mError.clear();
    mResponseCode = 0;
    mResponseHead.clear();
    mResponseBody.clear();

    if (!mRemoteAddress.isValid())
        return fail("Address invalid");

    Qor::Socket socket(Qor::Address(Qor::TransportTCP, Qor::Address::Any, 0));
    // WouldBlock means that the connection is still being made; the wait below gives it up to five
    // seconds.
    if (const NetError result = socket.connect(mRemoteAddress);
        result != NetError::NoError && result != NetError::WouldBlock)
        return fail("Connect error");
    if (!socket.waitWritable(ConnectTimeoutMs))
        return fail("Socket not writable");
    if (!sendRequest(socket, buildRequest()))
        return fail("Can't send request");

    const std::string response = receiveResponse(socket);
    if (response.empty() || isCutShort(response))
        return fail("No response");

    parseResponse(response);
    return mResponseCode != 0 || fail("Invalid response code");
}

bool HttpRequest::fail(const char* error)
{
    mError = error;
    return false;
}

std::string HttpRequest::buildRequest() const
{
    const std::string requestLine = mMethod + " " + mPath + " HTTP/1.0\r\n";
    // Form fields and files travel only with the POST method; with any other they are ignored.
    if (mMethod != PostMethod)
        return requestLine + "\r\n";

    // The comma before the boundary is what the web service has always been sent.
    const std::string body = buildMultipartBody();
    const std::string fields = Vorn::formatString("Content-Length: %zu\r\n"
                                                  "User-Agent: Quarkblitz\r\n"
                                                  "Content-Type: multipart/form-data, boundary=%s\r\n",
                                                  body.size(), Boundary);
    return requestLine + fields + "\r\n" + body;
}

std::string HttpRequest::buildMultipartBody() const
{
    std::string body;
    for (const auto& [name, value] : mData)
        body += makePartHeading(name) + "\r\n\r\n" + value + "\r\n";

    for (const HttpRequestFileInfo& file : mFiles) {
        body += makePartHeading(file.fieldName) + "; filename=\"" + file.fileName + "\"\r\n";
        // Every file is announced as a PNG image, whatever its name or data.
        body += "Content-Type: image/png\r\n";
        body += "Content-Transfer-Encoding: binary\r\n\r\n";
        body += file.data + "\r\n";
    }
    return body + "--" + Boundary + "--\r\n";
}

bool HttpRequest::sendRequest(Qor::Socket& socket, std::string_view request) const
{
    // The first wait may last mTimeout, and once bytes have been accepted each wait may last
    // mStallTimeout. The limits apply to each pause, not to the whole transfer. A request of 10000
    // bytes is offered in blocks of at most 4096, and only the accepted part is removed.
    for (U32 patience = mTimeout; !request.empty();) {
        const auto* bytes = reinterpret_cast<const U8*>(request.data());
        const auto offered = static_cast<S32>(std::min(request.size(), BlockSize));
        S32 accepted = 0;

        const NetError result = socket.send(bytes, offered, &accepted);
        if (result == NetError::NoError) {
            request.remove_prefix(accepted);
            patience = mStallTimeout;
        } else if (result != NetError::WouldBlock || !socket.waitWritable(bounded(patience))) {
            return false;
        }
    }
    return true;
}

std::string HttpRequest::receiveResponse(Qor::Socket& socket) const
{
    std::string response;
    std::array<U8, BlockSize> block;
    while (response.size() <= MaxResponseSize) {
        S32 received = 0;
        const NetError result = socket.recv(block.data(), BlockSize, &received);
        if (result == NetError::NoError) {
            // Zero bytes without an error mean that the server has closed the connection, which is
            // the only way to a complete response. Errors, time-outs and excess size return an
            // empty string instead, so send() never sees a partial text from them.
            if (received == 0)
                return response;
            response.append(reinterpret_cast<const char*>(block.data()), received);
        } else if (result != NetError::WouldBlock ||
                   !socket.waitReadable(bounded(response.empty() ? mTimeout : mStallTimeout))) {
            break;
        }
    }
    return "";
}

void HttpRequest::parseResponse(std::string_view response)
{
    const std::size_t headSize = response.find(HeadEnd);
    if (headSize == response.npos)
        return;

    mResponseHead = response.substr(0, headSize);
    mResponseBody = response.substr(headSize + HeadEnd.size());
    mResponseCode = parseStatusCode(mResponseHead);
}

std::string HttpRequest::urlEncode(std::string_view text)
{
    constexpr std::string_view UnreservedMarks = "-._~";

    std::string encoded;
    for (char c : text) {
        // Letters, digits and the four marks stay as they are, and any other byte becomes a
        // percent sign and two hex digits: "a b/c" turns into "a%20b%2fc". The cast to U8 keeps a
        // negative char from being printed with more than two digits.
        if (Vorn::isAlphaNumeric(c) || UnreservedMarks.find(c) != UnreservedMarks.npos)
            encoded += c;
        else
            encoded += Vorn::formatString("%%%02x", static_cast<U8>(c));
    }
    return encoded;
}

}  // namespace Master

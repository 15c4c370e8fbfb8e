/*
 * Sends real HTTP requests over local sockets and checks both the bytes sent and the way that
 * failures are reported. Most tests script the server's side: an echoing script returns the
 * request as the response body, and others answer badly, stall or never stop. One test uploads to
 * and downloads from a Python web server instead, so that the format is also judged by an
 * independent implementation.
 */
#include "master/http_request.h"

#include "support/core/scratch_folder.h"
#include "support/master/scripted_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

namespace Master {
namespace {

using namespace std::string_literals;
using Vorn::Test::DeafPort;
using Vorn::Test::ScriptedServer;

// Used where a server stalls on purpose, so that the test waits briefly for the request to give
// up.
constexpr U32 ShortTimeoutMs = 100;

/// Answers with the request that it was sent.
auto echoUntil(std::string ending)
{
    // The ending is captured by value because the returned function runs after echoUntil has
    // returned.
    return [ending](ScriptedServer& server) { server.write("HTTP/1.0 200 OK\r\n\r\n" + server.readUntil(ending)); };
}

TEST(HttpRequest, AGetIsTheRequestLineAlone)
{
    // A URL without a path must still ask for "/", since a request line needs a target.
    for (const auto& [path, sentPath] : {std::pair{"/levels/raw/7", "/levels/raw/7"}, {"", "/"}}) {
        const ScriptedServer server(echoUntil("\r\n\r\n"));
        HttpRequest request(server.host() + path);

        ASSERT_TRUE(request.send()) << request.getError();
        EXPECT_EQ(request.getResponseBody(), "GET "s + sentPath + " HTTP/1.0\r\n\r\n");
    }
}

TEST(HttpRequest, APostCarriesItsFieldsByNameAndThenItsFiles)
{
    // The echo must read up to the closing delimiter; the blank line after the headers would end
    // it before the body.
    const ScriptedServer server(echoUntil("BOUNDARY-----\r\n"));
    HttpRequest request(server.host() + "/up");
    request.setMethod(HttpRequest::PostMethod);
    request.addFile("shot", "s.png", "x\0y"s);
    request.setData("b", "old");
    // Setting a name again replaces its value, so "old" must not appear in the body. The fields
    // are also expected as a and then b, although b was set first.
    request.setData("b", "50% & more");
    request.setData("a", "1");

    ASSERT_TRUE(request.send()) << request.getError();

    // A delimiter is two dashes and then the boundary that the header declares, hence five dashes
    // in front. The closing one has two more dashes at its end.
    const std::string part = "-----REQUEST---BOUNDARY---\r\nContent-Disposition: form-data; name=";
    // The s suffix applies to all the adjacent literals joined here. Without it the text would end
    // at the zero byte in the file's content, and the expected Content-Length would be too small.
    const std::string body = part + "\"a\"\r\n\r\n1\r\n" + part + "\"b\"\r\n\r\n50% & more\r\n" + part +
                             "\"shot\"; filename=\"s.png\"\r\nContent-Type: image/png\r\n"
                             "Content-Transfer-Encoding: binary\r\n\r\nx\0y\r\n-----REQUEST---BOUNDARY-----\r\n"s;
    EXPECT_EQ(request.getResponseBody(),
              "POST /up HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\nUser-Agent: Quarkblitz\r\n"
                  "Content-Type: multipart/form-data, boundary=---REQUEST---BOUNDARY---\r\n\r\n" +
                  body);
}

TEST(HttpRequest, OnlyAWholeResponseWithAStatusCodeIsASuccess)
{
    // An error status such as 404 still counts as a success of send, because a whole response
    // came. The third response promises 10 bytes and brings 4, and its oddly cased header name
    // must be recognised for that to be noticed. In each failed case the code stays 0 and the body
    // empty.
    const struct
    {
        std::string response;
        std::string error;
        S32 code;
        std::string body;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\n\r\n", "", 200, ""},
        {"HTTP/1.0 404 Not Found\r\nContent-Length: 7\r\n\r\nmissing", "", 404, "missing"},
        {"HTTP/1.0 200 OK\r\nCONTENT-length: 10\r\n\r\nhalf", "No response", 0, ""},
        {"", "No response", 0, ""},
        {"HTTP/1.0 200 OK\r\n", "Invalid response code", 0, ""},
        {"\xff\0 rubbish\r\n\r\n"s, "Invalid response code", 0, ""},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.response);
        const ScriptedServer server([&](ScriptedServer& self) {
            self.readUntil();
            self.write(expected.response);
        });
        HttpRequest request(server.host());

        EXPECT_EQ(request.send(), expected.error.empty());
        EXPECT_EQ(request.getError(), expected.error);
        EXPECT_EQ(request.getResponseCode(), expected.code);
        EXPECT_EQ(request.getResponseBody(), expected.body);
    }
}

TEST(HttpRequest, GivesUpOnAServerThatStalls)
{
    // The server stalls once before its first byte and once in the middle of a body whose length
    // it never declared.
    for (const char* beforeStalling : {"", "HTTP/1.0 200 OK\r\n\r\nthe first half"}) {
        const ScriptedServer server([&](ScriptedServer& self) {
            self.write(beforeStalling);
            self.stall();
        });
        HttpRequest request(server.host());
        request.setTimeout(ShortTimeoutMs);
        request.setStallTimeout(ShortTimeoutMs);

        EXPECT_FALSE(request.send());
        EXPECT_EQ(request.getError(), "No response");
    }
}

TEST(HttpRequest, GivesUpOnAServerThatStopsReading)
{
    const ScriptedServer server(&ScriptedServer::stall);
    HttpRequest request(server.host());
    request.setMethod(HttpRequest::PostMethod);
    // 32 MiB is meant to be far more than the socket buffers take in, so sending has to block
    // while the server reads nothing.
    request.addFile("shot", "s.png", std::string(32 << 20, 'x'));
    request.setStallTimeout(ShortTimeoutMs);

    EXPECT_FALSE(request.send());
    EXPECT_EQ(request.getError(), "Can't send request");
}

TEST(HttpRequest, GivesUpOnAnEndlessResponse)
{
    const ScriptedServer server([](ScriptedServer& self) {
        const std::string more(1 << 16, 'x');
        // The loop ends only when a write fails, so the request itself has to stop reading and
        // close the connection.
        for (bool open = self.write("HTTP/1.0 200 OK\r\n\r\n"); open;)
            open = self.write(more);
    });
    HttpRequest request(server.host());

    EXPECT_FALSE(request.send());
    EXPECT_EQ(request.getError(), "No response");
}

TEST(HttpRequest, ReportsAHostThatCannotBeReached)
{
    const DeafPort port;
    HttpRequest request(port.host());
    EXPECT_FALSE(request.send());
    EXPECT_EQ(request.getError(), "Socket not writable");

    // The same request is used again after its failure. A host name of 256 characters is longer
    // than DNS allows, so this fails at the address, before any connection.
    request.setUrl(std::string(256, 'x') + "/");
    EXPECT_FALSE(request.send());
    EXPECT_EQ(request.getError(), "Address invalid");
}

TEST(HttpRequest, UploadsAndFetchesMegabytesWithARealWebServer)
{
    const Vorn::Test::ScratchFolder folder;
    // Port 0 lets the system choose a free port, which the script prints and flushes at once
    // because the test waits to read it. The script serves one POST and one GET and then exits;
    // its timeout keeps it from waiting forever if a request never comes. It turns the comma
    // before the boundary into a semicolon, which Python's mail parser needs.
    const std::string script = folder.write("server.py", R"(
import email, http.server

class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *arguments):
        pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"]))
        head = "Content-Type: " + self.headers["Content-Type"].replace(",", ";") + "\r\n\r\n"
        Handler.stored = email.message_from_bytes(head.encode() + body).get_payload(0).get_payload(decode=True)
        self.send_response(302)
        self.end_headers()

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", len(Handler.stored))
        self.end_headers()
        self.wfile.write(Handler.stored)

server = http.server.socketserver.TCPServer(("127.0.0.1", 0), Handler)
server.timeout = 30
print(server.server_address[1], flush=True)
server.handle_request()
server.handle_request()
)");
    // pclose waits for the script to exit, so leaving the test early lasts until the script's
    // timeouts have run out.
    const auto closePipe = [](FILE* pipe) { pclose(pipe); };
    const std::unique_ptr<FILE, decltype(closePipe)> server(popen(("python3 " + script).c_str(), "r"));
    int port = 0;
    ASSERT_EQ(fscanf(server.get(), "%d", &port), 1);
    const std::string url = "localhost:" + std::to_string(port) + "/levels";

    std::string picture;
    // The pattern repeats every 251 bytes, which divides no power of two, so blocks of such a size
    // that are lost or swapped change the content. It also includes zero bytes.
    for (U32 i = 0; i < 5'000'000; i++)
        picture += static_cast<char>(i % 251);

    HttpRequest upload(url);
    upload.setMethod(HttpRequest::PostMethod);
    upload.setTimeout(30000);
    upload.addFile("shot", "s.png", picture);
    ASSERT_TRUE(upload.send()) << upload.getError();
    // The redirect is handed to the caller and not followed; following it would have given the 200
    // of the GET.
    EXPECT_EQ(upload.getResponseCode(), HttpRequest::Found);

    HttpRequest download(url);
    ASSERT_TRUE(download.send()) << download.getError();
    // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of binary data.
    EXPECT_TRUE(download.getResponseBody() == picture);
}

TEST(HttpRequest, PercentEncodingSparesOnlyUnreservedCharacters)
{
    EXPECT_EQ(HttpRequest::urlEncode("aZ9-._~ /\xE9\0"s), "aZ9-._~%20%2f%e9%00");
}

}  // namespace
}  // namespace Master

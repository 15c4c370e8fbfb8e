// The answer of the level database's web server, over a real socket.

#include "fuzzer.h"

#include "master/http_request.h"
#include "support/master/scripted_server.h"

namespace Vorn::Fuzz {

Vector<std::string> makeSeeds()
{
    return {
        "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello",
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\nGameType 10 8\n",
        "HTTP/1.1 302 Found\r\nLocation: /levels/12\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n12\r\n0\r\n\r\n",
    };
}

void run(std::string_view input)
{
    Test::ScriptedServer server([input](Test::ScriptedServer& self) {
        self.readUntil();
        self.write(input);
    });
    Master::HttpRequest(server.host() + "/levels").send();
}

}  // namespace Vorn::Fuzz

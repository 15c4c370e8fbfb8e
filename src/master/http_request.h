/// One blocking HTTP/1.0 exchange with the level database's web service: a GET, or a multipart POST.
/// Meant for a worker thread. Every wait is bounded, so a bad server costs seconds and never the thread.
#pragma once

#include "master/types.h"
#include "qor/net/address.h"

#include <map>
#include <string>
#include <string_view>

namespace Qor {
class Socket;
}

namespace Master {

struct HttpRequestFileInfo
{
    std::string fieldName;
    std::string fileName;
    std::string data;
};

class HttpRequest
{
public:
    static constexpr const char* GetMethod = "GET";
    static constexpr const char* PostMethod = "POST";

    static constexpr S32 Ok = 200;
    static constexpr S32 Found = 302;

    /// Takes "host/path" or "host:port/path", without a scheme. Resolves the host, which may block.
    explicit HttpRequest(const std::string& url);

    void setUrl(const std::string& url);
    void setMethod(std::string method) { mMethod = std::move(method); }

    /// Form fields and files are sent with a POST only, and exactly as given.
    void setData(const std::string& name, std::string value) { mData[name] = std::move(value); }
    void addFile(std::string fieldName, std::string fileName, std::string data);

    /// How long to wait for the first bytes to go out, and again for the first to come back.
    void setTimeout(U32 milliseconds) { mTimeout = milliseconds; }
    /// How long a transfer that has begun may stand still.
    void setStallTimeout(U32 milliseconds) { mStallTimeout = milliseconds; }

    /// True when a whole response arrived, whatever its status code; otherwise getError() tells why not.
    bool send();

    S32 getResponseCode() const { return mResponseCode; }
    const std::string& getResponseHead() const { return mResponseHead; }
    const std::string& getResponseBody() const { return mResponseBody; }
    const std::string& getError() const { return mError; }

    static std::string urlEncode(std::string_view text);

private:
    std::string buildRequest() const;
    std::string buildMultipartBody() const;
    bool sendRequest(Qor::Socket& socket, std::string_view request) const;
    /// Empty after a failure.
    std::string receiveResponse(Qor::Socket& socket) const;
    void parseResponse(std::string_view response);
    bool fail(const char* error);

    Qor::Address mRemoteAddress;
    std::string mPath;
    std::string mMethod = GetMethod;
    std::map<std::string, std::string> mData;
    Vector<HttpRequestFileInfo> mFiles;
    U32 mTimeout = 3000;
    U32 mStallTimeout = 10000;

    S32 mResponseCode = 0;
    std::string mResponseHead;
    std::string mResponseBody;
    std::string mError;
};

}  // namespace Master

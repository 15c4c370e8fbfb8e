#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vorn::Test {

/// A web server on loopback that stands in for the level database. It gives canned answers, and 404 to other requests.
class FakeLevelDatabase
{
public:
    struct Request
    {
        std::string line;                           ///< Such as "GET /starvault/levels/raw/42".
        std::map<std::string, std::string> fields;  ///< The parts of a posted form, files included.
    };

    FakeLevelDatabase();
    ~FakeLevelDatabase();

    const std::string& host() const { return mHost; }
    /// The path lies below "/starvault/levels/".
    void answer(const std::string& path, int code, const std::string& body);
    std::vector<Request> requests() const;

private:
    void serve(int client);

    int mListener;
    std::string mHost;
    mutable std::mutex mMutex;
    std::map<std::string, std::string> mAnswers;
    std::vector<Request> mRequests;
    std::thread mThread;
};

}  // namespace Vorn::Test

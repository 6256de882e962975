// What the 4399 anti-addiction service offers the game (its Android classes on the phone; the
// local stand-in on the desktop). Its listener is called on the main thread.
#pragma once

#include <functional>
#include <string>

namespace tovrel {

struct FcmParams {
    std::string gameId;
    std::string defaultPassword; // a secret: never logged
    std::string contact;
    int orientation = 1;
};

class FcmService {
public:
    static constexpr int kUserReady = 100;
    static constexpr int kMustStop = 2005;
    using Listener = std::function<void(int code, std::string msg)>;

    virtual ~FcmService() = default;
    virtual void initSDK(const FcmParams& params, Listener listener) = 0;
    virtual void setDebug(bool on) = 0;
    virtual void getUser() = 0;
    virtual void releaseSDK() = 0;
};

} // namespace tovrel

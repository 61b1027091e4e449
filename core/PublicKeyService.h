#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Clock.h"

namespace hv {
class ViewController;
}

// The server's public key for the account forms ("login/queryPk.action"): fetched in
// the background when a screen appears, or waited for (bounded) when a submit needs it
// at once. An empty key counts as none. Every fetch is a plain form post with an empty
// body and no headers beyond the body's own.
class PublicKeyService {
public:
    static constexpr const char* kPath = "login/queryPk.action";
    static constexpr hv::Seconds kWaitLimit{15.0};

    // Asks in the background; `received` runs with the key while `owner` lives. A
    // failure tells the user that no key could be had.
    static void fetch(hv::ViewController& owner, std::function<void(const std::string&)> received);
    // The same for a step that waits on the key: `failed` runs instead of the message
    // when no key (or an empty one) came.
    static void fetch(hv::ViewController& owner, std::function<void(const std::string&)> received,
                      std::function<void()> failed);
    // Waits for the key; nothing on failure or an empty key.
    static std::optional<std::string> fetchNow(hv::Seconds limit = kWaitLimit);
};

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace hv::test {

// The text messages the stand-in server sends while this lives (its notices, one a text),
// as the person reads them on her phone.
class TextMessages {
public:
    TextMessages() {
        Log::setNoticeSink([this](std::string_view text) { notices.emplace_back(text); });
    }
    ~TextMessages() { Log::setNoticeSink({}); }
    TextMessages(const TextMessages&) = delete;
    TextMessages& operator=(const TextMessages&) = delete;

    // The code the last text message to `number` carried; empty when none went there.
    std::string codeSentTo(const std::string& number) const {
        const std::string prefix = "text message to " + number + ": code ";
        for (auto it = notices.rbegin(); it != notices.rend(); ++it)
            if (it->starts_with(prefix)) return it->substr(prefix.size());
        return {};
    }

    std::vector<std::string> notices;
};

}  // namespace hv::test

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"

namespace hv {
class ViewController;
}
class BusyOverlay;
class ServerRequest;

// One look-up of the record screens: GET with its parameters in the query, under the
// screen's busy overlay, sent on the owner-aware road: the answer reaches `onAnswer`
// only while the screen lives (so it may use the screen freely); a failure goes to the
// one failure handler with the screen. The busy ticket ends either way, so an overlay
// shared by parallel look-ups hides with the last of them.
class RecordQuery {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    static void get(const std::string& path, const Params& params, hv::ViewController& owner,
                    const std::shared_ptr<BusyOverlay>& busy, std::function<void(const hv::Json&)> onAnswer,
                    bool isLogin = true);
    // The same for a request built by the screen (a POST with a body, other headers).
    static void send(const ServerRequest& request, hv::ViewController& owner, const std::shared_ptr<BusyOverlay>& busy,
                     std::function<void(const hv::Json&)> onAnswer, bool isLogin = true);

    // The records of a list key; empty when the key is missing or not a list.
    template <class T>
    static std::vector<T> listOf(const hv::Json& answer, const char* key);
};

#include "platform/foundation/Record.h"

template <class T>
std::vector<T> RecordQuery::listOf(const hv::Json& answer, const char* key) {
    const hv::Json* list = hv::jsonFind(answer, key);
    return list && list->is_array() ? hv::recordsFromJson<T>(*list) : std::vector<T>{};
}

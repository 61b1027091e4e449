#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// One kind of application: its seed list and the id its deletion names.
struct ApplicationKind {
    const char* seedKey;
    const char* idField;
};
inline const ApplicationKind kLeaves{"leaves", "leaveApplyHId"};
inline const ApplicationKind kCardExcepts{"cardExcepts", "cardExceptApplyBId"};
inline const ApplicationKind kCertificates{"certificates", "certificateApplyBId"};

// The employees' applications for one run: seeded per account, then changed by the
// routes (kept in memory, newest first). Safe from the server's threads.
class ApplicationBook {
public:
    explicit ApplicationBook(Json seed) : seed_(std::move(seed)) {}

    // One page (counted from 1) of the account's records, and the total.
    std::pair<Json, long long> page(const std::string& userNo, const ApplicationKind& kind, long long page,
                                    long long size);

    enum class Removal { Removed, NotOwn, Missing };
    Removal remove(const std::string& userNo, const ApplicationKind& kind, long long id);

    // The account's record whose `kind.idField` is `id`.
    std::optional<Json> find(const std::string& userNo, const ApplicationKind& kind, long long id);
    // Puts `record` first in the account's list.
    void add(const std::string& userNo, const ApplicationKind& kind, Json record);
    // Replaces the account's record with the same id; false when it has none.
    bool replace(const std::string& userNo, const ApplicationKind& kind, const Json& record);
    // The account whose application has this head id, by leave, card-exception or
    // certificate head; empty when nobody's.
    std::string ownerOfHead(long long headId);
    // A number not used yet for new ids.
    long long nextId();

private:
    Json& listOf(const std::string& userNo, const ApplicationKind& kind);

    Json seed_;
    std::mutex mutex_;
    std::map<std::string, Json> byUser_;
    long long nextId_ = 900000;
};

}  // namespace hv::sandbox

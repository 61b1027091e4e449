#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// One kind of application: its seed list, the id its deletion names, its head id (the
// sign-off order's), its state and the process its sign-off runs.
struct ApplicationKind {
    const char* seedKey;
    const char* idField;
    const char* headField;
    const char* stateField;
    const char* processCode;
};
inline const ApplicationKind kLeaves{"leaves", "leaveApplyHId", "leaveApplyHId", "leaveApplyStatus", "HRM003-VLHB"};
inline const ApplicationKind kCardExcepts{"cardExcepts", "cardExceptApplyBId", "cardExceptApplyHId",
                                          "cardExceptApplyStatus", "HRM002-VLHB"};
inline const ApplicationKind kCertificates{"certificates", "certificateApplyBId", "certificateApplyHId",
                                           "certificateApplyStatus", "PU008-VLHB"};
inline const ApplicationKind kCashGifts{"cashGifts", "cashgiftApplyBId", "cashgiftApplyHId", "status", "HRM038-VLHB"};
inline const ApplicationKind kWomenCareFilings{"womenCareFilings", "specialWomanApplyBId", "specialWomanApplyHId",
                                               "specialWomanApplyStatus", "HR005-VLHB"};
inline const ApplicationKind kLoungeApplications{"loungeApplications", "specialWroomApplyHId", "specialWroomApplyHId",
                                                 "state", "PU007"};

// An application found by its head id: whose it is, of which kind, and the record.
struct HeadRecord {
    std::string owner;
    const ApplicationKind* kind = nullptr;
    Json record;
    std::string state() const { return jsonText(record, kind->stateField); }
};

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

    // The account's record whose `key` (by default `kind.idField`) is `id`.
    std::optional<Json> find(const std::string& userNo, const ApplicationKind& kind, long long id,
                             const char* key = nullptr);
    // Every account's records of a kind (what one account's choice may clash with).
    std::vector<std::pair<std::string, Json>> everyone(const ApplicationKind& kind);
    // Puts `record` first in the account's list.
    void add(const std::string& userNo, const ApplicationKind& kind, Json record);
    // Replaces the account's record with the same `key` (by default `kind.idField`); false
    // when it has none.
    bool replace(const std::string& userNo, const ApplicationKind& kind, const Json& record,
                 const char* key = nullptr);
    // Sets the state of the account's application whose head id this is, of any kind;
    // false when the account has none.
    bool setStateOfHead(const std::string& userNo, long long headId, const std::string& state);
    // Sets the account's own application with this head id back to open ("0", the only
    // state asked for this way), from open or rejected only; the refusal's text, or empty.
    std::string reopen(const std::string& userNo, const ApplicationKind& kind, long long headId,
                       const std::string& state);
    // The account whose application has this head id, by leave, card-exception or
    // certificate head; empty when nobody's.
    std::string ownerOfHead(long long headId);
    // The application with this head id, of any employee and kind; nothing when none has it.
    std::optional<HeadRecord> headRecord(long long headId);
    // A number not used yet for new ids.
    long long nextId();

    // What a kind checks again before its application goes to sign-off: an error text, or
    // empty to let it start. The sign-off start asks every check.
    using StartCheck = std::function<std::string(const std::string& userNo, long long headId)>;
    void addStartCheck(StartCheck check);
    std::string startRefusal(const std::string& userNo, long long headId);

private:
    Json& listOf(const std::string& userNo, const ApplicationKind& kind);

    Json seed_;
    std::mutex mutex_;
    std::map<std::string, Json> byUser_;
    long long nextId_ = 900000;
    std::vector<StartCheck> startChecks_;
};

}  // namespace hv::sandbox

#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/BookMutex.h"
#include "sandbox/EmployeeLedger.h"

namespace hv::sandbox {

class CampusClock;
class PhotoGroupBackers;

// One kind of application: its seed list, the id its deletion names, its head id (the
// sign-off order's), its state and the process its sign-off runs. A new application's
// head id is its number plus `headBase`, so no two kinds ever share a head id. A kind
// whose records are looked up by a whole-number column (the bed an application names)
// names it `lookupField`.
struct ApplicationKind {
    const char* seedKey;
    const char* idField;
    const char* headField;
    const char* stateField;
    const char* processCode;
    long long headBase = 0;
    const char* lookupField = nullptr;
    // The column naming the record's photo group, when it keeps one.
    const char* groupField = nullptr;
    // The states in which a record holds what it asks for (a leave its days), when what it
    // held at a past instant must read the same later (one code a character).
    const char* liveStates = nullptr;
};
// A leave holds its days in sign-off, confirmed, approved or being processed, until HR
// closes it.
inline const ApplicationKind kLeaves{"leaves",      "leaveApplyHId", "leaveApplyHId", "leaveApplyStatus",
                                     "HRM003-VLHB", 0,               nullptr,         "affixGroupNo", "S123"};
inline const ApplicationKind kCardExcepts{"cardExcepts", "cardExceptApplyBId", "cardExceptApplyHId",
                                          "cardExceptApplyStatus", "HRM002-VLHB", 0, nullptr, "affixGroupNo"};
inline const ApplicationKind kCertificates{"certificates", "certificateApplyBId", "certificateApplyHId",
                                           "certificateApplyStatus", "PU008-VLHB", 0, nullptr, "affixNo"};
inline const ApplicationKind kCashGifts{"cashGifts", "cashgiftApplyBId", "cashgiftApplyHId", "status", "HRM038-VLHB",
                                        500000, nullptr, "appendix"};
inline const ApplicationKind kWomenCareFilings{"womenCareFilings", "specialWomanApplyBId", "specialWomanApplyHId",
                                               "specialWomanApplyStatus", "HR005-VLHB", 1500000, nullptr,
                                               "affixGroupNo"};
inline const ApplicationKind kLoungeApplications{"loungeApplications", "specialWroomApplyHId", "specialWroomApplyHId",
                                                 "state", "PU007", 2500000, "specialWomanBedId", "applyFile"};

// The states in which an application counts against its employee's bound: open, in
// sign-off, rejected (hers to mend and send again) and waiting to be verified. The others
// are reached only by those who take it up, and close it for her.
inline constexpr const char* kHeldApplicationStates = "0SXV";

// The states its form edits: open, and rejected (hers to mend and send again). In any
// other state an application's photo group is frozen with it.
inline constexpr const char* kEditableApplicationStates = "0X";

// How one process's applications go to sign-off, answered by the book that keeps them.
struct SignOffStart {
    // Whether the caller's application with this head id may go to sign-off along the
    // posted steps: the refusal's text, or empty.
    std::function<std::string(const std::string& userNo, long long headId, const Json& steps)> refusal;
    // Moves it into sign-off, checking every rule of the move again on the application as
    // stored, in the step that writes it (a save, a delete or a photo's delete may have
    // come between): the refusal's text, or empty when it went. Only then is its order kept.
    std::function<std::string(const std::string& userNo, long long headId)> start;
};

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
    // Newest first; a new record goes to the front without moving the others.
    using Records = std::deque<Json>;
    // A check run under the book's lock just before a write, on the stored record the write
    // changes (none for an add) and the account's list of the kind: the refusal's text, or
    // empty. It only reads what it is given and calls nothing of the book.
    using Guard = std::function<std::string(const Json* stored, const Records& list)>;

    // `clock` stamps when a record of a kind with live states enters and leaves them (a
    // clock of its own when none is given).
    explicit ApplicationBook(Json seed, std::shared_ptr<const CampusClock> clock = nullptr);
    // A guard that lets a write change a stored record only while its state is one of
    // `states` (one code a character), else refuses with `refusal`.
    static Guard onlyFrom(const ApplicationKind& kind, std::string states, std::string refusal);

    // One page (counted from 1) of the account's records, and the total.
    std::pair<Json, long long> page(const std::string& userNo, const ApplicationKind& kind, long long page,
                                    long long size) const;

    // Removes the account's record with this id in one step, when `guard` (if given) lets
    // it, and lets the photo group it names go in the same step: empty when done, else the
    // refusal (the guard's, someone else's record, or none). A record that outlives its
    // application (HR's exception row) is kept as `leaving` rewrites it instead.
    std::string remove(const std::string& userNo, const ApplicationKind& kind, long long id, const Guard& guard = {},
                       const std::function<void(Json& record)>& leaving = {});

    // The account's record whose `key` (by default `kind.idField`) is `id`.
    std::optional<Json> find(const std::string& userNo, const ApplicationKind& kind, long long id,
                             const char* key = nullptr) const;
    // How many of the account's records of a kind `matches`, and each of them visited in
    // turn: neither copies the account's records.
    std::size_t count(const std::string& userNo, const ApplicationKind& kind,
                      const std::function<bool(const Json& record)>& matches) const;
    void forEach(const std::string& userNo, const ApplicationKind& kind,
                 const std::function<void(const Json& record)>& visit) const;
    // Whether a record of the kind is in one of its live states.
    static bool isLive(const ApplicationKind& kind, const Json& record);
    // Each of the account's records of a kind with live states that was live at the instant
    // `at` (a server stamp), as it stood then: one sent to sign-off before `at` and not
    // taken out of its live states before it, whatever became of it since (rejected,
    // mended, deleted). Seeded records have been in their seeded states all along.
    void forEachLiveAt(const std::string& userNo, const ApplicationKind& kind, const std::string& at,
                       const std::function<void(const Json& record)>& visit) const;
    // Every account's records of a kind (what one account's choice may clash with).
    std::vector<std::pair<std::string, Json>> everyone(const ApplicationKind& kind);
    // The same, each visited in turn without a copy (under the book's lock: `visit` calls
    // nothing of the book).
    void forEachOfEveryone(const ApplicationKind& kind,
                           const std::function<void(const std::string& userNo, const Json& record)>& visit);
    // Every account's records of a kind whose `kind.lookupField` is `value`, each visited in
    // turn as above: only the lists of the accounts that have such records are read.
    void forEachWith(const ApplicationKind& kind, long long value,
                     const std::function<void(const std::string& userNo, const Json& record)>& visit);
    // How many records `count`, `forEach` and the visits of every account have read since
    // the book began: what a route's look-up costs, as the tests measure it.
    std::size_t recordsVisited();
    // Makes `kind` a kind of the ledger named `name`: an application counts while its
    // state is one of `heldStates` (one code a character), whatever route put it there,
    // until someone other than its employee closes it. Every add and change of this book
    // keeps that bound under the book's own lock, so no route can add or reopen past it.
    // A kind that keeps a photo group (`kind.groupField`) lists its applications as the
    // backers of their groups, once the book knows where (`backPhotoGroupsIn`).
    void declareLedgerKind(EmployeeLedger& ledger, const ApplicationKind& kind, const std::string& name,
                           std::size_t most, std::string refusal, std::string heldStates,
                           EmployeeLedger::Loop loop);
    // From then on every change of an application's state freezes or opens its photo
    // group in the same step (frozen outside kEditableApplicationStates); the seeded ones
    // are frozen at once.
    void backPhotoGroupsIn(PhotoGroupBackers& backers);
    // Lists the kind's applications that name a group, in any state, as the backers of
    // their photo groups, each by its `idField` (the id its edits name), under `name`.
    void declarePhotoGroups(const ApplicationKind& kind, const std::string& name, const char* idField);
    // Puts `record` first in the account's list; the kind's refusal when it would take
    // the account past its bound. `numbered`, when given, numbers the record once it fits
    // (with the kind's next number, as `nextNumber`), so that a refused one uses up none.
    using Numbering = std::function<void(Json& record, long long number)>;
    // `guard`, when given, checks the add against the account's list (a record it may not
    // repeat) in the same locked step.
    std::optional<std::string> add(const std::string& userNo, const ApplicationKind& kind, Json record,
                                   const Numbering& numbered = {}, const Guard& guard = {});
    // Replaces the account's record with the same `key` (by default `kind.idField`) in one
    // step, while the stored one's state is among `fromStates` (any, when null): empty when
    // done, else the refusal (none such, its state moved on, `guard`'s, or past the kind's
    // bound).
    std::string replace(const std::string& userNo, const ApplicationKind& kind, const Json& record,
                        const char* key = nullptr, const char* fromStates = nullptr, const Guard& guard = {});
    // Sets the state of the account's application of `kind` whose head id this is; false
    // when the account has none, or when the state would take her past the kind's bound.
    bool setStateOfHead(const std::string& userNo, const ApplicationKind& kind, long long headId,
                        const std::string& state);
    // The kind's own checks of a stored application before it goes to sign-off: a refusal's
    // text, or empty. Run under the book's lock on the record as stored; it may read the
    // book (its lock is the caller's own) and other books, and changes nothing.
    using StartRule = std::function<std::string(const std::string& userNo, const Json& record)>;
    // The words refusing a stored application that goes to sign-off only with photos in its
    // group (`kind.groupField`) when it holds none; empty when it needs none.
    using PhotosRule = std::function<std::string(const std::string& userNo, const Json& record)>;
    // Rewrites the account's record whose `key` (by default `kind.idField`) is `id` by
    // `edit`, from the record as stored, when `guard` lets it, in one step: empty when
    // done, else the refusal (none such: "申請記錄不存在或不是您的申請！", the guard's, or
    // past the kind's bound).
    std::string change(const std::string& userNo, const ApplicationKind& kind, long long id, const Guard& guard,
                       const std::function<void(Json& record)>& edit, const char* key = nullptr);
    // Sets the state of the account's own application with this head id to `state`, when
    // `guard` lets it on the record as stored, in the step that writes it: empty when done,
    // else the refusal (none such, the guard's, or past the kind's bound).
    std::string moveState(const std::string& userNo, const ApplicationKind& kind, long long headId,
                          const std::string& state, const Guard& guard);
    // Moves the account's own application with this head id into sign-off ("S") from one of
    // `states`, in one step under the book's lock: its state, the kind's bound, `rule` and
    // the photos `photos` asks for are checked on the record as stored, the photos checked
    // and frozen at once, last, and the record written. The refusal's text (as
    // `startable`'s, the rule's or the photos'), or empty when it went; a refused start
    // leaves the record and its group as they were.
    std::string startSignOff(const std::string& userNo, const ApplicationKind& kind, long long headId,
                             const std::string& states, const StartRule& rule = {}, const PhotosRule& photos = {});
    // Sets the account's own application with this head id back to open ("0", the only
    // state asked for this way), from open or rejected only; the refusal's text, or empty.
    std::string reopen(const std::string& userNo, const ApplicationKind& kind, long long headId,
                       const std::string& state);
    // The application with this head id, of any employee and kind; nothing when none has it.
    std::optional<HeadRecord> headRecord(long long headId) const;
    // The next number of a kind's new applications (each kind counts on its own); its head
    // id is the number plus the kind's `headBase`.
    long long nextNumber(const ApplicationKind& kind);

    // The caller's application of `kind` with this head id, when its state is one of
    // `states` (one code a character, e.g. "0X"); else the refusal: no such application,
    // another employee's, or one whose state does not go to sign-off.
    std::variant<Json, std::string> startable(const std::string& userNo, const ApplicationKind& kind, long long headId,
                                              const std::string& states);

    // The sign-off of each process, by its code: the books register theirs, the sign-off
    // service asks. A code no book registered has nothing.
    void addSignOffStart(const std::string& processCode, SignOffStart start);
    std::optional<SignOffStart> signOffStart(const std::string& processCode) const;
    // Registers a kind of this book: the caller's own application in one of `states`,
    // passing `rule` and holding the photos `photos` asks for, goes to sign-off ("S"), all
    // of it checked as `startSignOff` writes. The kinds registered so, in order.
    void addSignOffKind(const ApplicationKind& kind, const std::string& states, StartRule rule = {},
                        PhotosRule photos = {});
    std::vector<const ApplicationKind*> signOffKinds() const;
    // The code of every process a book registered a start for (its kinds' and its own).
    std::vector<std::string> signOffProcesses() const;

private:
    Records& listOf(const std::string& userNo, const ApplicationKind& kind);
    // The same as read: none for an account the book holds nothing of, keeping no list for it.
    const Records& readListOf(const std::string& userNo, const ApplicationKind& kind) const;
    long long nextNumberLocked(const ApplicationKind& kind);
    // Why the caller may not start the sign-off of the application with this head id, or
    // null with it found: `startable`'s checks, under the lock its caller holds.
    std::variant<Json*, std::string> startableLocked(const std::string& userNo, const ApplicationKind& kind,
                                                     long long headId, const std::string& states);
    // Whether some account other than `userNo` holds a record of `kind` that `matches`.
    bool someoneElseHas(const std::string& userNo, const ApplicationKind& kind,
                        const std::function<bool(const Json& record)>& matches);
    // The refusal of `record` taking the place of `before` (nothing: a new one) in the
    // account's list, when the kind is bounded and the account would pass its bound.
    std::optional<std::string> pastBound(const Records& list, const ApplicationKind& kind, const Json* before,
                                         const Json& record) const;
    // Freezes or opens the photo group of `after`, the record that took the place of
    // `before` (nothing: a new one), when its state or group changed (under `mutex_`).
    void followStateLocked(const std::string& userNo, const ApplicationKind& kind, const Json* before,
                           const Json& after) const;
    // The words of `photos` when the record needs photos its group does not hold now;
    // empty when it needs none or holds them (a look, freezing nothing).
    std::string photosMissing(const std::string& userNo, const ApplicationKind& kind, const Json& record,
                              const PhotosRule& photos) const;
    // Keeps the stretches of the kind's live states as `after` takes the place of `before`
    // (nothing: added, or removed) in the account's list, stamped now (under `mutex_`).
    void followLiveLocked(const std::string& userNo, const ApplicationKind& kind, const Json* before,
                          const Json* after);
    // Counts `record` in (`step` 1) or out (-1) of the accounts its lookup value names.
    void noteLookup(const std::string& userNo, const ApplicationKind& kind, const Json& record, int step);

    Json seed_;
    std::shared_ptr<const CampusClock> clock_;
    // A record's stretch in its kind's live states: the record as it stood, from and until
    // when (server stamps; empty `from`: since it was seeded, empty `until`: still). Each
    // change of a live record ends its stretch (and opens another while it stays live), so
    // they tell what it held at every instant; they outlive the record. Only a signer's act
    // takes a record out of its live states, which bounds them.
    struct LiveStretch {
        std::string from, until;
        Json record;
    };
    std::map<std::pair<std::string, std::string>, std::vector<LiveStretch>> live_;  // by account and kind's seed key
    // Recursive: a start's rule reads the book (and books that read it) under the lock
    // its write holds.
    mutable RecursiveBookMutex mutex_;
    std::map<std::string, std::map<std::string, Records>> byUser_;  // by account, then the kind's seed key
    // By the kind's seed key and a lookup value: the accounts with records of that value,
    // and how many each has. Whose, never a copy: a record's state is read from its list.
    std::map<std::pair<std::string, long long>, std::map<std::string, std::size_t>> withValue_;
    mutable std::size_t visited_ = 0;  // a measure of the reads, not a record
    std::map<std::string, long long> nextNumbers_;  // by the kind's seed key
    std::map<std::string, SignOffStart> signOffStarts_;
    std::vector<const ApplicationKind*> signOffKinds_;
    struct Bound {
        const EmployeeLedger* ledger = nullptr;
        std::string name;
        std::string heldStates;
    };
    std::map<std::string, Bound> bounds_;  // by the kind's seed key
    PhotoGroupBackers* backers_ = nullptr;
};

}  // namespace hv::sandbox

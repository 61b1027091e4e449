/*
 * Keeps employees' applications in memory by account and kind, and changes them under one
 * recursive lock. An account's lists are built from the seed the first time listOf meets it, and
 * the constructor does that for the seeded accounts. A write finds the stored record, runs its
 * checks, then brings the derived state up to date (the lookup index, the live stretches and the
 * photo group's freeze) before it stores the new record, since those steps compare it with the old
 * one. Sign-off runs in two passes: a first answer on a copy, then a start that checks again and
 * writes in one locked step. backPhotoGroupsIn has to come before declareLedgerKind, or the kind's
 * photo groups are not declared.
 */
#include "sandbox/forms/ApplicationBook.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "sandbox/CampusClock.h"
#include "sandbox/EmployeeLedger.h"
#include "sandbox/PhotoGroupBackers.h"
#include "sandbox/Request.h"

namespace hv::sandbox {

namespace {

// A record's value of its kind's lookup column; LLONG_MIN when the kind has none or the
// record names none.
long long lookupValueOf(const ApplicationKind& kind, const Json& record) {
    // LLONG_MIN stands for no value, and noteLookup skips it, so such records never enter the
    // index.
    return kind.lookupField ? jsonInt(record, kind.lookupField, LLONG_MIN) : LLONG_MIN;
}

}  // namespace

// Every seeded account is read in at once, so that a look-up by value finds the seeded
// records of accounts no route has asked about yet.
ApplicationBook::ApplicationBook(Json seed, std::shared_ptr<const CampusClock> clock)
    : seed_(std::move(seed)), clock_(clock ? std::move(clock) : std::make_shared<const CampusClock>()) {
    // The kind passed here does not matter, because listOf fills the lists of the six kinds
    // together when it first meets an account.
    for (auto who = seed_.begin(); who != seed_.end(); ++who) listOf(who.key(), kLeaves);
}

// The returned guard keeps its own copies of the state codes and the refusal, so it can be kept
// after this call. An add has no stored record, so its state reads as empty and this guard refuses
// it.
ApplicationBook::Guard ApplicationBook::onlyFrom(const ApplicationKind& kind, std::string states, std::string refusal) {
    const char* field = kind.stateField;
    return [field, states = std::move(states), refusal = std::move(refusal)](const Json* stored, const Records&) {
        const std::string state = stored ? jsonText(*stored, field) : std::string();
        // The length is tested first because find on an empty string succeeds at position 0, and a
        // longer text could match as a substring. With "0X", the states "0" and "X" pass, while ""
        // and "0X" are refused.
        return state.size() == 1 && states.find(state) != std::string::npos ? std::string() : refusal;
    };
}

// Gives the account's list for writing, creating it when needed; the caller holds mutex_. The
// reference stays good while other accounts are added, because a std::map does not move its
// elements.
ApplicationBook::Records& ApplicationBook::listOf(const std::string& userNo, const ApplicationKind& kind) {
    auto it = byUser_.find(userNo);
    if (it == byUser_.end()) {
        std::map<std::string, Records> start;
        const Json* mine = jsonFind(seed_, userNo);
        // The kinds are loaded together because the account's presence in byUser_ is what marks it
        // as loaded. A kind left out of this list would never get its seeded records.
        for (const ApplicationKind* k : {&kLeaves, &kCardExcepts, &kCertificates, &kCashGifts, &kWomenCareFilings, &kLoungeApplications}) {
            const Json* list = mine ? jsonFind(*mine, k->seedKey) : nullptr;
            Records& records = start[k->seedKey];
            // The seed's order is kept as it stands, so its first record counts as the newest. A
            // missing or non-array entry leaves the list empty.
            if (list && list->is_array()) records.assign(list->begin(), list->end());
            for (const Json& record : records) {
                noteLookup(userNo, *k, record, 1);
                // The empty start sorts before any stamp, so a seeded live record counts as live
                // at every past instant until something closes its stretch.
                if (isLive(*k, record)) live_[{userNo, k->seedKey}].push_back({"", "", record});
            }
        }
        it = byUser_.emplace(userNo, std::move(start)).first;
    }
    // A kind outside the six above gets a new empty list here instead of failing.
    return it->second[kind.seedKey];
}

const ApplicationBook::Records& ApplicationBook::readListOf(const std::string& userNo, const ApplicationKind& kind) const {
    // One shared empty list lets this return a reference without adding an entry to byUser_, which
    // a const method could not do.
    static const Records none;
    const auto who = byUser_.find(userNo);
    if (who == byUser_.end()) return none;
    const auto list = who->second.find(kind.seedKey);
    return list == who->second.end() ? none : list->second;
}

// Keeps a count per account rather than a flag, since one account may have several records with
// the same value. Two records naming 7 give a count of 2; taking one out leaves 1, and taking out
// the second drops the account and, if it was the last, the value's group.
void ApplicationBook::noteLookup(const std::string& userNo, const ApplicationKind& kind, const Json& record, int step) {
    const long long value = lookupValueOf(kind, record);
    if (value == LLONG_MIN) return;
    auto group = withValue_.find({kind.seedKey, value});
    if (step > 0) {
        if (group == withValue_.end()) group = withValue_.try_emplace({kind.seedKey, value}).first;
        ++group->second[userNo];
        return;
    }
    if (group == withValue_.end()) return;
    auto account = group->second.find(userNo);
    if (account == group->second.end()) return;
    // Entries go when they reach zero, so forEachWith reads no list of an account that has stopped
    // using the value.
    if (--account->second == 0) group->second.erase(account);
    if (group->second.empty()) withValue_.erase(group);
}

// The predicate runs with the lock held. The whole list is added to visited_ however few records
// match, because the measure is of records read.
std::size_t ApplicationBook::count(const std::string& userNo, const ApplicationKind& kind,
                                   const std::function<bool(const Json& record)>& matches) const {
    std::lock_guard lock(mutex_);
    const Records& list = readListOf(userNo, kind);
    visited_ += list.size();
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), matches));
}

void ApplicationBook::forEach(const std::string& userNo, const ApplicationKind& kind,
                              const std::function<void(const Json& record)>& visit) const {
    std::lock_guard lock(mutex_);
    const Records& list = readListOf(userNo, kind);
    visited_ += list.size();
    for (const Json& record : list) visit(record);
}

// A kind without live states answers false for any record. For leaves, with "S123", state "2" is
// live, while "0", "X" and an empty state are not.
bool ApplicationBook::isLive(const ApplicationKind& kind, const Json& record) {
    const std::string state = jsonText(record, kind.stateField);
    return kind.liveStates && state.size() == 1 && std::string(kind.liveStates).find(state) != std::string::npos;
}

// A stamp orders as its instant: the campus clock writes them all with one fixed pattern.
void ApplicationBook::forEachLiveAt(const std::string& userNo, const ApplicationKind& kind, const std::string& at,
                                    const std::function<void(const Json& record)>& visit) const {
    std::lock_guard lock(mutex_);
    // Looks the key up with find, so that asking about an account with no stretches adds no empty
    // entry.
    const auto stretches = live_.find({userNo, kind.seedKey});
    if (stretches == live_.end()) return;
    visited_ += stretches->second.size();
    // The start is exclusive and the end inclusive. A record live from 10:00 and edited at 12:00
    // has one stretch ending at 12:00 and another starting there: 10:00 matches neither, 12:00
    // only the first, and 12:01 only the second. An edit therefore never makes one record appear
    // twice for the same instant.
    for (const LiveStretch& s : stretches->second)
        if (s.from < at && (s.until.empty() || at <= s.until)) visit(s.record);
}

// Runs before the stored record is overwritten or erased, because `before` usually points into the
// list. A null `before` means an add and a null `after` a removal.
void ApplicationBook::followLiveLocked(const std::string& userNo, const ApplicationKind& kind, const Json* before,
                                       const Json* after) {
    const bool wasLive = before && isLive(kind, *before), isLiveNow = after && isLive(kind, *after);
    if (!wasLive && !isLiveNow) return;
    // An unchanged live record keeps its open stretch; splitting it would add an entry that says
    // nothing new.
    if (wasLive && isLiveNow && *before == *after) return;
    auto& stretches = live_[{userNo, kind.seedKey}];
    const std::string now = clock_->text();
    // Only the record's open stretch is closed, and closed ones keep their end. The differing
    // defaults, -1 and -2, stop two records without an id from being taken for the same one.
    if (wasLive)
        for (LiveStretch& s : stretches)
            if (s.until.empty() && jsonInt(s.record, kind.idField, -1) == jsonInt(*before, kind.idField, -2)) s.until = now;
    // The stretch holds a copy, so later edits or the record's deletion do not alter what it held
    // at this time.
    if (isLiveNow) stretches.push_back({now, "", *after});
}

std::pair<Json, long long> ApplicationBook::page(const std::string& userNo, const ApplicationKind& kind,
                                                 long long page, long long size) const {
    std::lock_guard lock(mutex_);
    const Records& list = readListOf(userNo, kind);
    Json rows = Json::array();
    // The total is that of the whole list, not of the page, so a caller can work out how many
    // pages there are.
    long long total = static_cast<long long>(list.size());
    // Out-of-range input is replaced rather than refused: page 0 becomes 1, and size 0 or below
    // becomes 10.
    if (page < 1) page = 1;
    if (size < 1) size = 10;
    auto [first, end] = Request::slice(list.size(), page, size);
    for (std::size_t i = first; i < end; ++i) rows.push_back(list[i]);
    return {rows, total};
}

// Without `leaving` the record is erased; with it, the rewritten record stays in its place. In
// both cases the photo group is released only after the change has been accepted.
std::string ApplicationBook::remove(const std::string& userNo, const ApplicationKind& kind, long long id,
                                    const Guard& guard, const std::function<void(Json& record)>& leaving) {
    // The pointer is read under a short lock of its own, because the deletion must be taken while
    // the book's lock is free.
    PhotoGroupBackers* backers = nullptr;
    {
        std::lock_guard lock(mutex_);
        backers = backers_;
    }
    // The claims before the book's lock, as a save takes them.
    std::optional<PhotoGroupBackers::Deletion> deletion;
    // A kind without a group column, or a book with no backers, leaves this empty, and the release
    // steps below are then skipped. It is declared before the lock, so it is destroyed only after
    // the lock is let go.
    if (backers && kind.groupField) deletion.emplace(backers->deletion());
    std::lock_guard lock(mutex_);
    // The record is looked for only now, under the second lock, since the list may have changed
    // while the lock was free.
    Records& list = listOf(userNo, kind);
    auto matches = [&](const Json& r) { return jsonInt(r, kind.idField, -1) == id; };
    auto it = std::find_if(list.begin(), list.end(), matches);
    if (it != list.end()) {
        if (guard)
            if (std::string refusal = guard(&*it, list); !refusal.empty()) return refusal;
        // The group's name is taken now, because the record that holds it is about to be rewritten
        // or erased.
        const std::string group = kind.groupField ? jsonText(*it, kind.groupField) : std::string();
        if (leaving) {
            // The rewrite works on a copy, so a refusal by the bound leaves the stored record
            // untouched.
            Json changed = *it;
            leaving(changed);
            if (auto full = pastBound(list, kind, &*it, changed)) return *full;
            // The old value is counted out and the new one in while both versions still exist;
            // after the move below the old record is gone.
            noteLookup(userNo, kind, *it, -1);
            noteLookup(userNo, kind, changed, 1);
            followStateLocked(userNo, kind, &*it, changed);
            followLiveLocked(userNo, kind, &*it, &changed);
            *it = std::move(changed);
            // A rewritten record that still names the same group goes on backing it, so the group
            // is released only when the name changed.
            if (deletion && jsonText(*it, kind.groupField) != group) deletion->release(userNo, group);
        } else {
            // The index and the live stretch are settled first, as both read the record that erase
            // destroys.
            noteLookup(userNo, kind, *it, -1);
            followLiveLocked(userNo, kind, &*it, nullptr);
            list.erase(it);
            if (deletion) deletion->release(userNo, group);
        }
        return {};
    }
    // Someone else's record (as seeded or as kept in this run) is not this employee's to delete.
    return someoneElseHas(userNo, kind, matches) ? "不能刪除他人的申請！" : "申請記錄不存在！";
}

// Tells a record that belongs to another employee from one that does not exist, so that the caller
// can word its refusal. The caller holds mutex_.
bool ApplicationBook::someoneElseHas(const std::string& userNo, const ApplicationKind& kind,
                                     const std::function<bool(const Json& record)>& matches) {
    // The names are gathered first because listOf may add to byUser_, the map being walked. An
    // account found in both sources is looked at twice, which does not change the answer.
    std::vector<std::string> accounts;
    for (auto who = seed_.begin(); who != seed_.end(); ++who) accounts.push_back(who.key());
    for (const auto& [who, lists] : byUser_) accounts.push_back(who);
    for (const auto& who : accounts) {
        if (who == userNo) continue;
        const Records& theirs = listOf(who, kind);
        if (std::any_of(theirs.begin(), theirs.end(), matches)) return true;
    }
    return false;
}

std::optional<Json> ApplicationBook::find(const std::string& userNo, const ApplicationKind& kind, long long id,
                                          const char* key) const {
    std::lock_guard lock(mutex_);
    // Goes through the read-only list, so looking up an unknown account stores nothing, and gives
    // back a copy that can be used after the lock is released.
    for (const auto& record : readListOf(userNo, kind))
        if (jsonInt(record, key ? key : kind.idField, -1) == id) return record;
    return std::nullopt;
}

std::vector<std::pair<std::string, Json>> ApplicationBook::everyone(const ApplicationKind& kind) {
    std::vector<std::pair<std::string, Json>> all;
    // The copies are made during the visit, under the lock, so the result is one consistent
    // picture of the accounts.
    forEachOfEveryone(kind, [&all](const std::string& who, const Json& record) { all.emplace_back(who, record); });
    return all;
}

void ApplicationBook::forEachOfEveryone(const ApplicationKind& kind,
                                        const std::function<void(const std::string& userNo, const Json& record)>& visit) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> accounts;
    for (auto who = seed_.begin(); who != seed_.end(); ++who) accounts.push_back(who.key());
    // Accounts known only from this run follow the seeded ones. Duplicates are left out here
    // because a repeated account would have its records visited twice.
    for (const auto& [who, lists] : byUser_)
        if (std::find(accounts.begin(), accounts.end(), who) == accounts.end()) accounts.push_back(who);
    for (const auto& who : accounts) {
        const Records& list = listOf(who, kind);
        visited_ += list.size();
        for (const auto& record : list) visit(who, record);
    }
}

// Uses the index to pick the accounts, then their lists for the records. `visit` must not change
// the book, since that could alter the index group or the list being walked.
void ApplicationBook::forEachWith(const ApplicationKind& kind, long long value,
                                  const std::function<void(const std::string& userNo, const Json& record)>& visit) {
    std::lock_guard lock(mutex_);
    auto group = withValue_.find({kind.seedKey, value});
    if (group == withValue_.end()) return;
    for (const auto& [who, count] : group->second) {
        const Records& list = listOf(who, kind);
        visited_ += list.size();
        // The index names accounts, not records, so each list is filtered again: an account with
        // beds 12 and 15 on record is found for 12, but only the first is visited.
        for (const auto& record : list)
            if (lookupValueOf(kind, record) == value) visit(who, record);
    }
}

std::size_t ApplicationBook::recordsVisited() {
    // The counter is a plain number that readers raise under the lock, so reading it takes the
    // lock too.
    std::lock_guard lock(mutex_);
    return visited_;
}

// Records the bound for this book's own writes and gives the ledger a callback that counts the
// same states. `kind` is kept by address, so it has to live as long as the callbacks; the
// constants in the header do.
void ApplicationBook::declareLedgerKind(EmployeeLedger& ledger, const ApplicationKind& kind, const std::string& name,
                                        std::size_t most, std::string refusal, std::string heldStates,
                                        EmployeeLedger::Loop loop) {
    {
        // The lock covers only the bound's entry and is free again when the ledger is called.
        std::lock_guard lock(mutex_);
        bounds_[kind.seedKey] = Bound{&ledger, name, heldStates};
    }
    // The book outlives the ledger's use of it: the server holds both for its whole run.
    const ApplicationKind* k = &kind;
    // Nothing is counted now: the callback reads the lists whenever the ledger asks, and count
    // takes the book's lock for itself.
    ledger.declare(name, most, std::move(refusal), [this, k, heldStates](const std::string& userNo) {
        return count(userNo, *k, [k, &heldStates](const Json& record) {
            const std::string state = jsonText(record, k->stateField);
            return state.size() == 1 && heldStates.find(state) != std::string::npos;
        });
    }, std::move(loop));
    if (k->groupField) declarePhotoGroups(kind, name, k->idField);
}

void ApplicationBook::declarePhotoGroups(const ApplicationKind& kind, const std::string& name, const char* idField) {
    PhotoGroupBackers* backers = nullptr;
    {
        std::lock_guard lock(mutex_);
        backers = backers_;
    }
    // Without backers nothing is declared and nothing is remembered for later, so a kind declared
    // too early has to be declared again.
    if (!backers || !kind.groupField) return;
    const ApplicationKind* k = &kind;
    // Closed ones too: what a record filed stays its own.
    backers->declare(name, [this, k, idField](const std::string& userNo, const PhotoGroupBackers::Visit& visit) {
        forEach(userNo, *k, [&](const Json& record) {
            const std::string group = jsonText(record, k->groupField);
            // A record that names no group backs none, so it is left out.
            if (!group.empty()) visit(jsonText(record, idField), group);
        });
    });
}

void ApplicationBook::backPhotoGroupsIn(PhotoGroupBackers& backers) {
    std::lock_guard lock(mutex_);
    // Set before the loop, because followStateLocked does nothing while the pointer is null.
    backers_ = &backers;
    // The constructor has already loaded the seeded accounts, so walking byUser_ reaches their
    // records. The null `before` makes each record that names a group set its freeze, though no
    // state has changed.
    for (const auto& [who, lists] : byUser_)
        for (const ApplicationKind* k : {&kLeaves, &kCardExcepts, &kCertificates, &kCashGifts, &kWomenCareFilings, &kLoungeApplications})
            if (auto list = lists.find(k->seedKey); list != lists.end())
                for (const Json& record : list->second) followStateLocked(who, *k, nullptr, record);
}

void ApplicationBook::followStateLocked(const std::string& userNo, const ApplicationKind& kind, const Json* before,
                                        const Json& after) const {
    if (!backers_ || !kind.groupField) return;
    const std::string group = jsonText(after, kind.groupField), state = jsonText(after, kind.stateField);
    if (group.empty()) return;
    // Nothing is sent when neither the group nor the state moved, so an edit to other columns
    // leaves the freeze alone.
    if (before && jsonText(*before, kind.groupField) == group && jsonText(*before, kind.stateField) == state) return;
    // A record with no state yet (HR's exception row) is not filed.
    const bool editable = state.empty() || (state.size() == 1 && std::string(kEditableApplicationStates).find(state) != std::string::npos);
    // Going from "0" to "S" freezes the group, and going from "S" to "X" opens it again for
    // mending.
    backers_->freeze(userNo, group, !editable);
}

// A result without a value means the write may go ahead, which is also the answer for a kind with
// no bound. It only judges and changes nothing, so callers run it before their first write.
std::optional<std::string> ApplicationBook::pastBound(const Records& list, const ApplicationKind& kind,
                                                      const Json* before, const Json& record) const {
    auto bound = bounds_.find(kind.seedKey);
    if (bound == bounds_.end()) return std::nullopt;
    const auto held = [&](const Json& r) {
        const std::string state = jsonText(r, kind.stateField);
        return state.size() == 1 && bound->second.heldStates.find(state) != std::string::npos;
    };
    // Only a record that comes to count where it did not can pass the bound.
    if (!held(record) || (before && held(*before))) return std::nullopt;
    // The record in question is not in this number: a new one is not listed yet, and a changed one
    // did not count before. With held states "0SXV", a move from "0" to "S" never gets here, while
    // one from "3" to "0" does.
    const auto kept = static_cast<std::size_t>(std::count_if(list.begin(), list.end(), held));
    return bound->second.ledger->refusalPast(bound->second.name, kept);
}

// The guard and the bound come first, so a refused add leaves the list, the index and the
// numbering as they were.
std::optional<std::string> ApplicationBook::add(const std::string& userNo, const ApplicationKind& kind, Json record,
                                                const Numbering& numbered, const Guard& guard) {
    std::lock_guard lock(mutex_);
    Records& list = listOf(userNo, kind);
    if (guard)
        if (std::string refusal = guard(nullptr, list); !refusal.empty()) return refusal;
    if (auto full = pastBound(list, kind, nullptr, record)) return full;
    // Numbered before the index and live steps, so that the copy kept in a live stretch carries
    // the id by which followLiveLocked later finds and closes it.
    if (numbered) numbered(record, nextNumberLocked(kind));
    noteLookup(userNo, kind, record, 1);
    followStateLocked(userNo, kind, nullptr, record);
    followLiveLocked(userNo, kind, nullptr, &record);
    // The record is moved away last, since the steps above still read it.
    list.push_front(std::move(record));
    return std::nullopt;
}

std::string ApplicationBook::replace(const std::string& userNo, const ApplicationKind& kind, const Json& record,
                                     const char* key, const char* fromStates, const Guard& guard) {
    std::lock_guard lock(mutex_);
    // The same column picks the stored record and is read from the new one. Their defaults differ,
    // so a posted record without an id matches nothing.
    const char* field = key ? key : kind.idField;
    long long id = jsonInt(record, field, -1);
    Records& list = listOf(userNo, kind);
    for (auto& stored : list)
        if (jsonInt(stored, field, -2) == id) {
            const std::string state = jsonText(stored, kind.stateField);
            // The state tested is the stored one, not the posted one, so a caller cannot get past
            // the check by sending a different state. With fromStates null, any state passes.
            if (fromStates && (state.size() != 1 || std::string(fromStates).find(state) == std::string::npos))
                return "表單已提交簽核，不能修改！";
            if (guard)
                if (std::string refusal = guard(&stored, list); !refusal.empty()) return refusal;
            // The posted record may carry another state, so the bound is checked here even though
            // an application is only being replaced.
            if (auto full = pastBound(list, kind, &stored, record)) return *full;
            noteLookup(userNo, kind, stored, -1);
            noteLookup(userNo, kind, record, 1);
            followStateLocked(userNo, kind, &stored, record);
            followLiveLocked(userNo, kind, &stored, &record);
            stored = record;
            return {};
        }
    return "申請記錄不存在或不是您的申請！";
}

// Writes only the state column, so the lookup index needs no update. False covers both an unknown
// head id and a full bound; the caller cannot tell them apart.
bool ApplicationBook::setStateOfHead(const std::string& userNo, const ApplicationKind& kind, long long headId,
                                    const std::string& state) {
    std::lock_guard lock(mutex_);
    Records& list = listOf(userNo, kind);
    for (auto& record : list)
        if (jsonInt(record, kind.headField, -1) == headId) {
            Json changed = record;
            changed[kind.stateField] = state;
            if (pastBound(list, kind, &record, changed)) return false;
            followStateLocked(userNo, kind, &record, changed);
            followLiveLocked(userNo, kind, &record, &changed);
            record = std::move(changed);
            return true;
        }
    return false;
}

std::string ApplicationBook::change(const std::string& userNo, const ApplicationKind& kind, long long id,
                                    const Guard& guard, const std::function<void(Json& record)>& edit, const char* key) {
    std::lock_guard lock(mutex_);
    Records& list = listOf(userNo, kind);
    for (auto& record : list) {
        if (jsonInt(record, key ? key : kind.idField, -1) != id) continue;
        if (std::string refusal = guard ? guard(&record, list) : std::string(); !refusal.empty()) return refusal;
        // The edit works on a copy because the bound depends on its result, and a refusal must
        // leave the stored record as it was.
        Json changed = record;
        edit(changed);
        if (auto full = pastBound(list, kind, &record, changed)) return *full;
        // The edit may touch any column, the lookup value included, so the old record is counted
        // out and the new one in.
        noteLookup(userNo, kind, record, -1);
        noteLookup(userNo, kind, changed, 1);
        followStateLocked(userNo, kind, &record, changed);
        followLiveLocked(userNo, kind, &record, &changed);
        record = std::move(changed);
        return {};
    }
    return "申請記錄不存在或不是您的申請！";
}

std::string ApplicationBook::moveState(const std::string& userNo, const ApplicationKind& kind, long long headId,
                                       const std::string& state, const Guard& guard) {
    // Passing the head column as the key makes change search by head id instead of the kind's
    // usual id.
    return change(userNo, kind, headId, guard, [&](Json& record) { record[kind.stateField] = state; }, kind.headField);
}

std::string ApplicationBook::reopen(const std::string& userNo, const ApplicationKind& kind, long long headId,
                                    const std::string& state) {
    if (state != "0") return "狀態不正確！";
    std::lock_guard lock(mutex_);
    for (auto& record : listOf(userNo, kind)) {
        if (jsonInt(record, kind.headField, -1) != headId) continue;
        // A record listed under this account but applied for by someone else is answered like a
        // missing one, so the loop stops and falls to the last refusal.
        if (jsonText(record, "applyEmpNo") != userNo) break;
        const std::string now = jsonText(record, kind.stateField);
        // An application already open passes too, so repeating the request succeeds. Any state
        // other than "0" or "X" is refused.
        if (now != "0" && now != "X") return "表單狀態不能修改！";
        Json changed = record;
        changed[kind.stateField] = "0";
        followStateLocked(userNo, kind, &record, changed);
        followLiveLocked(userNo, kind, &record, &changed);
        record = std::move(changed);
        return {};
    }
    return "申請記錄不存在或不是您的申請！";
}

// The head id alone gives neither account nor kind, so the search goes through both and returns
// the first match. Being const, it uses readListOf, which suffices because the seeded accounts
// were loaded at construction.
std::optional<HeadRecord> ApplicationBook::headRecord(long long headId) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> accounts;
    for (auto who = seed_.begin(); who != seed_.end(); ++who) accounts.push_back(who.key());
    for (const auto& [who, lists] : byUser_) accounts.push_back(who);
    for (const auto& who : accounts)
        for (const ApplicationKind* k : {&kLeaves, &kCardExcepts, &kCertificates, &kCashGifts, &kWomenCareFilings, &kLoungeApplications})
            for (const auto& record : readListOf(who, *k))
                if (jsonInt(record, k->headField, -1) == headId) return HeadRecord{who, k, record};
    return std::nullopt;
}

std::variant<Json, std::string> ApplicationBook::startable(const std::string& userNo, const ApplicationKind& kind,
                                                           long long headId, const std::string& states) {
    std::lock_guard lock(mutex_);
    auto found = startableLocked(userNo, kind, headId, states);
    if (auto* refusal = std::get_if<std::string>(&found)) return *refusal;
    // The record is copied out while the lock is held; the pointer itself could dangle once
    // another thread erases the record.
    return *std::get<Json*>(found);
}

// The pointer it returns leads into the account's list, so it is good only while the caller keeps
// the lock and removes nothing.
std::variant<Json*, std::string> ApplicationBook::startableLocked(const std::string& userNo, const ApplicationKind& kind,
                                                                  long long headId, const std::string& states) {
    auto hasHead = [&](const Json& r) { return jsonInt(r, kind.headField, -1) == headId; };
    Records& mine = listOf(userNo, kind);
    auto own = std::find_if(mine.begin(), mine.end(), hasHead);
    if (own == mine.end())
        return std::string(someoneElseHas(userNo, kind, hasHead) ? "不能為他人的申請發起簽核！" : "申請記錄不存在！");
    const std::string state = jsonText(*own, kind.stateField);
    // The permitted states are tried before the special wording for "S", so a caller that lists
    // "S" gets the record rather than the refusal.
    if (state.size() == 1 && states.find(state) != std::string::npos) return &*own;
    if (state == "S") return std::string("表單已提交簽核，不能重複提交！");
    return std::string("表單狀態不能提交簽核！");
}

// The lock is held from the search to the write, so no other thread can change the application
// between the checks and the move.
std::string ApplicationBook::startSignOff(const std::string& userNo, const ApplicationKind& kind, long long headId,
                                          const std::string& states, const StartRule& rule, const PhotosRule& photos) {
    std::lock_guard lock(mutex_);
    auto found = startableLocked(userNo, kind, headId, states);
    if (auto* refusal = std::get_if<std::string>(&found)) return *refusal;
    Json& record = *std::get<Json*>(found);
    Json changed = record;
    changed[kind.stateField] = "S";
    if (auto full = pastBound(listOf(userNo, kind), kind, &record, changed)) return *full;
    // The rule sees the record as stored, still in its old state, and may read the book because
    // the lock is recursive.
    if (rule)
        if (std::string refusal = rule(userNo, record); !refusal.empty()) return refusal;
    // Last: once its photos are frozen, nothing refuses the move.
    if (std::string needed = photos ? photos(userNo, record) : std::string(); !needed.empty())
        if (!kind.groupField || !backers_ || !backers_->freezeWithPhotos(userNo, jsonText(record, kind.groupField)))
            return needed;
    // Reached only when nothing has refused, so the group's freeze, the live stretch and the
    // record move to "S" together.
    followStateLocked(userNo, kind, &record, changed);
    followLiveLocked(userNo, kind, &record, &changed);
    record = std::move(changed);
    return {};
}

void ApplicationBook::addSignOffStart(const std::string& processCode, SignOffStart start) {
    std::lock_guard lock(mutex_);
    // Registering a process code again replaces its earlier entry.
    signOffStarts_[processCode] = std::move(start);
}

std::optional<SignOffStart> ApplicationBook::signOffStart(const std::string& processCode) const {
    std::lock_guard lock(mutex_);
    auto it = signOffStarts_.find(processCode);
    if (it == signOffStarts_.end()) return std::nullopt;
    // Hands out a copy, so the caller can run its functions after this lock is released.
    return it->second;
}

void ApplicationBook::addSignOffKind(const ApplicationKind& kind, const std::string& states, StartRule rule,
                                     PhotosRule photos) {
    // The book outlives nothing it registers with: its own entries may hold it plainly.
    const ApplicationKind* k = &kind;
    // The first answer, before the chain is looked at, reads a copy; the start itself
    // checks it all again as it writes.
    addSignOffStart(kind.processCode,
                    {[this, k, states, rule, photos](const std::string& userNo, long long headId, const Json&) {
                         // The lock is free again once startable returns, so the rule and the
                         // photo check below work on a copy that may already be out of date.
                         auto found = startable(userNo, *k, headId, states);
                         if (auto* refusal = std::get_if<std::string>(&found)) return *refusal;
                         const Json& record = std::get<Json>(found);
                         if (std::string refusal = rule ? rule(userNo, record) : std::string(); !refusal.empty())
                             return refusal;
                         return photosMissing(userNo, *k, record, photos);
                     },
                     [this, k, states, rule, photos](const std::string& userNo, long long headId) {
                         return startSignOff(userNo, *k, headId, states, rule, photos);
                     }});
    std::lock_guard lock(mutex_);
    // A kind registered twice is listed once, at its first position, though its start above is
    // replaced.
    if (std::find(signOffKinds_.begin(), signOffKinds_.end(), k) == signOffKinds_.end()) signOffKinds_.push_back(k);
}

std::string ApplicationBook::photosMissing(const std::string& userNo, const ApplicationKind& kind, const Json& record,
                                           const PhotosRule& photos) const {
    // The rule is asked first: an application that needs no photos is passed without consulting
    // the backers.
    std::string needed = photos ? photos(userNo, record) : std::string();
    if (needed.empty()) return {};
    PhotoGroupBackers* backers = nullptr;
    {
        std::lock_guard lock(mutex_);
        backers = backers_;
    }
    // Asked with the book's lock released. A record needing photos counts as lacking them when its
    // kind has no group column or no backers are set.
    const bool held = kind.groupField && backers && backers->holdsPhotos(userNo, jsonText(record, kind.groupField));
    return held ? std::string() : needed;
}

std::vector<const ApplicationKind*> ApplicationBook::signOffKinds() const {
    std::lock_guard lock(mutex_);
    return signOffKinds_;
}

std::vector<std::string> ApplicationBook::signOffProcesses() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> codes;
    // The codes come out in the map's sorted order, not in the order of registration.
    for (const auto& [code, start] : signOffStarts_) codes.push_back(code);
    return codes;
}

long long ApplicationBook::nextNumber(const ApplicationKind& kind) {
    std::lock_guard lock(mutex_);
    return nextNumberLocked(kind);
}

// try_emplace sets the start only the first time, and the counter is raised before it is returned,
// so a kind's first number is 900001 and its second 900002. With a headBase of 500000, the first
// head id is 1400001. The caller holds mutex_, which keeps two adds from getting the same number.
long long ApplicationBook::nextNumberLocked(const ApplicationKind& kind) {
    auto [it, fresh] = nextNumbers_.try_emplace(kind.seedKey, 900000);
    return ++it->second;
}

}  // namespace hv::sandbox

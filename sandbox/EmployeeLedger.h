#pragma once
#include <cstddef>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hv::sandbox {

// What one employee can make the server keep, kind by kind: every kind of record an
// employee adds at will (open drafts of a form, clicks that count) is declared here with
// its bound and the refusal that names it, so that a new kind is bounded where it is added.
// The records stay in the book that keeps them, which counts them: the ledger holds the
// bounds, not a second count that could drift from the records.
class EmployeeLedger {
public:
    // How many records of a kind the employee keeps now, as the book counts them.
    using Count = std::function<std::size_t(const std::string& userNo)>;

    // A route of a kind's loop and what it is asked for: the state a move sets, or the
    // process a sign-off start runs; nothing for the add.
    struct LoopRoute {
        LoopRoute(std::string path, std::string asks = {}) : path(std::move(path)), asks(std::move(asks)) {}
        LoopRoute(const char* path) : path(path) {}
        std::string path;
        std::string asks;
    };
    // The routes of a kind's loop: the one that adds a record first, then every way the
    // app moves one on (submit, send on, start its sign-off), each with what it asks for,
    // a route once for each state it sets. The write sweep drives each kind's loop past its
    // bound by every way on.
    using Loop = std::vector<LoopRoute>;

    // Declares a kind: at most `most` records an employee, counted by `count` over the
    // records' whole life; past them a new one is refused with `refusal`. `loop` names
    // its routes. A later declaration of the kind replaces it.
    void declare(const std::string& kind, std::size_t most, std::string refusal, Count count, Loop loop);
    // The refusal of `more` records of `kind` for `userNo`; nothing while they fit, or for
    // a kind nobody declared.
    std::optional<std::string> refusalOfMore(const std::string& userNo, const std::string& kind,
                                             std::size_t more = 1) const;
    // Adds `more` records of `kind` for `userNo` through `add` when they fit, else gives the
    // refusal: the count and the add are one step, so that saves at once never pass the bound.
    std::optional<std::string> addWithin(const std::string& userNo, const std::string& kind,
                                         const std::function<void()>& add, std::size_t more = 1) const;
    // The refusal of `more` records of `kind` for an employee who keeps `kept` of them now,
    // as the book counted them under its own lock, the add to follow under the same lock:
    // how a book that checks and adds in one locked step keeps the kind's bound.
    std::optional<std::string> refusalPast(const std::string& kind, std::size_t kept, std::size_t more = 1) const;
    std::size_t count(const std::string& userNo, const std::string& kind) const;
    // The kind's bound; nothing for a kind nobody declared.
    std::optional<std::size_t> most(const std::string& kind) const;
    std::vector<std::string> kinds() const;
    // The routes of the kind's loop; none for a kind nobody declared.
    Loop loopOf(const std::string& kind) const;

    // What an employee makes the server spend as she asks (a picture's decoding time), apart
    // from what she keeps: at most `most` at once, earned back evenly over `window` seconds,
    // so that in any window she spends twice `most` at the very most. Declared as a kind is.
    void declareSpending(const std::string& what, double most, std::time_t window, std::string refusal);
    // Spends `amount` of `what` for `userNo` at `now` (campus clock seconds) when it fits,
    // before the work it pays for starts; else the refusal, spending nothing. Nothing is
    // spent of what nobody declared.
    std::optional<std::string> spend(const std::string& userNo, const std::string& what, double amount, std::time_t now);
    // Spends `amount` more of `what` once the work is done and took more than was spent
    // ahead: whatever is left, so that her next request waits until it is earned back.
    void settle(const std::string& userNo, const std::string& what, double amount, std::time_t now);
    // What `userNo` has spent of `what` at `now`, not yet earned back.
    double spent(const std::string& userNo, const std::string& what, std::time_t now) const;

    // Whether this is the first time on `day` that the employee does `what` (a click on
    // one courseware): true once a day, and then false until the day changes. The
    // employee keeps one mark per thing, its last day.
    bool firstOfDay(const std::string& userNo, const std::string& what, const std::string& day);

private:
    struct Kind {
        std::size_t most = 0;
        std::string refusal;
        Count count;
        Loop loop;
    };
    std::optional<Kind> kindOf(const std::string& kind) const;
    struct Allowance {
        double most = 0;
        std::time_t window = 1;
        std::string refusal;
    };
    struct Spent {
        double amount = 0;
        std::time_t at = 0;
    };
    // What is left of `spent` at `now`, once what the time since has earned back is off.
    static double leftAt(const Allowance& allowance, const Spent& spent, std::time_t now);

    mutable std::mutex mutex_;
    mutable std::mutex adding_;  // held across a bounded add's count and add; taken before any book's lock
    std::map<std::string, Kind> kinds_;
    std::map<std::string, std::map<std::string, std::string>> lastDays_;  // userNo -> what -> day
    std::map<std::string, Allowance> allowances_;
    std::map<std::string, std::map<std::string, Spent>> spent_;  // userNo -> what -> spent
};

}  // namespace hv::sandbox

#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/records/TableColumnDesc.h"

namespace hv {
struct HttpError;
class ViewController;
}  // namespace hv

// The server's code tables, one owner for the whole run. A table is asked by name and
// column; its entries are kept once they arrive, so later asks answer at once without a
// request. While a table is on its way, further asks wait for that one request instead of
// sending their own. Each asker is held weakly: a screen that has gone by the time the
// answer arrives is skipped. A failure reaches every waiter and is not kept, so the next
// ask tries again.
class CodeTables {
public:
    using Entries = std::vector<TableColumnDesc>;
    using Arrived = std::function<void(const Entries&)>;
    using Failed = std::function<void(const hv::HttpError&)>;

    static CodeTables& shared();

    // Delivers the entries to `arrived` while `owner` lives. Without `failed` a failure goes
    // to the common failure handler for `screen` when one is given, else nowhere.
    void get(const std::string& table, const std::string& column, std::weak_ptr<const void> owner, Arrived arrived,
             Failed failed = {}, hv::ViewController* screen = nullptr);

    // The same for a member function of an object held by shared_ptr (a screen or a view).
    template <class Owner>
    void get(const std::string& table, const std::string& column, Owner* owner,
             void (Owner::*arrived)(const Entries&), void (Owner::*failed)(const hv::HttpError&) = nullptr) {
        std::shared_ptr<const void> held(owner->shared_from_this(), owner);
        get(table, column, held, [owner, arrived](const Entries& e) { (owner->*arrived)(e); },
            failed ? Failed([owner, failed](const hv::HttpError& e) { (owner->*failed)(e); }) : Failed{},
            screenOf(owner));
    }

    // The same for a table a module asks on its own path (kept apart from the common one).
    void getAt(const std::string& path, const std::string& table, const std::string& column,
               std::weak_ptr<const void> owner, Arrived arrived, Failed failed = {}, hv::ViewController* screen = nullptr);
    template <class Owner>
    void getAt(const std::string& path, const std::string& table, const std::string& column, Owner* owner,
               void (Owner::*arrived)(const Entries&), void (Owner::*failed)(const hv::HttpError&) = nullptr) {
        std::shared_ptr<const void> held(owner->shared_from_this(), owner);
        getAt(path, table, column, held, [owner, arrived](const Entries& e) { (owner->*arrived)(e); },
              failed ? Failed([owner, failed](const hv::HttpError& e) { (owner->*failed)(e); }) : Failed{},
              screenOf(owner));
    }

    // The entries already kept, or null.
    const Entries* cached(const std::string& table, const std::string& column) const;
    // Forgets every table and every waiter (a new server or a new test).
    void reset();

private:
    struct Waiter {
        std::weak_ptr<const void> owner;
        Arrived arrived;
        Failed failed;
        hv::ViewController* screen = nullptr;
    };
    struct Table {
        bool loaded = false;
        Entries entries;
        std::vector<Waiter> waiters;  // while the request is in flight
    };
    using Key = std::tuple<std::string, std::string, std::string>;  // path, table, column

    template <class Owner>
    static hv::ViewController* screenOf(Owner* owner) {
        if constexpr (std::is_base_of_v<hv::ViewController, Owner>) return owner;
        else return nullptr;
    }
    void request(const Key& key);
    void answered(const Key& key, const hv::Json& answer, unsigned generation);
    void failedWith(const Key& key, const hv::HttpError& error, unsigned generation);

    std::map<Key, Table> tables_;
    unsigned generation_ = 0;  // answers of requests sent before a reset are dropped
};

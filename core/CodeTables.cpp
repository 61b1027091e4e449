/*
 * Answers code-table lookups from memory, or through one request shared by those who ask
 * meanwhile. getAt serves a loaded entry before it returns, else queues a waiter and sends only if
 * the queue was empty. answered stores the entries and serves the queue; failedWith drops the
 * entry and tells the queue. Both ignore replies to requests sent before the last reset.
 */
#include "core/CodeTables.h"

#include "core/ErrorMessage.h"
#include "core/ServerRequest.h"
#include "platform/net/HttpError.h"

CodeTables& CodeTables::shared() {
    static CodeTables tables;
    return tables;
}

void CodeTables::get(const std::string& table, const std::string& column, std::weak_ptr<const void> owner,
                     Arrived arrived, Failed failed, hv::ViewController* screen) {
    getAt(TableColumnDesc::kQueryPath, table, column, std::move(owner), std::move(arrived), std::move(failed), screen);
}

void CodeTables::getAt(const std::string& path, const std::string& table, const std::string& column,
                       std::weak_ptr<const void> owner, Arrived arrived, Failed failed, hv::ViewController* screen) {
    Key key{path, table, column};
    Table& entry = tables_[key];
    if (entry.loaded) {
        if (!owner.expired() && arrived) arrived(entry.entries);
        return;
    }
    // Read before the push: the first asker finds no waiters and sends, a second finds one and
    // only joins.
    const bool inFlight = !entry.waiters.empty();
    entry.waiters.push_back({std::move(owner), std::move(arrived), std::move(failed), screen});
    if (!inFlight) request(key);
}

// The pointer refers into the map, so it dangles after reset. Tables asked through getAt on
// another path are not found here.
const CodeTables::Entries* CodeTables::cached(const std::string& table, const std::string& column) const {
    auto it = tables_.find({TableColumnDesc::kQueryPath, table, column});
    return it != tables_.end() && it->second.loaded ? &it->second.entries : nullptr;
}

void CodeTables::reset() {
    tables_.clear();
    ++generation_;
}

void CodeTables::request(const Key& key) {
    const unsigned generation = generation_;
    ServerRequest::post(std::get<0>(key))
        .params(hv::Json{{"tableName", std::get<1>(key)}, {"columnName", std::get<2>(key)}})
        .sendDetached([this, key, generation](const hv::Json& answer) { answered(key, answer, generation); },
              [this, key, generation](const hv::HttpError& error) { failedWith(key, error, generation); });
}

void CodeTables::answered(const Key& key, const hv::Json& answer, unsigned generation) {
    // A request sent at generation 0 and answered after one reset finds 1 here, so it cannot
    // refill the cleared map.
    if (generation != generation_) return;
    Table& entry = tables_[key];
    entry.loaded = true;
    entry.entries = TableColumnDesc::entriesOf(answer);
    // A waiter may ask for more tables while it is served: take the list first.
    auto waiters = std::move(entry.waiters);
    entry.waiters.clear();
    // Copied because a callback may call reset, which destroys the map's entry while the loop
    // still needs it.
    const Entries entries = entry.entries;
    for (auto& waiter : waiters)
        if (auto alive = waiter.owner.lock(); alive && waiter.arrived) waiter.arrived(entries);
}

void CodeTables::failedWith(const Key& key, const hv::HttpError& error, unsigned generation) {
    if (generation != generation_) return;
    // The entry is gone before the callbacks run, so a handler that asks again starts a new
    // request.
    auto waiters = std::move(tables_[key].waiters);
    tables_.erase(key);  // nothing kept: the next ask sends again
    for (auto& waiter : waiters) {
        auto alive = waiter.owner.lock();
        if (!alive) continue;
        if (waiter.failed) waiter.failed(error);
        else if (waiter.screen) ErrorMessage::showError(error, true, waiter.screen);
    }
}

/*
 * Wraps each record of a vector in a shared menu entry that holds its own copy, so the entries
 * outlive the source vector. The list keeps the records' order and is empty when there are none.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/menus/ConditionMenuEntry.h"

// A condition-menu entry standing for a server record that answers `showName()`.
template <class Record>
class RecordMenuEntry : public ConditionMenuEntry {
public:
    explicit RecordMenuEntry(Record record) : record_(std::move(record)) {}
    std::string showName() const override { return record_.showName(); }
    const Record& record() const { return record_; }

    static ConditionMenuList list(const std::vector<Record>& records) {
        ConditionMenuList out;
        out.reserve(records.size());
        for (const auto& r : records) out.push_back(std::make_shared<RecordMenuEntry>(r));
        return out;
    }

private:
    Record record_;
};

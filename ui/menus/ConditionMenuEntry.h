#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One entry of a condition list: anything that has a name to show (the mall's
// category, business-circle and sort-order records). "全部" stands for everything
// under the main choice.
class ConditionMenuEntry {
public:
    static constexpr const char* kAll = "全部";
    virtual ~ConditionMenuEntry() = default;
    virtual std::string showName() const = 0;
};
using ConditionMenuEntryPtr = std::shared_ptr<const ConditionMenuEntry>;
using ConditionMenuList = std::vector<ConditionMenuEntryPtr>;

// An entry that is just its name.
class ConditionMenuText : public ConditionMenuEntry {
public:
    explicit ConditionMenuText(std::string name) : name_(std::move(name)) {}
    std::string showName() const override { return name_; }
    static ConditionMenuList list(const std::vector<std::string>& names) {
        ConditionMenuList out;
        for (const auto& n : names) out.push_back(std::make_shared<ConditionMenuText>(n));
        return out;
    }

private:
    std::string name_;
};

// What one title offers: a single list, or a main list with one sub-list per main
// entry (`subLists` set; an empty or missing sub-list means the entry has no sub-choices).
struct ConditionMenuItems {
    ConditionMenuList list;
    std::optional<std::vector<ConditionMenuList>> subLists;
    bool isTwoLevel() const { return subLists.has_value(); }
};

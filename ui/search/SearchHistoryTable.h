#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SearchHistory.h"
#include "platform/ui/TableView.h"

namespace hv {
class Button;
}

// The texts searched before, offered under a search bar while it is edited: a row per
// text shown, then a row with the button "清空歷史紀錄" that empties the history. The
// page says which texts show (what is typed filters them) and what a picked one does.
class SearchHistoryTable : public std::enable_shared_from_this<SearchHistoryTable>,
                           public hv::TableViewDataSource,
                           public hv::TableViewDelegate {
public:
    static constexpr const char* kClearTitle = "清空歷史紀錄";

    // The table in `frame` (hidden until shown), over `history` (loaded here).
    static std::shared_ptr<SearchHistoryTable> make(hv::Rect frame, SearchHistory history);

    const std::shared_ptr<hv::TableView>& table() const { return table_; }
    SearchHistory& history() { return history_; }
    const SearchHistory& history() const { return history_; }

    // The texts the rows show, in order.
    void show(std::vector<std::string> texts);
    const std::vector<std::string>& queryArr() const { return queryArr_; }
    // The clear button's action: the history and the rows empty (the rows stay when the
    // file could not be written).
    void btnClick();
    // A tap on a text's row.
    std::function<void(const std::string&)> picked;

    // hv::TableViewDataSource / hv::TableViewDelegate
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 2; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    explicit SearchHistoryTable(SearchHistory history) : history_(std::move(history)) {}

private:
    void build(hv::Rect frame);

    SearchHistory history_;
    std::vector<std::string> queryArr_;
    std::shared_ptr<hv::TableView> table_;
    std::shared_ptr<hv::Button> clearButton_;
};

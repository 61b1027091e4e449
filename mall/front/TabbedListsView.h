#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/NetworkCheck.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/lists/RecordList.h"

// A page of the mall front page: a segment bar over one paged list per segment, each
// in its own table with its own rows, page and total; only the chosen one shows. Every
// switch, and every rest of the host's pager on the page, loads page 1 of the list
// shown. A list answered after a switch fills its own hidden table.
template <class Record>
class TabbedListsView : public hv::View {
public:
    struct Tab {
        std::string title;
        std::string tag;
        std::string path;
        double rowHeight = 0;  // 0: the setup's
        // Sent after "page" and the page size in each of the tab's requests (a state).
        hv::Json params = hv::Json::object();
    };
    struct Setup {
        std::vector<Tab> tabs;
        std::string rowsKey;
        std::string emptyText;  // empty: no empty row
        std::optional<double> emptyRowHeight;
        std::size_t pageSize = PagedList::kPageSize;
        double rowHeight = 44;
        hv::Rect segmentFrame;
        double segmentFontSize = 15;
        hv::Rect tableFrame;
        // The cell of a record in the list of `tag`.
        std::function<hv::TableViewCellPtr(hv::TableView&, Record&, const std::string& tag)> cell;
        // A row tapped in the list of `tag`.
        std::function<void(const Record&, const std::string& tag)> chosen;
        // The total is the answer's "total" (else each row's "totalCount").
        bool answerTotal = false;
        // What a pull-down without network says.
        std::string noNetworkMessage = NetworkCheck::kMessage;
    };

    static std::shared_ptr<TabbedListsView> make(hv::Rect frame, std::weak_ptr<hv::ViewController> owner, Setup setup) {
        auto view = std::make_shared<TabbedListsView>(frame);
        view->setUp(std::move(owner), std::move(setup));
        return view;
    }
    explicit TabbedListsView(hv::Rect frame) : hv::View(frame) {}
    const char* kind() const override { return "TabbedListsView"; }

    // The segment bar's action: the chosen list shows and loads page 1.
    void segmentValueChange() {
        const int index = segment_->selectedSegmentIndex();
        if (index < 0 || static_cast<std::size_t>(index) >= lists_.size()) return;
        shown_ = static_cast<std::size_t>(index);
        for (std::size_t i = 0; i < tables_.size(); ++i) tables_[i]->setHidden(i != shown_);
        beginToRefresh();
    }
    // The pull-down of the list shown.
    void beginToRefresh() { lists_[shown_]->paging().beginRefreshing(); }

    const std::string& tag() const { return setup_.tabs[shown_].tag; }
    std::size_t shown() const { return shown_; }
    std::size_t tabCount() const { return lists_.size(); }
    RecordList<Record>& list(std::size_t tab) const { return *lists_.at(tab); }
    const std::shared_ptr<hv::TableView>& table(std::size_t tab) const { return tables_.at(tab); }
    const std::shared_ptr<FlatSegmentedControl>& segment() const { return segment_; }

private:
    void setUp(std::weak_ptr<hv::ViewController> owner, Setup setup) {
        setup_ = std::move(setup);
        std::vector<std::string> titles;
        for (const auto& tab : setup_.tabs) titles.push_back(tab.title);
        segment_ = std::make_shared<FlatSegmentedControl>(titles);
        segment_->setFrame(setup_.segmentFrame);
        segment_->setFontSize(setup_.segmentFontSize);
        segment_->setSelectedSegmentIndex(0);
        segment_->addTarget(hv::ControlEvent::ValueChanged,
                            hv::guarded(this, [this](hv::Control&) { segmentValueChange(); }));
        for (const auto& tab : setup_.tabs) {
            auto table = std::make_shared<hv::TableView>(setup_.tableFrame);
            table->setHidden(!tables_.empty());
            ListModel::Options o{.path = tab.path, .rowsKey = setup_.rowsKey, .emptyText = setup_.emptyText,
                                 .emptyRowHeight = setup_.emptyRowHeight};
            o.paging.get = true;
            o.paging.pageSize = setup_.pageSize;
            // The footer tells the end as soon as an answer completes the list.
            o.paging.endAfterAnswer = true;
            // A failed page is reported without the login screen: these lists need none.
            o.paging.loginOnFailure = false;
            o.paging.trailingParams = tab.params;
            o.paging.noNetworkMessage = setup_.noNetworkMessage;
            if (setup_.answerTotal) o.paging.total = PagedList::Total::AnswerTotal;
            auto list = RecordList<Record>::paged(ListModel::Host{table, owner, {}, {}}, std::move(o));
            list->cell = [cell = setup_.cell, tag = tab.tag](hv::TableView& t, Record& record) {
                return cell(t, record, tag);
            };
            list->height = [height = tab.rowHeight > 0 ? tab.rowHeight : setup_.rowHeight](const Record&) {
                return height;
            };
            list->onSelect(hv::guarded(this, [this, tag = tab.tag](const Record& record) {
                for (const auto& path : tables_[shown_]->indexPathsForSelectedRows())
                    tables_[shown_]->deselectRowAtIndexPath(path, true);
                if (setup_.chosen) setup_.chosen(record, tag);
            }));
            tables_.push_back(table);
            lists_.push_back(std::move(list));
            addSubview(table);
        }
        // Over the tables.
        addSubview(segment_);
    }

    Setup setup_;
    std::shared_ptr<FlatSegmentedControl> segment_;
    std::vector<std::shared_ptr<hv::TableView>> tables_;
    std::vector<std::shared_ptr<RecordList<Record>>> lists_;
    std::size_t shown_ = 0;
};

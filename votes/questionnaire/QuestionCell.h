#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

class QuestionTable;
struct PaperBody;

// Every question of a questionnaire in one row of the answering screen: an inner
// table, not scrolling, with a section per question (its numbered text and picture
// above, its option rows, Other text rows and short-answer box below). Taps and
// typing go to the question table; pictures, links and the start of typing go to
// the screen.
class QuestionCell : public hv::TableViewCell,
                     public hv::TableViewDataSource,
                     public hv::TableViewDelegate,
                     public hv::TextViewDelegate {
public:
    static constexpr const char* kIdentifier = "QuestionCell";
    static constexpr int kShortAnswerTag = 777777;
    static constexpr int kOtherTextTag = 666666;
    static constexpr const char* kOtherPlaceholder = "不超過200個字";

    QuestionCell();
    const char* kind() const override { return "QuestionCell"; }
    static std::shared_ptr<QuestionCell> questionCellWithPaperBody(hv::TableView& host);

    // The questions to show, with their choices; every set starts the inner table afresh.
    void setTable(std::shared_ptr<QuestionTable> table);
    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }
    // The numbered text above question `i` of `count`.
    static std::string titleOf(const PaperBody& question, std::size_t count);

    std::function<void(const std::string&)> imgViewQuesName, pushQuesToWebViewWithUrl;
    std::function<void(double, hv::TextView&)> keyBoardShow;

    // Inner table.
    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    // Text boxes.
    bool textViewShouldBeginEditing(hv::TextView& box) override;
    void textViewDidChange(hv::TextView& box) override;
    void textViewDidEndEditing(hv::TextView& box) override;

private:
    struct Box {
        std::size_t question = 0;
        int option = -1;  // -1: a short answer
    };
    void keep(hv::TextView& box);

    std::shared_ptr<QuestionTable> table_;
    std::shared_ptr<hv::TableView> tableView_;
    std::map<const hv::TextView*, Box> boxes_;  // the boxes shown now and what they hold
};

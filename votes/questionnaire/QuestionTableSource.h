#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

class QuestionTable;
struct PaperBody;

// The inner table of the question widgets (the answering table's row and the
// scroll-view screen's view): a section per question, its numbered text and picture
// above, its option rows, Other text rows and short-answer box below. Taps and
// typing go to the question table; pictures, links, the start of typing and the
// opening and closing of Other text rows go to whoever set the callbacks.
class QuestionTableSource : public hv::TableViewDataSource,
                           public hv::TableViewDelegate,
                           public hv::TextViewDelegate,
                           public std::enable_shared_from_this<QuestionTableSource> {
public:
    static constexpr int kShortAnswerTag = 777777;
    static constexpr int kOtherTextTag = 666666;

    // Fills `tableView`, which stays the widget's.
    static std::shared_ptr<QuestionTableSource> on(const std::shared_ptr<hv::TableView>& tableView);

    // The questions to show, with their choices; every set starts the inner table afresh.
    void setTable(std::shared_ptr<QuestionTable> table);
    const std::shared_ptr<QuestionTable>& table() const { return table_; }
    // The numbered text above question `i` of `count`.
    static std::string titleOf(const PaperBody& question, std::size_t count);

    // With this on, a box that begins editing lowers `keyBoardHidden`, and the next tap
    // on a row only raises it again (the tap that closes the keyboard chooses nothing).
    void setSwallowsTapAfterEditing(bool on) { swallowsTap_ = on; }
    bool keyBoardHidden() const { return keyBoardHidden_; }

    std::function<void(const std::string&)> imgViewQuesName, pushQuesToWebViewWithUrl;
    // A box may begin editing: the top of its row in the inner table, and the box.
    std::function<void(double rowTop, hv::TextView&)> keyBoardShow;
    // An Other text row is about to open / has closed.
    std::function<void()> openCell, closeCell;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    bool textViewShouldBeginEditing(hv::TextView& box) override;
    void textViewDidChange(hv::TextView& box) override;
    void textViewDidEndEditing(hv::TextView& box) override;

private:
    struct Box {
        hv::IndexPath path;
        int option = -1;  // -1: a short answer
    };
    void keep(hv::TextView& box);
    std::size_t openTextRows(std::size_t question) const;

    std::weak_ptr<hv::TableView> tableView_;
    std::shared_ptr<QuestionTable> table_;
    std::map<const hv::TextView*, Box> boxes_;  // the boxes shown now and what they hold
    bool swallowsTap_ = false;
    bool keyBoardHidden_ = true;  // only the tap right after editing is swallowed
};

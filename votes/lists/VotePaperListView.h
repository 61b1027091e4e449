#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "ui/lists/RecordList.h"
#include "votes/records/PaperHeader.h"

namespace hv {
class ViewController;
}
class VotePaperListView;

class VotePaperListViewDelegate {
public:
    virtual ~VotePaperListViewDelegate() = default;
    // The user chose `paper`; `image` is its row's cover (null when none arrived).
    virtual void votePaperChosen(VotePaperListView& list, const PaperHeader& paper, hv::ImagePtr image) = 0;
};

// The vote papers the user has not joined yet, or those already joined, ten a page
// with pull-to-refresh and load-more, a section per paper. Each request is chosen
// by the login state at that moment: logged in, by the token and the user number;
// otherwise by the device's terminal number alone. Another feature's list may place
// the joined list too.
class VotePaperListView : public hv::View, public hv::TableViewDelegate {
public:
    // Vote papers not joined or joined; questionnaires not answered or answered.
    enum class Kind { NotJoined, Joined, Unanswered, Answered };
    bool questionnaires() const { return kind_ == Kind::Unanswered || kind_ == Kind::Answered; }
    // Whether the list holds what the respondent has already done.
    bool done() const { return kind_ == Kind::Joined || kind_ == Kind::Answered; }

    VotePaperListView(hv::Rect frame, Kind kind);
    const char* kind() const override { return "VotePaperListView"; }

    // A list of the screen's width and `height`, at the origin; nothing loaded yet.
    // Failures are shown for `owner`.
    static std::shared_ptr<VotePaperListView> votesViewWithHeight(Kind kind, double height,
                                                                  std::weak_ptr<hv::ViewController> owner);
    void setDelegate(std::weak_ptr<VotePaperListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Pull-to-refresh started by program: page 1.
    void beginToRefresh();

    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }
    const std::vector<PaperHeader>& papers() const { return list_->rows(); }
    PagedList& paging() const { return list_->paging(); }
    Kind listKind() const { return kind_; }

    // The request path of a list in a login state.
    static std::string pathFor(Kind kind, bool loggedIn);
    static const char* emptyTextOf(Kind kind);
    // The row height of a paper.
    static double rowHeight(const PaperHeader& paper);
    static constexpr double kEmptyRowHeight = 50;

    std::optional<double> heightForHeaderInSection(hv::TableView& table, std::size_t section) override;

private:
    void setUp(std::weak_ptr<hv::ViewController> owner);
    void chosen(const PaperHeader& paper);

    Kind kind_;
    std::shared_ptr<hv::TableView> tableView_;
    std::shared_ptr<RecordList<PaperHeader>> list_;
    std::weak_ptr<VotePaperListViewDelegate> delegate_;
};

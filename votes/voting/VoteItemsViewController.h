#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/TableViewController.h"
#include "ui/attachments/PhotoBrowser.h"
#include "votes/records/PaperHeader.h"

namespace hv {
class BarButtonItem;
struct HttpError;
}  // namespace hv
class VoteItemLayout;

// Voting on one paper: its items, of which the user ticks up to the paper's limit,
// each item's picture at full size and its article on demand, and the toolbar
// button "投票" that saves the vote under the logged-in user. A saved vote goes
// back to the description page below, marked as voted.
class VoteItemsViewController : public hv::TableViewController, public PhotoBrowserDataSource {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "votesTitleListTVC";
    static constexpr const char* kItemsPath = "au/vote_queryQuestionsByPaperNo.action";
    static constexpr const char* kSavePath = "au/vote_saveAnswersByUserNo.action";

    VoteItemsViewController();

    // Set by the description page.
    std::string paperNo, paperTitle, paperValueDesc, paperdeptdesc;
    bool hasAnswer = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void queryQuestionsByPaperNo();
    void finishBtnClick();
    void leftBarItemClick();

    const PaperHeader& paperHeader() const { return paperHeader_; }
    const std::vector<std::shared_ptr<VoteItemLayout>>& cellArray() const { return cellArray_; }
    std::size_t ansChooseNum() const { return selected_.size(); }
    const std::shared_ptr<hv::BarButtonItem>& voteButton() const { return voteButton_; }
    // The header's line under the title ("(最多投N票)").
    static std::string limitText(const PaperHeader& paper);

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return cellArray_.size(); }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photosArray_.size(); }
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) override;

private:
    void itemsArrived(const hv::Json& answer);
    void saved(const hv::Json& answer);
    void saveFailed(const hv::HttpError& error);
    void imgViewName(const std::string& picture);
    void pushToWebViewWithUrl(const std::string& link);
    void showToolbar(bool shown);
    bool nothingToVote() const;

    PaperHeader paperHeader_;
    std::vector<std::shared_ptr<VoteItemLayout>> cellArray_;
    std::set<std::size_t> selected_;  // sections of the chosen items
    bool hasTap_ = false;
    bool saving_ = false;
    std::vector<std::string> photosArray_;
    std::shared_ptr<hv::BarButtonItem> voteButton_;
};

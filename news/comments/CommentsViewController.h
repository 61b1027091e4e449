#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "news/comments/HtmlDocMsgHeight.h"
#include "news/comments/CommentCell.h"
#include "news/comments/CommentSendView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/TableView.h"

class CommentInputHost;
class PagedList;

// Every comment of one document, ten a page, each under its commenter; likes are
// remembered for as long as the screen lives, and a new comment can be written.
class CommentsViewController : public hv::ViewController,
                                  public hv::TableViewDataSource,
                                  public hv::TableViewDelegate,
                                  public CommentCellDelegate,
                                  public CommentSendViewDelegate {
public:
    static constexpr const char* kStoryboard = "Announcement";
    static constexpr const char* kIdentifier = "annLeaveMsgVC";

    std::optional<long long> docID;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return msgArray_.size(); }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 40; }
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;

    bool zanBtnClick(CommentCountButton& button) override;
    void hasZanWithBtn(HtmlDocMessage& message) override;
    void noLogin() override;
    void sendOK() override;
    hv::ViewController* leaveMsgHostController() override { return this; }

    const std::vector<HtmlDocMsgHeightPtr>& msgArray() const { return msgArray_; }
    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<CommentInputHost>& commentInput() const { return input_; }
    PagedList& pagedList() { return *paged_; }

private:
    std::shared_ptr<hv::TableView> tableView_;
    std::vector<HtmlDocMsgHeightPtr> msgArray_;
    std::vector<std::shared_ptr<HtmlDocMessage>> zanArray_;  // liked here, kept across refreshes
    std::shared_ptr<PagedList> paged_;
    std::shared_ptr<CommentInputHost> input_;
};

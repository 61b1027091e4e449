#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "news/comments/HtmlDocMsgHeight.h"
#include "news/comments/CommentCell.h"
#include "news/comments/CommentSendView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/TableView.h"
#include "ui/lists/RecordList.h"

class CommentInputHost;
class KeyboardDismissTap;

// Every comment of one document, ten a page, each under its commenter; likes are
// remembered for as long as the screen lives, and a new comment can be written.
class CommentsViewController : public hv::ViewController,
                                  public hv::TableViewDelegate,
                                  public CommentCellDelegate,
                                  public CommentSendViewDelegate {
public:
    static constexpr const char* kStoryboard = "Announcement";
    static constexpr const char* kIdentifier = "annLeaveMsgVC";

    std::optional<long long> docID;

    CommentsViewController();
    ~CommentsViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Each comment is a section under its commenter's header.
    // The commenter's header over each comment; none while there are no comments.
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;

    bool zanBtnClick(CommentCountButton& button) override;
    void hasZanWithBtn(HtmlDocMessage& message) override;
    void noLogin() override;
    void sendOK() override;
    hv::ViewController* leaveMsgHostController() override { return this; }

    const std::vector<HtmlDocMsgHeightPtr>& msgArray() const { return list_->rows(); }
    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<CommentInputHost>& commentInput() const { return input_; }
    PagedList& pagedList() { return list_->paging(); }

private:
    HtmlDocMsgHeightPtr rowFor(HtmlDocMessage&& message) const;

    std::shared_ptr<hv::TableView> tableView_;
    std::shared_ptr<RecordList<HtmlDocMessage, HtmlDocMsgHeightPtr>> list_;
    std::vector<std::shared_ptr<HtmlDocMessage>> zanArray_;  // liked here, kept across refreshes
    std::shared_ptr<CommentInputHost> input_;
    std::unique_ptr<KeyboardDismissTap> dismissTap_;
};

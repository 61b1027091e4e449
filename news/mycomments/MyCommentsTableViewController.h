#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "news/comments/HtmlDocMsgHeight.h"
#include "news/mycomments/MyCommentCell.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The comments the logged-in employee wrote, ten a page, each with its likes, the
// author's reply and a link to the announcement it was written under.
class MyCommentsTableViewController : public hv::TableViewController, public MyCommentCellDelegate {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "myLeaveMsg";

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void myMsgZanBtnClick(CommentCountButton& button) override;
    void hasZanWithBtn(HtmlDocMessage& message) override;
    void titleBtnClick(hv::Button& link) override;
    hv::ViewController* myLeaveMsgHost() override { return this; }
    void queryAnnounceById(const std::string& docId, hv::Button& btn);

    const std::vector<HtmlDocMsgHeightPtr>& msgArray() const { return list_->rows(); }
    // Per row: the announcement's id, "" without a title.
    std::vector<std::string> docIds() const;
    PagedList& pagedList() { return list_->paging(); }

private:
    std::optional<std::size_t> rowOf(hv::View& control) const;
    HtmlDocMsgHeightPtr rowFor(HtmlDocMessage&& message) const;

    std::shared_ptr<RecordList<HtmlDocMessage, HtmlDocMsgHeightPtr>> list_;
    std::vector<std::shared_ptr<HtmlDocMessage>> zanArray_;
};

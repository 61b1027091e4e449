#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "news/comments/HtmlDocMsgHeight.h"
#include "news/mycomments/MyCommentCell.h"
#include "platform/ui/TableViewController.h"

class PagedList;

// The comments the logged-in employee wrote, ten a page, each with its likes, the
// author's reply and a link to the announcement it was written under.
class MyCommentsTableViewController : public hv::TableViewController, public MyCommentCellDelegate {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "myLeaveMsg";

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;

    void myMsgZanBtnClick(CommentCountButton& button) override;
    void hasZanWithBtn(HtmlDocMessage& message) override;
    void titleBtnClick(hv::Button& link) override;
    hv::ViewController* myLeaveMsgHost() override { return this; }
    void queryAnnounceById(const std::string& docId, hv::Button& btn);

    const std::vector<HtmlDocMsgHeightPtr>& msgArray() const { return msgArray_; }
    const std::vector<std::string>& docIds() const { return docIds_; }
    PagedList& pagedList() { return *paged_; }

private:
    std::optional<std::size_t> rowOf(hv::View& control) const;

    std::vector<HtmlDocMsgHeightPtr> msgArray_;
    std::vector<std::string> docIds_;  // per row: the announcement's id, "" without a title
    std::vector<std::shared_ptr<HtmlDocMessage>> zanArray_;
    std::shared_ptr<PagedList> paged_;
};

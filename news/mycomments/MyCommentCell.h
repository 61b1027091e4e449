#pragma once
#include <memory>
#include <vector>

#include "news/comments/HtmlDocMsgHeight.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class TableView;
class ViewController;
}  // namespace hv
class CommentCountButton;

class MyCommentCellDelegate {
public:
    virtual ~MyCommentCellDelegate() = default;
    virtual void myMsgZanBtnClick(CommentCountButton& button) = 0;
    virtual void hasZanWithBtn(HtmlDocMessage& message) = 0;
    virtual void titleBtnClick(hv::Button& link) = 0;
    // The screen failures are shown over.
    virtual hv::ViewController* myLeaveMsgHost() = 0;
};

// One of the employee's own comments: portrait and name, the comment, its time and
// likes, the author's reply, and the announcement's title as a link.
class MyCommentCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "MyLeaveMsgCell";

    MyCommentCell();
    static std::shared_ptr<MyCommentCell> myLeaveMsgCellWithTableView(hv::TableView& table);

    // The extra height a row takes for the commenter's name and the title link.
    static double extraHeight(const HtmlDocMessage& message);

    // Builds the row, dropping the views of any earlier record.
    void setHeight(HtmlDocMsgHeightPtr height);
    const HtmlDocMsgHeightPtr& height() const { return height_; }
    std::weak_ptr<MyCommentCellDelegate> delegate;

    void myZanBtnClick(const std::shared_ptr<CommentCountButton>& button);
    void btnClickWithBtn(hv::Button& link);
    // Likes the row's comment; a refused session opens the login screen.
    void priseUPWithHtmlDocMsgHeight(const HtmlDocMsgHeightPtr& height);

    static MyCommentCell* cellOf(hv::View& view);
    const std::shared_ptr<CommentCountButton>& zanButton() const { return zanButton_; }
    const std::shared_ptr<hv::Button>& titleButton() const { return titleButton_; }

private:
    HtmlDocMsgHeightPtr height_;
    std::shared_ptr<CommentCountButton> zanButton_, button_;
    std::shared_ptr<hv::Button> titleButton_;
    std::vector<hv::ViewPtr> built_;
};

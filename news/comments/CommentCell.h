#pragma once
#include <memory>
#include <vector>

#include "news/comments/HtmlDocMsgHeight.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class ImageView;
class TableView;
}  // namespace hv
class CommentCountButton;
struct HtmlDocMessage;

// What a comment cell tells its host; every operation is optional.
class CommentCellDelegate {
public:
    virtual ~CommentCellDelegate() = default;
    // The like button was tapped; the host answers with `priseUPWithHtmlDocMsgHeight`.
    virtual bool zanBtnClick(CommentCountButton& button) { return false; }
    // A like succeeded.
    virtual void hasZanWithBtn(HtmlDocMessage& message) {}
    virtual void noLogin() {}
};

// One comment as a table row: the text, its time, the like button with its count
// and, when the author answered, the reply under "作者回復" with its time.
class CommentCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "LeaveMessageCell";

    CommentCell();
    static std::shared_ptr<CommentCell> leaveMessageCellWithTableView(hv::TableView& table);

    // Builds the row for this comment, dropping the views of any earlier one.
    void setHeight(HtmlDocMsgHeightPtr height);
    const HtmlDocMsgHeightPtr& height() const { return height_; }
    std::weak_ptr<CommentCellDelegate> delegate;
    bool isMyLeaveMsgTVC = false;

    void changeWithScale(double scale);
    // The cell a button of the row sits in.
    static CommentCell* cellOf(hv::View& view);
    void myZanBtnClick(const std::shared_ptr<CommentCountButton>& button);
    // Likes the row's comment: nothing is sent without a login (the host hears
    // `noLogin`); a failure changes nothing.
    void priseUPWithHtmlDocMsgHeight(const HtmlDocMsgHeightPtr& height);

    const std::shared_ptr<CommentCountButton>& zanButton() const { return zanButton_; }
    const std::shared_ptr<CommentCountButton>& button() const { return button_; }

private:
    void clearBuild();
    HtmlDocMsgHeightPtr height_;
    std::shared_ptr<CommentCountButton> zanButton_, button_;
    std::shared_ptr<hv::Label> questionLabel_, timeLabel_, authorLabel_, replyLabel_, replyTimeLabel_;
    std::shared_ptr<hv::View> replyBox_, bottomLine_;
    std::shared_ptr<hv::ImageView> replyMarker_;
    std::vector<hv::ViewPtr> built_;
};

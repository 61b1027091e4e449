#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "ui/fields/LinkTextView.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv
class MyMsgCellHeight;

class MyMsgCellDelegate {
public:
    virtual ~MyMsgCellDelegate() = default;
    // A tap on the message text away from its links.
    virtual void selectedPushToController(LinkTextView& textView) = 0;
};

// One message of the list: its text with tappable web links, its time and the
// unread mark.
class MyMsgCell : public hv::TableViewCell,
                  public LinkTextViewDelegate,
                  public hv::TextViewDelegate {
public:
    static constexpr const char* kIdentifier = "MyMsgCell";

    MyMsgCell();
    static std::shared_ptr<MyMsgCell> myMsgCellWithTableView(hv::TableView& table);

    void setMyMsgCellHeight(const MyMsgCellHeight& entry);
    std::weak_ptr<MyMsgCellDelegate> delegate;

    const std::shared_ptr<LinkTextView>& msgBodyTextView() const { return msgBodyTextView_; }
    const std::shared_ptr<hv::Label>& readLabel() const { return readLabel_; }
    const std::shared_ptr<hv::Label>& tailLabel() const { return tailLabel_; }

    // The time line as shown: "yyyy年M月d日 E ah:mm"; "" when the text does not read.
    static std::string shownTime(const std::string& serverTime);

    void clickLinkTextView(const std::string& link) override;
    void selectedPush(LinkTextView& textView) override;
    bool textViewShouldBeginEditing(hv::TextView& textView) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<LinkTextView> msgBodyTextView_;
    std::shared_ptr<hv::Label> readLabel_, tailLabel_;
};

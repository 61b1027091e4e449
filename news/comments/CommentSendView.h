#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
}

class CommentSendViewDelegate {
public:
    virtual ~CommentSendViewDelegate() = default;
    // The server accepted the comment.
    virtual void sendOK() {}
    // The screen that shows failures (and pushes the login screen).
    virtual hv::ViewController* leaveMsgHostController() = 0;
};

// The input in which a comment on a document is written and sent: at most 200
// UTF-16 units, the send button enabled only for text that is not blank.
class CommentSendView : public hv::View, public hv::TextViewDelegate {
public:
    static constexpr std::size_t kMaxLength = 200;

    explicit CommentSendView(hv::Rect frame);
    static std::shared_ptr<CommentSendView> create(hv::Rect frame);

    const std::shared_ptr<hv::TextView>& textView() const { return textView_; }
    const std::shared_ptr<hv::Button>& sendBtn() const { return sendBtn_; }
    const std::shared_ptr<hv::Button>& cancelBtn() const { return cancelBtn_; }
    std::optional<long long> docID;
    std::weak_ptr<CommentSendViewDelegate> delegate;
    // The last send was made while nobody was logged in.
    bool isSendClick = false;

    void sendBtnClick();
    void cancelBtnClick();
    // Enables the send button exactly for text that is not blank.
    void updateSendButton(const std::string& text);

    bool shouldChangeTextInRange(hv::TextView& view, hv::Range range, const std::string& replacement) override;
    void textViewDidChange(hv::TextView& view) override;

    // The replacement cut to `room` units: ASCII by code units, anything else by
    // whole composed characters.
    static std::string cutToRoom(const std::string& replacement, std::size_t room);

private:
    std::shared_ptr<hv::TextView> textView_;
    std::shared_ptr<hv::Button> sendBtn_, cancelBtn_;
};

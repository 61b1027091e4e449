#pragma once
#include <memory>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TextField.h"

namespace hv {
class TapGestureRecognizer;
class View;
class Window;
}  // namespace hv
class CommentSendView;
class CommentSendViewDelegate;

// What the detail screen and the comments list share around writing a comment: the
// bar with its "寫留言" field (which never edits but opens the input), the input
// below the screen's edge, and the grey mask in the window that dims everything
// above the open input (a tap on it closes the input). The mask and the keyboard
// observers are made once and go with the host.
class CommentInputHost : public hv::TextFieldDelegate, public std::enable_shared_from_this<CommentInputHost> {
public:
    static constexpr double kBarOffset = 100;   // the bar sits this far above the screen's bottom
    static constexpr double kInputHeight = 180;

    // Builds the bar (its field `fieldWidth` wide) and the input into `root`.
    static std::shared_ptr<CommentInputHost> create(const std::shared_ptr<hv::View>& root, double fieldWidth,
                                                    std::weak_ptr<CommentSendViewDelegate> inputDelegate,
                                                    std::optional<long long> docID);
    ~CommentInputHost() override;

    // The screen is about to show: the mask goes into the window; an input whose
    // last send met no login opens again.
    void appear(const std::shared_ptr<hv::Window>& window);
    // The screen went: the mask leaves the window.
    void disappear();

    void dismissMenu();
    // After a comment was accepted: closes the input and empties it.
    void closeAfterSend();

    bool textFieldShouldBeginEditing(hv::TextField& field) override;

    const std::shared_ptr<hv::View>& leaveMsgView() const { return leaveMsgView_; }
    const std::shared_ptr<hv::TextField>& leaveMsgText() const { return leaveMsgText_; }
    const std::shared_ptr<hv::View>& lineView() const { return lineView_; }
    const std::shared_ptr<CommentSendView>& leaveMsgTView() const { return leaveMsgTView_; }
    const std::shared_ptr<hv::View>& maskView() const { return maskView_; }
    bool isOpen() const { return singleTap_ != nullptr; }

private:
    void keyboardWillShow(const hv::Notification& note);
    void keyboardWillHide();
    void addTapWithView();
    void removeTapWithView();

    std::shared_ptr<hv::View> root_, leaveMsgView_, lineView_, maskView_;
    std::shared_ptr<hv::TextField> leaveMsgText_;
    std::shared_ptr<CommentSendView> leaveMsgTView_;
    std::shared_ptr<hv::TapGestureRecognizer> singleTap_;
    hv::ObserverToken showToken_ = 0, hideToken_ = 0;
};

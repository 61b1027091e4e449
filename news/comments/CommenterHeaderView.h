#pragma once
#include <memory>

#include "news/comments/HtmlDocMessage.h"
#include "platform/ui/View.h"

namespace hv {
class ImageView;
class Label;
}  // namespace hv

// The commenter above a comment: a round portrait and the name.
class CommenterHeaderView : public hv::View {
public:
    explicit CommenterHeaderView(hv::Rect frame);

    void setMessage(std::shared_ptr<HtmlDocMessage> message);
    const std::shared_ptr<HtmlDocMessage>& message() const { return message_; }
    void changeWithScale(double scale);

    const std::shared_ptr<hv::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<hv::Label>& label() const { return label_; }
    // The picture for a commenter whose portrait does not come: the record carries no
    // sex, so a neutral one, whoever looks at it.
    static constexpr const char* kNoPortrait = "placeholder";

private:
    std::shared_ptr<hv::ImageView> imgView_;
    std::shared_ptr<hv::Label> label_;
    std::shared_ptr<HtmlDocMessage> message_;
    double imgViewWidth_ = 40;
};

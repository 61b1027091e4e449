#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
}  // namespace hv

// A message category row: icon, title and unread badge; the host styles and fills them.
class MessageCategoryCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "msgCCell";

    MessageCategoryCell();
    static std::shared_ptr<MessageCategoryCell> create() { return std::make_shared<MessageCategoryCell>(); }

    const std::shared_ptr<hv::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<hv::Label>& txtLabel() const { return txtLabel_; }
    const std::shared_ptr<hv::Label>& msgCountLabel() const { return msgCountLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<hv::ImageView> imgView_;
    std::shared_ptr<hv::Label> txtLabel_, msgCountLabel_;
};

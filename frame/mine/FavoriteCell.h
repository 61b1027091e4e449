#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class ImageView;
}  // namespace hv

// A row of the favourites list: a picture at the left, a title, a second line
// (summary, shop name or address) and a note (time, prices or stars). Announcements
// without a picture start their texts at the cell's edge.
class FavoriteCell : public hv::TableViewCell {
public:
    static constexpr double kTextLeadingWithPicture = 117;
    static constexpr double kTextLeadingPlain = 10;

    explicit FavoriteCell(std::string reuseIdentifier);

    const std::shared_ptr<hv::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<hv::Label>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<hv::Label>& noteLabel() const { return noteLabel_; }
    const std::shared_ptr<hv::ImageView>& pictureView() const { return pictureView_; }

    // Shows the picture of `url` (the "placeholder" picture until it arrives), or
    // hides the picture and moves the texts to the edge when `url` is empty.
    void showPicture(const std::string& url);
    double textLeading() const { return textLeading_; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<hv::Label> titleLabel_, subtitleLabel_, noteLabel_;
    std::shared_ptr<hv::ImageView> pictureView_;
    double textLeading_ = kTextLeadingPlain;
};

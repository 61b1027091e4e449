/*
 * Shows a fixed-size picture with its title beside it: the constructor puts both views into the
 * content view, and each layout pass sets their frames.
 */
#include "ui/lists/InsurancePolicyCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

InsurancePolicyCell::InsurancePolicyCell(const std::string& identifier)
    : hv::TableViewCell(Style::Default, identifier) {
    policyImage = std::make_shared<hv::ImageView>();
    policyTitleLabel = std::make_shared<hv::Label>();
    contentView()->addSubview(policyImage);
    contentView()->addSubview(policyTitleLabel);
}

void InsurancePolicyCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    policyImage->setFrame(hv::Rect(8, 5, 50, 35));
    // The title starts 8 past the picture (8 + 50 + 8 = 66) and keeps 8 free on the right, hence
    // 74.
    policyTitleLabel->setFrame(hv::Rect(66, 5, width - 74, 35));
}

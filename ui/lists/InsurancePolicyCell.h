#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
}  // namespace hv

// A policy announcement row: its small picture and its title. Also the row of the
// union's policy list, which reuses it under its own identifier.
class InsurancePolicyCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "insurancePolicyCell";
    static constexpr double kHeight = 45;

    explicit InsurancePolicyCell(const std::string& identifier = kIdentifier);
    const char* kind() const override { return "InsurancePolicyCell"; }
    void layoutSubviews() override;

    std::shared_ptr<hv::ImageView> policyImage;
    std::shared_ptr<hv::Label> policyTitleLabel;
};

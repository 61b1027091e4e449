#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

struct DatingInterest;
namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv

// A mutual like: two round pictures side by side and the congratulation.
class MutualLikingCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "MutualLikingCell";
    static constexpr double kHeight = 87;

    MutualLikingCell();
    ~MutualLikingCell() override;
    static std::shared_ptr<MutualLikingCell> MutualLikingCellWithTableView(hv::TableView& table);
    void setDatingInterest(const DatingInterest& interest);

    std::shared_ptr<hv::ImageView> imgViewOfYou, imgViewOfHim;
    std::shared_ptr<hv::Label> infoLabel;

private:
    unsigned long long shown_ = 0;  // which fill a late picture belongs to
};

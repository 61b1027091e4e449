#pragma once
#include <memory>
#include <vector>

#include "news/contributions/ContributeRankData.h"
#include "platform/ui/TableViewCell.h"

class KWFormView;
namespace hv {
class ImageView;
class Label;
class TableView;
class View;
}  // namespace hv

// A card of the division ranking: badge, division and the grid of its figures.
class DeptRankCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "DeptRankCell";
    static constexpr double kHeight = 83;

    DeptRankCell();
    const char* kind() const override { return "DeptRankCell"; }
    static std::shared_ptr<DeptRankCell> deptRankCellWithTableView(hv::TableView& table);
    void loadData(const ContributeRankData* record);
    // The figures grid: submitted, accepted, rate.
    std::shared_ptr<KWFormView> createTableView(const std::vector<ContributeRankData>& records);

    std::shared_ptr<hv::View> bgView, tabV;
    std::shared_ptr<hv::ImageView> rankImg;
    std::shared_ptr<hv::Label> rankText, deptLab;
};

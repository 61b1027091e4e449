#pragma once
#include <memory>
#include <vector>

#include "news/contributions/RankCell.h"

class TextGridView;

// A card of the division ranking: badge, division and the grid of its figures.
class DeptRankCell : public RankCell {
public:
    static constexpr const char* kIdentifier = "DeptRankCell";
    static constexpr double kHeight = 83;

    DeptRankCell();
    const char* kind() const override { return "DeptRankCell"; }
    static std::shared_ptr<DeptRankCell> deptRankCellWithTableView(hv::TableView& table);
    void loadData(const ContributeRankData* record);
    // The figures grid: submitted, accepted, rate.
    std::shared_ptr<TextGridView> createTableView(const std::vector<ContributeRankData>& records);

    std::shared_ptr<hv::View> tabV;
    std::shared_ptr<hv::Label> deptLab;
};

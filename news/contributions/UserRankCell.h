#pragma once
#include <memory>

#include "news/contributions/RankCell.h"

// A card of the employee ranking: badge, portrait, number and name, department, count.
class UserRankCell : public RankCell {
public:
    static constexpr const char* kIdentifier = "UserRankCell";
    static constexpr double kHeight = 61;

    UserRankCell();
    const char* kind() const override { return "UserRankCell"; }
    static std::shared_ptr<UserRankCell> userRankCellWithTableView(hv::TableView& table);
    void loadData(const ContributeRankData* record);
    // A portrait below the server's download folder.
    static std::string portraitAddress(const std::string& portraitPath);

    std::shared_ptr<hv::ImageView> headImg;
    std::shared_ptr<hv::Label> empLab, deptLab, totalLab;
};

#pragma once
#include <memory>

#include "news/contributions/ContributeRankData.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
class View;
}  // namespace hv

// A card of the employee ranking: badge, portrait, number and name, department, count.
class UserRankCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "UserRankCell";
    static constexpr double kHeight = 61;

    UserRankCell();
    const char* kind() const override { return "UserRankCell"; }
    static std::shared_ptr<UserRankCell> userRankCellWithTableView(hv::TableView& table);
    void loadData(const ContributeRankData* record);
    // A portrait below the server's download folder.
    static std::string portraitAddress(const std::string& portraitPath);

    std::shared_ptr<hv::View> bgView;
    std::shared_ptr<hv::ImageView> rankImg, headImg;
    std::shared_ptr<hv::Label> rankText, empLab, deptLab, totalLab;
};

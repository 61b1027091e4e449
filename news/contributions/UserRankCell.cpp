/*
 * Lays out one employee's row on the shared card and fills it from a ranking record. The frames
 * are set once, in the constructor, from the screen width. loadData writes each label and the
 * portrait again, because a dequeued cell still holds the row it showed before.
 */
#include "news/contributions/UserRankCell.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "news/NewsLabels.h"
#include "platform/foundation/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

std::string UserRankCell::portraitAddress(const std::string& portraitPath) {
    // No portrait: the row keeps its stand-in and asks nothing.
    if (portraitPath.empty()) return {};
    const AppDelegate& app = AppDelegate::shared();
    return MixUtil::appendPathComponent(MixUtil::appendPathComponent(app.baseUrlStr, app.baseDownLoadPathStr),
                                        portraitPath);
}

UserRankCell::UserRankCell()
    : RankCell(kIdentifier, hv::Rect(5, 3, hv::Screen::bounds().size.width - 20, 55), hv::Rect(5, 5, 45, 45)) {
    double w = hv::Screen::bounds().size.width;
    headImg = std::make_shared<hv::ImageView>(hv::Rect(55, 7, 40, 40));
    headImg->setAccessibilityLabel("頭像");
    bgView->addSubview(headImg);
    // On a screen 320 wide the card is 300 wide: name and department run from 100 to 220, the
    // count from 230 to 290.
    empLab = NewsLabels::addTo(*bgView, hv::Rect(100, 5, w - 200, 21));
    deptLab = NewsLabels::addTo(*bgView, hv::Rect(100, 28, w - 200, 21));
    totalLab = NewsLabels::addTo(*bgView, hv::Rect(w - 90, 16, 60, 21));
}

std::shared_ptr<UserRankCell> UserRankCell::userRankCellWithTableView(hv::TableView& table) {
    return dequeue<UserRankCell>(table);
}

void UserRankCell::loadData(const ContributeRankData* record) {
    if (!record) return;
    showRank(*record);
    // Any value other than "1", a missing one included, selects woman.png.
    auto placeholder = hv::Image::named(record->empSex == std::string("1") ? "man.png" : "woman.png");
    hv::ImageLoader::shared().setImageWithURL(headImg, portraitAddress(record->portraitPath.value_or("")), placeholder);
    empLab->setText(hv::format("  %@   %@", record->empNo.value_or(""), record->empName.value_or("")));
    deptLab->setText(hv::format("  %@", record->topDeptName.value_or("數據異常")));
    // A missing count leaves the unit alone on the label; it is not shown as 0.
    totalLab->setText(hv::format("%@篇", record->userConNum ? std::to_string(*record->userConNum) : std::string()));
}

/*
 * Lays out and fills the list row of one activity. The constructor fixes the frames from the
 * screen width, and activityCellWithTableView hands out a recycled cell or a new one.
 * setActivityModel must then run for each row: it sets every value that depends on the activity,
 * so nothing of an earlier row remains.
 */
#include "campus/activities/ActivityInfoCell.h"

#include "campus/activities/Activity.h"
#include "campus/activities/ActivityText.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

ActivityInfoCell::ActivityInfoCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    image = std::make_shared<hv::ImageView>(hv::Rect(8, 8, 86, 64));
    // The title starts at 102 and is W - 150 wide, so it ends at W - 48, exactly where the sign-up
    // mark begins.
    titleLabel = std::make_shared<hv::Label>(hv::Rect(102, 6, W - 150, 21));
    titleLabel->setFont(hv::Font::systemFontOfSize(15));
    timeLabel = std::make_shared<hv::Label>(hv::Rect(102, 30, W - 110, 18));
    timeLabel->setFont(hv::Font::systemFontOfSize(12));
    timeLabel->setTextColor(hv::Color::gray());
    totalLabel = std::make_shared<hv::Label>(hv::Rect(102, 52, 80, 18));
    totalLabel->setFont(hv::Font::systemFontOfSize(12));
    signUpLabel = std::make_shared<hv::Label>(hv::Rect(190, 52, 80, 18));
    signUpLabel->setFont(hv::Font::systemFontOfSize(12));
    isEnterImg = std::make_shared<hv::ImageView>(hv::Rect(W - 48, 6, 40, 40));
    isEnterImg->setImage(hv::Image::named("activity_entered"));
    isEnterImg->setAccessibilityLabel("已報名");
    for (const hv::ViewPtr& v :
         std::initializer_list<hv::ViewPtr>{image, titleLabel, timeLabel, totalLabel, signUpLabel, isEnterImg})
        contentView()->addSubview(v);
}

std::shared_ptr<ActivityInfoCell> ActivityInfoCell::activityCellWithTableView(hv::TableView& table) {
    // The cast gives null both when the table has no cell to reuse and when the cell is of another
    // type; either way a new one is made.
    auto cell = std::dynamic_pointer_cast<ActivityInfoCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<ActivityInfoCell>();
}

void ActivityInfoCell::setActivityModel(const Activity& activity) {
    titleLabel->setText(activity.activityName);
    timeLabel->setText(ActivityText::signUpPeriod(activity));
    totalLabel->setText(ActivityText::people(activity.enterLimit));
    signUpLabel->setText(ActivityText::people(activity.enterCount));
    isEnterImg->setHidden(activity.isEnter == "N");
    // Clears the cover of the row this cell showed before; without it an activity that has no
    // cover path would keep the old picture.
    image->setImage(nullptr);
    if (!activity.coverImgPath.empty())
        hv::ImageLoader::shared().setImageWithURL(image, ActivityText::downloadUrl(activity.coverImgPath),
                                                  hv::Image::named("placeholder"));
}

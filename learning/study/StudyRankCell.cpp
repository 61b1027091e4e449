/*
 * Fills one row of the ranking with place, head picture, name and study time. A table gets its
 * cell from rankCellWithTableView and then calls setRanking, which sets every part anew, so a
 * reused cell shows nothing of its former learner. showPlace and lengthText work from their
 * arguments alone.
 */
#include "learning/study/StudyRankCell.h"

#include <algorithm>
#include <cstdlib>

#include "core/MixUtil.h"
#include "learning/catalogue/CoverCache.h"
#include "learning/study/UserStudyRanking.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

StudyRankCell::StudyRankCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    rankView = std::make_shared<hv::View>(hv::Rect(10, 25, 50, 30));
    headImage = std::make_shared<hv::ImageView>(hv::Rect(65, 10, 60, 60));
    // Half the side of 60 makes the picture round, which also needs the clipping below.
    headImage->setCornerRadius(30);
    headImage->setClipsToBounds(true);
    nameLabel = std::make_shared<hv::Label>(hv::Rect(135, 18, 230, 20));
    studyLengthLabel = std::make_shared<hv::Label>(hv::Rect(135, 44, 230, 18));
    studyLengthLabel->setFont(hv::Font::systemFontOfSize(13));
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{rankView, headImage, nameLabel, studyLengthLabel})
        contentView()->addSubview(v);
    setBackgroundColor(hv::Color::clear());
}

std::shared_ptr<StudyRankCell> StudyRankCell::rankCellWithTableView(hv::TableView& table) {
    // The cast gives null both for an empty queue and for a cell of another type; either way a new
    // cell is made.
    auto cell = std::dynamic_pointer_cast<StudyRankCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<StudyRankCell>();
}

void StudyRankCell::showPlace(hv::View& area, const std::string& place, double width) {
    while (!area.subviews().empty()) area.subviews().back()->removeFromSuperview();
    // An empty place leaves the area blank, as the old content is already gone.
    if (place.empty()) return;
    if (place == "1" || place == "2" || place == "3") {
        auto badge = std::make_shared<hv::ImageView>(hv::Rect(0, 0, 30, 30));
        badge->setImage(hv::Image::named("rank" + place + ".png"));
        // The badge is a picture, so the label gives screen readers the place.
        badge->setAccessibilityLabel("第" + place + "名");
        area.addSubview(badge);
        return;
    }
    auto number = std::make_shared<hv::Label>(hv::Rect(7, 0, width, 30));
    number->setFont(hv::Font::boldSystemFontOfSize(14));
    number->setTextColor(hv::Color::white());
    number->setText(place);
    area.addSubview(number);
}

std::string StudyRankCell::lengthText(const std::string& milliseconds) {
    // Text that is no number counts as 0. Clamping comes before the narrowing to 32 bits, so large
    // values stop at the maximum instead of wrapping: "3725000" gives 3725 seconds.
    const long long seconds = std::clamp(std::atoll(milliseconds.c_str()) / 1000, 0LL, 2147483647LL);
    return "學習時長:" + MixUtil::getTimeLength(std::int32_t(seconds));
}

void StudyRankCell::setRanking(const UserStudyRanking& ranking, std::size_t place) {
    nameLabel->setText(ranking.empNo + "--" + ranking.empName);
    showPlace(*rankView, std::to_string(place), 50);
    // Any value other than "1", an empty one included, gets the second picture.
    auto placeholder = hv::Image::named(ranking.empSex == "1" ? "man.png" : "woman.png");
    // Head images lie in the learning server's download folder.
    if (ranking.portraitPath.empty()) headImage->setImage(placeholder);
    else hv::ImageLoader::shared().setImageWithURL(headImage, CoverCache::remoteAddress(ranking.portraitPath), placeholder);
    studyLengthLabel->setText(lengthText(ranking.studyLength));
}

/*
 * Lays out a table row for a mutual like and fills it from a DatingInterest. Cells are reused, so
 * a picture requested for one row can arrive when the cell already stands for another; a fill
 * counter checked by the loader callbacks sorts those out. A cell is fetched from the table first
 * and then filled.
 */
#include "matchmaking/messages/MutualLikingCell.h"

#include "core/DownloadAddress.h"
#include "core/records/User.h"
#include "matchmaking/records/DatingInterest.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
// The radius of 30 is half the 60-point side, which makes the square a circle, and clipping cuts
// the picture to it.
std::shared_ptr<hv::ImageView> circle(double x, hv::Color ground) {
    auto view = std::make_shared<hv::ImageView>(hv::Rect(x, 13, 60, 60));
    view->setBorderColor(hv::Color::white());
    view->setBorderWidth(2);
    view->setCornerRadius(30);
    view->setClipsToBounds(true);
    view->setBackgroundColor(ground);
    return view;
}
}  // namespace

MutualLikingCell::MutualLikingCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    imgViewOfYou = circle(10, hv::Color::red());
    // The circles span 10 to 70 and 50 to 110, so they overlap by 20 points, and the label starts
    // clear of them at 120.
    imgViewOfHim = circle(50, hv::Color::rgb(0, 0, 255));
    infoLabel = std::make_shared<hv::Label>(hv::Rect(120, 10, W - 130, 66));
    infoLabel->setFont(hv::Font::systemFontOfSize(14));
    infoLabel->setNumberOfLines(3);
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{imgViewOfYou, imgViewOfHim, infoLabel})
        contentView()->addSubview(v);
}

MutualLikingCell::~MutualLikingCell() { HV_LOG("MutualLikingCell---------------"); }

std::shared_ptr<MutualLikingCell> MutualLikingCell::MutualLikingCellWithTableView(hv::TableView& table) {
    // An empty queue and a cell of another class both end as null after the cast, and a new cell
    // is built.
    auto cell = std::dynamic_pointer_cast<MutualLikingCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<MutualLikingCell>();
}

void MutualLikingCell::setDatingInterest(const DatingInterest& interest) {
    infoLabel->setText("恭喜！你和" + interest.empName + "互相喜歡啦！點擊查看ta的詳細信息。");
    const std::string ownSex = User::stored().value_or(User{}).empSex;
    // Each fill takes a new number: if row A took 1 and the cell is refilled for row B with 2, a
    // late picture for A finds 1 against 2 and is dropped.
    const unsigned long long fill = ++shown_;
    // The first circle is the user's own picture, the second the other's: a picture that
    // does not load falls back to the default of each one's sex. Without a path the circle
    // stays empty on its ground, never showing the member of the row this one was before.
    auto load = [&](const std::shared_ptr<hv::ImageView>& view, const std::string& path, const char* fallback) {
        if (path.empty()) return view->setImage(nullptr);
        view->setImage(hv::Image::named("placeholder"));
        hv::ImageLoader::shared().loadImage(
            DownloadAddress::of(path), hv::guarded(this, [this, view, fill, fallback = std::string(fallback)](hv::ImagePtr image) {
                if (fill == shown_) view->setImage(image ? image : hv::Image::named(fallback));
            }));
    };
    // Own sex "0" gives woman.png here and man.png for the other circle, "1" the reverse.
    load(imgViewOfYou, interest.userImgPath, ownSex == "0" ? "woman.png" : "man.png");
    load(imgViewOfHim, interest.userLikeImgPath, ownSex == "1" ? "woman.png" : "man.png");
}

/*
 * Lays out a member's row once in the constructor and fills it again for each member the reused
 * cell shows. Text is set at once, while the picture starts as a placeholder and is replaced when
 * the load answers, provided the cell still shows that member. The factory method hides the like
 * count, so a table that wants it must turn it on after getting the cell.
 */
#include "matchmaking/entry/MeetingRankingCell.h"

#include "matchmaking/records/DatingMember.h"
#include "matchmaking/records/MemberLook.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
constexpr double kRankWidth = 40;
// With 10 points above and below, the picture fills the row height of 116.
constexpr double kPictureSide = 96;
}  // namespace

MeetingRankingCell::MeetingRankingCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    rankLabel = std::make_shared<hv::Label>(hv::Rect(0, 48, kRankWidth, 21));
    rankLabel->setTextAlignment(hv::TextAlignment::Center);
    rankLabel->setFont(hv::Font::boldSystemFontOfSize(18));
    imgView = std::make_shared<hv::ImageView>(hv::Rect(kRankWidth, 10, kPictureSide, kPictureSide));
    const double left = kRankWidth + kPictureSide + 10;
    // The texts start at 40 + 96 + 10 = 146. The name stops 70 points short of the right edge to
    // leave room for the thumb, which starts 60 points from it.
    nameLabel = std::make_shared<hv::Label>(hv::Rect(left, 10, W - left - 70, 21));
    nameLabel->setFont(hv::Font::systemFontOfSize(16));
    descLabel = std::make_shared<hv::Label>(hv::Rect(left, 36, W - left - 8, 18));
    descLabel->setFont(hv::Font::systemFontOfSize(13));
    descLabel->setTextColor(hv::Color::gray());
    loveDecLabel = std::make_shared<hv::Label>(hv::Rect(left, 58, W - left - 8, 40));
    loveDecLabel->setFont(hv::Font::systemFontOfSize(13));
    loveDecLabel->setNumberOfLines(2);
    zanImgView = std::make_shared<hv::ImageView>(hv::Rect(W - 60, 10, 18, 18));
    zanImgView->setImage(hv::Image::named("link_zanB"));
    zanNumLabel = std::make_shared<hv::Label>(hv::Rect(W - 40, 10, 36, 18));
    zanNumLabel->setFont(hv::Font::systemFontOfSize(13));
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{rankLabel, imgView, nameLabel, descLabel,
                                                                   loveDecLabel, zanImgView, zanNumLabel})
        contentView()->addSubview(v);
}

std::shared_ptr<MeetingRankingCell> MeetingRankingCell::meetingRankingCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<MeetingRankingCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    // The cast gives null both for an empty queue and for a cell of another type, and a new cell
    // is made in either case.
    if (!cell) cell = std::make_shared<MeetingRankingCell>();
    // A queued cell keeps its last user's settings. Only the like count is reset here, so a table
    // that hides the rank has to say so for its cells itself.
    cell->setShowZanNum(false);
    return cell;
}

void MeetingRankingCell::setRankNum(long long rank) {
    rankNum_ = rank;
    rankLabel->setText(std::to_string(rank));
}

void MeetingRankingCell::setShowZanNum(bool show) {
    showZanNum_ = show;
    zanNumLabel->setHidden(!show);
    zanImgView->setHidden(!show);
}

void MeetingRankingCell::setHiddenRankNum(bool hidden) {
    rankLabel->setHidden(hidden);
    hv::Rect frame = imgView->frame();
    // The left edge is worked out from the flag and not shifted from where it was, so repeated
    // calls give the same place: 0 when hidden, 40 when shown. The labels stay where they are.
    imgView->setFrame(hv::Rect(hidden ? 0 : kRankWidth, frame.y(), frame.width(), frame.height()));
}

void MeetingRankingCell::setDatingMember(const DatingMember& member) {
    descLabel->setText(MemberLook::descriptionLine(member, hv::Date::now()));
    nameLabel->setText(MemberLook::name(member));
    loveDecLabel->setText(member.loveDeclaration);
    zanNumLabel->setText(MemberLook::likeCount(member));

    // A reused cell may get its earlier member's picture late: only the shown one counts.
    shownEmpNo_ = member.empNo;
    // The placeholder has no address, so the earlier member's must not remain while the new
    // picture loads.
    pictureAddress_.clear();
    imgView->setImage(hv::Image::named(MemberLook::kPlaceholder));
    MemberLook::loadPicture(member, MemberLook::Size::Small,
                            hv::guarded(this, [this, empNo = member.empNo](hv::ImagePtr image, const std::string& from) {
                                // If the cell went from member A to member B during A's load, A's
                                // answer finds B's number here and is dropped.
                                if (empNo != shownEmpNo_) return;
                                pictureAddress_ = from;
                                imgView->setImage(image);
                            }));
}

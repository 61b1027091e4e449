#include "matchmaking/messages/MeetingMsgDetailTableViewController.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"
#include "matchmaking/messages/MeetingRequestAnswer.h"
#include "matchmaking/messages/MeetingRequestTexts.h"
#include "matchmaking/records/DatingMember.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
constexpr double kButtonRowHeight = 60;


hv::TableViewCellPtr buttonRow(const std::shared_ptr<hv::Button>& button) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "MeetingMsgButtonRow");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(hv::Color::rgb(239, 239, 239, 0.1));
    cell->contentView()->addSubview(button);
    return cell;
}
}  // namespace

MeetingMsgDetailTableViewController::MeetingMsgDetailTableViewController()
    : hv::TableViewController(hv::TableView::Style::Grouped) {
    setHidesBottomBarWhenPushed(true);
}

void MeetingMsgDetailTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    const double W = hv::Screen::mainSize().width;
    auto make = [&](hv::Color ground, void (MeetingMsgDetailTableViewController::*action)()) {
        auto button = std::make_shared<hv::Button>();
        button->setFrame(hv::Rect(20, 10, W - 40, 40));
        button->setCornerRadius(6);
        button->setClipsToBounds(true);
        button->setBackgroundColor(ground);
        button->setTitleColor(hv::Color::white());
        button->addTarget(hv::ControlEvent::TouchUpInside, [this, action](hv::Control&) { (this->*action)(); });
        return button;
    };
    acceptBtn = make(MixUtil::colorFromHexRGB("365898"), &MeetingMsgDetailTableViewController::acceptBtnClick);
    refuseBtn = make(hv::Color::rgb(220, 80, 80), &MeetingMsgDetailTableViewController::refuseBtnClick);
    acceptCell_ = buttonRow(acceptBtn);
    refuseCell_ = buttonRow(refuseBtn);
}

void MeetingMsgDetailTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    queryMemberByEmpNo();
    setTitle(MeetingRequestTexts::detailTitle(item_.status));
    showState();
}

void MeetingMsgDetailTableViewController::showState() {
    auto looks = MeetingRequestTexts::detailButtons(item_.status, item_.state());
    if (!looks) return;
    MeetingRequestTexts::apply(*acceptBtn, looks->accept);
    MeetingRequestTexts::apply(*refuseBtn, looks->refuse);
}

void MeetingMsgDetailTableViewController::queryMemberByEmpNo() {
    ServerRequest::post(MeetingBoard::kMemberPath)
        .params(hv::Json{{"empNo", item_.otherEmpNo()}})
        .busy("加載中，請稍候。。。")
        .send(this, &MeetingMsgDetailTableViewController::memberArrived)
        .orElse(&MeetingMsgDetailTableViewController::memberFailed);
}

void MeetingMsgDetailTableViewController::memberArrived(const hv::Json& answer) {
    const hv::Json* member = hv::jsonFind(answer, "datingMember");
    datingMember = member && member->is_object() ? std::make_shared<DatingMember>(hv::recordFromJson<DatingMember>(*member))
                                                 : nullptr;
    pictureOpens_ = true;
    tableView()->reloadData();
}

void MeetingMsgDetailTableViewController::memberFailed(const hv::HttpError& error) {
    ErrorMessage::showError(error, true, this);
    pictureOpens_ = false;
    if (meetingCell) meetingCell->setImgViewCanTap(false);
}

std::size_t MeetingMsgDetailTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? 1 : 2;
}

hv::TableViewCellPtr MeetingMsgDetailTableViewController::cellForRowAtIndexPath(hv::TableView& table,
                                                                                hv::IndexPath path) {
    if (path.section == 1) return path.row == 0 ? acceptCell_ : refuseCell_;
    meetingCell = MeetingPerInfoCell::meetingPerInfoCellWithTableView(table);
    meetingCell->setShowChangeInfoBtn(false);
    meetingCell->setImgViewCanTap(pictureOpens_);
    meetingCell->setDelegate(std::weak_ptr<MeetingPerInfoCellDelegate>(
        std::shared_ptr<MeetingPerInfoCellDelegate>(hv::sharedFrom(this))));
    meetingCell->isMsg = true;
    meetingCell->setDatingMember(datingMember);
    return meetingCell;
}

std::optional<double> MeetingMsgDetailTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section == 1) return kButtonRowHeight;
    return MeetingPerInfoCell::heightFor(hv::Screen::mainSize().width);
}

void MeetingMsgDetailTableViewController::acceptBtnClick() { answer("Y"); }
void MeetingMsgDetailTableViewController::refuseBtnClick() { answer("N"); }

void MeetingMsgDetailTableViewController::answer(const std::string& state) {
    if (!datingMember || !datingMember->datingMemberId) {
        MixUtil::showError(MeetingRequestTexts::kNoProfile);
        return;
    }
    MeetingRequestAnswer::request(item_.type, item_.id(), item_.applyEmpNo(), state)
        .send(this, [this, state](const hv::Json&) {
            // The shown record takes the answer, so a later showing never offers it again.
            item_.setState(state);
            btnChangeState(state);
        })
        .orElse([this](const hv::HttpError& error) { ErrorMessage::showError(error, true, this); });
}

void MeetingMsgDetailTableViewController::btnChangeState(const std::string& state) {
    auto looks = MeetingRequestTexts::answered(state);
    if (!looks) return;
    MeetingRequestTexts::apply(*acceptBtn, looks->accept);
    MeetingRequestTexts::apply(*refuseBtn, looks->refuse);
}

void MeetingMsgDetailTableViewController::imgViewTap() {
    MeetingVIPInfoTableViewController::open(*this, item_.otherEmpNo(), nullptr);
}

/*
 * Fetches one member by employee number at every appearance and shows the answer in a six-section
 * table. The answer handler sets the permission state first, then fills the labels, the photo
 * strip and the head cell, and reloads the table last, because row counts, heights and texts
 * depend on that state. Labels, button, strip and head cell are created once and moved into new
 * table cells at each reload. The page also supplies the photo browser it pushes, from a list
 * rebuilt at each tap.
 */
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/member/MeetingLifeScrollView.h"
#include "matchmaking/records/MeetingRequestBody.h"
#include "matchmaking/records/MemberLike.h"
#include "matchmaking/records/MemberLook.h"
#include "matchmaking/records/OwnProfileId.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace {
constexpr double kRowHeight = 44;
// Values begin after the 8 point margin and this caption, at 102.
constexpr double kCaptionWidth = 94;

// The personal rows in order: organisation, address, degree, birthday, blood type,
// interests, then the contact data.
constexpr const char* kPersonalCaptions[] = {"所屬組織", "地址", "學歷", "生日", "血型",
                                             "興趣愛好", "QQ", "微信", "電話", "月收入"};

// Stands in for an empty value, so that a row is never blank.
std::string orNoData(const std::string& text) { return text.empty() ? std::string(MemberLook::kNoData) : text; }

// Labels start without a frame; they get one when their row is built.
std::shared_ptr<hv::Label> wrappingLabel() {
    auto label = std::make_shared<hv::Label>();
    label->setFont(hv::Font::systemFontOfSize(14));
    label->setNumberOfLines(0);
    return label;
}
}  // namespace

MeetingVIPInfoTableViewController::MeetingVIPInfoTableViewController() { setTitle("會員詳情"); }

void MeetingVIPInfoTableViewController::open(hv::ViewController& from, const std::string& empNo,
                                             std::shared_ptr<DatingMember> bySend) {
    // The number has to be in place before the page appears, since the query sent then uses it.
    Navigator::push<MeetingVIPInfoTableViewController>(from, MeetingBoard::kStoryboard, MeetingBoard::kMemberDetail,
                                                       [&](MeetingVIPInfoTableViewController& page) {
                                                           page.empNo = empNo;
                                                           page.datingMemberBySend = bySend;
                                                       });
}

void MeetingVIPInfoTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setAllowsSelection(false);
    // Kept for the life of the page and returned for section 0 at each reload, instead of being
    // taken from the table's reuse queue.
    headCell = std::make_shared<MeetingHeadImgCell>();
    lifePhotoScrollView = std::make_shared<MeetingLifeScrollView>(
        hv::Rect(0, 0, hv::Screen::mainSize().width, MeetingLifeScrollView::kHeight));
    lifePhotoScrollView->onTap = hv::guarded(this, [this](std::size_t index) { tapImgViewAndLarge(index); });
    // Walks over pointers to the label fields, so each field itself receives its new label.
    for (auto* label : {&loveDecLabel, &chooseStandardLabel, &chapterLabel, &adressLabel, &degressLabel, &birthdayLabel,
                        &bloodLabel, &habitsLabel, &qqNoLabel, &weChatLabel, &telLabel, &incomeLabel})
        *label = wrappingLabel();
    lookPersonalInfoBtn = std::make_shared<hv::Button>();
    lookPersonalInfoBtn->setTitle("請求查看私密信息");
    lookPersonalInfoBtn->setBackgroundColor(view()->tintColor());
    lookPersonalInfoBtn->setCornerRadius(6);
    lookPersonalInfoBtn->setClipsToBounds(true);
    lookPersonalInfoBtn->addTarget(hv::ControlEvent::TouchUpInside,
                                   hv::guarded(this, [this](hv::Control&) { lookpersonalInfoBtnClick(); }));
}

void MeetingVIPInfoTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Coming back from the photo browser also lands here, so the member is fetched and filled in
    // again.
    queryMemberByEmpNo();
}

void MeetingVIPInfoTableViewController::viewDidDisappear(bool animated) {
    hv::TableViewController::viewDidDisappear(animated);
    // Still shown when the photo browser was pushed over it; gone once popped.
    if (!navigationController()) datingMemberBySend.reset();
}

void MeetingVIPInfoTableViewController::queryMemberByEmpNo() {
    ServerRequest::post(MeetingBoard::kMemberPath)
        .params(hv::Json{{"empNo", empNo}})
        .busy("加載中，請稍候。。。")
        .loginOnExpiry()
        .send(this, &MeetingVIPInfoTableViewController::memberArrived);
}

void MeetingVIPInfoTableViewController::memberArrived(const hv::Json& answer) {
    const hv::Json* found = hv::jsonFind(answer, "datingMember");
    // An answer without a member object gives an empty record. The page then still draws, with the
    // no-data text in its rows, and later code can rely on a non-null member.
    member = std::make_shared<DatingMember>(found && found->is_object() ? hv::recordFromJson<DatingMember>(*found)
                                                                        : DatingMember());
    // Starts from a fresh object, so no height from the previous answer is carried over.
    datingMemberHeight = DatingMemberHeight();
    datingMemberHeight.setDatingMember(*member);

    // Withdrawn first and granted again only by status "Y". This has to be settled before the
    // labels are filled, because the visibility check reads it.
    openPerInfo = false;
    // A member without an authority record gives an empty status, which matches neither case
    // below.
    const std::string status = member->datAuthority ? member->datAuthority->status : std::string();
    if (status == "Y") {
        openPerInfo = true;
        lookPersonalInfoBtn->setHidden(true);
        lookPersonalInfoBtn->setEnabled(false);
    } else if (status == "W") {
        // A request is already waiting, so the button takes the same look as after a successful
        // send and can't be pressed.
        lookPersonalInfoBtn->setTitle(kRequestSent);
        lookPersonalInfoBtn->setAlpha(0.4);
        lookPersonalInfoBtn->setEnabled(false);
    }
    fillLabels();
    lifePhotoArray = member->lifePhotos();
    lifePhotoScrollView->setImgInfoArray(lifePhotoArray);
    headCell->delegate = std::weak_ptr<MeetingHeadImgCellDelegate>(hv::sharedFrom(this));
    headCell->datingMemberBySend = datingMemberBySend;
    // The cell gets the same record object as the page, not a copy, so a change made through
    // either is seen by both.
    headCell->setDatingMember(member);
    // Comes last: the table asks for row counts and heights again, and these read the fields set
    // above.
    tableView()->reloadData();
}

bool MeetingVIPInfoTableViewController::contactDataVisible() const {
    if (!member) return false;
    auto user = User::stored();
    // One of the three grounds is enough. Without a stored user only the first two can apply.
    return member->isPersonalPublic == "Y" || openPerInfo || (user && member->isOwnFor(*user));
}

void MeetingVIPInfoTableViewController::fillLabels() {
    // Dereferenced unchecked, so this may be called only after a member has been set.
    const DatingMember& m = *member;
    loveDecLabel->setText(orNoData(m.loveDeclaration));
    chooseStandardLabel->setText(orNoData(m.partnerRequirment));
    chapterLabel->setText(orNoData(m.orgnizeName));
    adressLabel->setText(orNoData(m.idCardAddress));
    degressLabel->setText(orNoData(m.degressName));
    bloodLabel->setText(orNoData(m.bloodTypeName));
    habitsLabel->setText(orNoData(m.intresting));
    // The birthday is parsed and written out anew; 3 May 1990 reads 1990年05月03日.
    birthdayLabel->setText(orNoData(MixUtil::convertDateToString(MixUtil::convertStringToDate(m.datBir), "yyyy年MM月dd日")));
    // Decided once for all four contact rows, so they are shown or hidden together.
    const bool visible = contactDataVisible();
    auto contact = [&](hv::Label& label, const std::string& value) {
        // While hidden, an empty value gets the same mark as a filled one, so the row doesn't tell
        // whether the member entered anything.
        label.setText(visible ? orNoData(value) : std::string(kHidden));
    };
    contact(*qqNoLabel, m.qqNo);
    contact(*weChatLabel, m.weChatNo);
    contact(*telLabel, m.mobilePhone);
    contact(*incomeLabel, m.incomeRangeName);
}

std::vector<std::shared_ptr<hv::Label>> MeetingVIPInfoTableViewController::personalLabels() const {
    // Must keep the order and length of the captions, as both are indexed by the row: row 6 pairs
    // the caption "QQ" with qqNoLabel.
    return {chapterLabel, adressLabel, degressLabel, birthdayLabel, bloodLabel,
            habitsLabel,  qqNoLabel,   weChatLabel,  telLabel,      incomeLabel};
}

std::size_t MeetingVIPInfoTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // Until the first answer no section has rows, so no cell is built without a member.
    if (!member) return 0;
    switch (section) {
    case 1: return lifePhotoArray.empty() ? 0 : 1;
    // Counted from the captions, so a new caption also needs a label at the same place in
    // personalLabels().
    case 4: return std::size(kPersonalCaptions);
    case 5: return contactDataVisible() ? 0 : 1;  // the request is offered only while the data are hidden
    default: return 1;
    }
}

std::string MeetingVIPInfoTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    switch (section) {
    // Without life photos the section has no row, and the title goes as well.
    case 1: return lifePhotoArray.empty() ? std::string() : "生活照";
    case 2: return "愛情宣言";
    case 3: return "擇偶標準";
    case 4: return "個人信息";
    default: return {};
    }
}

std::optional<double> MeetingVIPInfoTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    const DatingMemberHeight& h = datingMemberHeight;
    switch (path.section) {
    // On a 400 point screen the head row is 384 points high.
    case 0: return hv::Screen::mainSize().width * 0.96;
    case 1: return MeetingLifeScrollView::kHeight;
    case 2: return h.loveDecHeight;
    case 3: return h.chooseStandardHeight;
    case 4:
        // Rows 0, 1 and 5 are organisation, address and interests, which take their heights from
        // datingMemberHeight; the other personal rows keep the fixed 44 points.
        if (path.row == 0) return h.chapterHeight;
        if (path.row == 1) return h.addressHeight;
        if (path.row == 5) return h.habitsHeight;
        return kRowHeight;
    default: return kRowHeight;
    }
}

hv::TableViewCellPtr MeetingVIPInfoTableViewController::cellForRowAtIndexPath(hv::TableView& table,
                                                                              hv::IndexPath path) {
    if (path.section == 0) return headCell;
    const double W = hv::Screen::mainSize().width;
    // Asks the same method as the table does, so the contents are sized to the row they end up in.
    const double height = heightForRowAtIndexPath(table, path).value_or(kRowHeight);
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "meetingVIPRow");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    // These views outlive their cells. Each is taken out of the cell that held it before the last
    // reload, then framed and added to the new one.
    auto place = [&](const hv::ViewPtr& v, hv::Rect frame) {
        v->removeFromSuperview();
        v->setFrame(frame);
        cell->contentView()->addSubview(v);
    };
    switch (path.section) {
    case 1: place(lifePhotoScrollView, hv::Rect(0, 0, W, height)); break;
    case 2: place(loveDecLabel, hv::Rect(8, 8, W - 16, height - 16)); break;
    case 3: place(chooseStandardLabel, hv::Rect(8, 8, W - 16, height - 16)); break;
    case 4: {
        auto caption = std::make_shared<hv::Label>(hv::Rect(8, 0, kCaptionWidth, kRowHeight));
        caption->setText(kPersonalCaptions[path.row]);
        caption->setTextColor(hv::Color::gray());
        cell->contentView()->addSubview(caption);
        // At a width of 400 the value is 290 wide and ends at 392, 8 points from the edge. The
        // height leaves 8 points above and below, as in the two text sections.
        place(personalLabels()[path.row], hv::Rect(8 + kCaptionWidth, 8, W - kCaptionWidth - 16, height - 16));
        break;
    }
    case 5: place(lookPersonalInfoBtn, hv::Rect(16, 4, W - 32, kRowHeight - 8)); break;
    default: break;
    }
    return cell;
}

void MeetingVIPInfoTableViewController::lookpersonalInfoBtnClick() {
    auto user = User::stored();
    if (!member || !user) return;
    // Asking for another's contact data requires a profile of one's own; without one an alert is
    // shown and nothing is sent.
    if (!OwnProfileId::forEmployee(user->userNo)) {
        MemberLike::showProfileAlert(MemberLike::kProfileMessage);
        return;
    }
    // Disabled before sending, so a second tap can't send the request twice while the first is
    // under way. Only a failure enables it again.
    lookPersonalInfoBtn->setEnabled(false);
    ServerRequest::post(MeetingBoard::kSecretApplyPath)
        .params(MeetingRequestBody()
                    .add("datingMemberId", member->datingMemberId)
                    .add("deptNo", user->deptNo)
                    .add("empName", member->empName)
                    .add("empNo", member->empNo)
                    .json())
        .loginOnExpiry()
        .send(this, &MeetingVIPInfoTableViewController::applySent)
        .orElse(&MeetingVIPInfoTableViewController::applyFailed);
}

void MeetingVIPInfoTableViewController::applySent(const hv::Json&) {
    MixUtil::showSuccess("請求發送成功！");
    // The button is still disabled from the click, so only its look changes here. The next fetch
    // brings the server's own status.
    lookPersonalInfoBtn->setAlpha(0.4);
    lookPersonalInfoBtn->setTitle(kRequestSent);
}

void MeetingVIPInfoTableViewController::applyFailed(const hv::HttpError& error) {
    // Undoes the lock set by the click, so the user can try again.
    lookPersonalInfoBtn->setEnabled(true);
    ErrorMessage::showError(error, true, this);
}

void MeetingVIPInfoTableViewController::tapImgMeetingCell(const std::string& urlOrName, bool isURL) {
    // Index 0, because covers are put at the front of the browser's list.
    largeImage(0, urlOrName, isURL);
}

// With a cover, life photo 2 opens at browser index 3; without one, at 2.
void MeetingVIPInfoTableViewController::tapImgViewAndLarge(std::size_t index) {
    // The cover comes first in the browser.
    largeImage(index + (member && member->coverImgInfo ? 1 : 0), std::string(), true);
}

void MeetingVIPInfoTableViewController::largeImage(std::size_t index, const std::string& urlOrName, bool isURL) {
    // Rebuilt from the current member each time, since the browser reads its pictures from this
    // list through the page.
    photoArray.clear();
    // When the member has pictures, the given address or name is ignored; it serves only as the
    // single entry when there are none.
    if (member && !member->imgList.empty()) {
        // Two passes put the covers first and keep the given order within each group. The index
        // passed in counts on this order.
        for (const ImgInfo& img : member->imgList)
            if (img.isCoverImg == "Y") photoArray.push_back({nullptr, img.fullImgUrl()});
        for (const ImgInfo& img : member->imgList)
            if (img.isCoverImg != "Y") photoArray.push_back({nullptr, img.fullImgUrl()});
    } else if (isURL) {
        photoArray.push_back({nullptr, urlOrName});
    } else {
        // The default picture is a named image, not an address, so it is handed over ready-made
        // with an empty address.
        photoArray.push_back({hv::Image::named(urlOrName), std::string()});
    }
    // The browser is given only a weak reference to the page as its source.
    auto browser = PhotoBrowser::openingAt(std::weak_ptr<PhotoBrowserDataSource>(hv::sharedFrom(this)), index, true);
    if (auto nav = navigationController()) nav->pushViewController(browser, true);
}

std::optional<PhotoBrowserPhoto> MeetingVIPInfoTableViewController::photoBrowserPhotoAtIndex(PhotoBrowser&,
                                                                                            std::size_t index) {
    // An index past the end gives no photo instead of reading outside the list: with one picture,
    // index 1 is refused.
    if (index >= photoArray.size()) return std::nullopt;
    return photoArray[index];
}

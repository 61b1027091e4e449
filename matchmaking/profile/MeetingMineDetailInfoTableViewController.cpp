/*
 * Shows the user's own dating profile and lets them edit it in place. Finished fields write
 * straight into the held record; saveBtnEnable then compares that record with snapshot_ and lists
 * what is lacking. viewDidLoad builds the rows, viewWillAppear loads them and takes the snapshot,
 * and editState and cancelState unlock and lock the controls. Discarding copies the snapshot back,
 * while a successful save takes a new one. Cover and life photos share one panel, and the flags
 * largeImgTap_, largeImgTapBecomeBig_ and hasTap_ carry what a tap was for through the sheets,
 * pickers and browser.
 */
#include "matchmaking/profile/MeetingMineDetailInfoTableViewController.h"

#include "core/CodeTables.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/profile/DatingProfileRules.h"
#include "matchmaking/records/MemberLook.h"
#include "matchmaking/records/OwnProfileId.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/PhotoBrowser.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/bars/BackBarButton.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/fields/ReasonField.h"
#include "ui/forms/DiscardQuestion.h"
#include "ui/forms/RowStack.h"
#include "ui/pickers/PickerSheet.h"

namespace {

constexpr double kProfileLine = 44;
constexpr const char* kNoValue = "暫無數據";
constexpr const char* kDefaultCover = "link_addHeaderImgTip";
constexpr const char* kFreeTextHint = "請點擊進行編輯（不超過200字）";
constexpr const char* kPhotoNotice = "上傳真實照片獲得更多關注(最多12張)，長按刪除。";
constexpr const char* kChangeCover = "變更封面圖";
constexpr const char* kShowCover = "查看大圖";
constexpr const char* kCamera = "打開照相機";
constexpr const char* kAlbum = "從手機相冊中獲取";

std::string orNoValue(const std::string& text) { return text.empty() ? kNoValue : text; }

// Builds a caption and value row and hands the value label back through the reference, so
// fillReadOnly can set its text later. At a width of 320 the caption spans 15 to 115 and the value
// 115 to 305, leaving 15 at the right edge.
std::shared_ptr<hv::View> profileLine(double width, const std::string& caption, std::shared_ptr<hv::Label>& value) {
    auto line = std::make_shared<hv::View>(hv::Rect(0, 0, width, kProfileLine));
    auto title = std::make_shared<hv::Label>(hv::Rect(15, 0, 100, kProfileLine));
    title->setText(caption);
    title->setFont(hv::Font::systemFontOfSize(15));
    line->addSubview(title);
    value = std::make_shared<hv::Label>(hv::Rect(115, 0, width - 130, kProfileLine));
    value->setFont(hv::Font::systemFontOfSize(14));
    value->setTextAlignment(hv::TextAlignment::Right);
    value->setNumberOfLines(0);
    line->addSubview(value);
    return line;
}

}  // namespace

MeetingMineDetailInfoTableViewController::MeetingMineDetailInfoTableViewController() {
    setHidesBottomBarWhenPushed(true);
}

// Hands back the tokens collected in viewDidLoad, so the center holds no callbacks for a screen
// that is gone.
MeetingMineDetailInfoTableViewController::~MeetingMineDetailInfoTableViewController() {
    auto& center = hv::NotificationCenter::defaultCenter();
    for (auto token : observers_) center.removeObserver(token);
}

// The holder reaches the editor through the setup callback. It has to be in place before the
// screen appears, because viewWillAppear fills the fields from its record.
void MeetingMineDetailInfoTableViewController::open(hv::ViewController& from, const DatingMember& member) {
    DatingMemberHeight holder;
    holder.type = 1;
    holder.setDatingMember(member);
    Navigator::push<MeetingMineDetailInfoTableViewController>(
        from, MeetingBoard::kStoryboard, MeetingBoard::kProfileEditor,
        [&](MeetingMineDetailInfoTableViewController& editor) { editor.setDatingMemberHeight(holder); });
}

void MeetingMineDetailInfoTableViewController::setDatingMemberHeight(DatingMemberHeight holder) {
    holder_ = std::move(holder);
}

// Edits go through this reference into the held record itself, so saving has no separate step that
// collects the fields. The old values survive in snapshot_ alone.
DatingMember& MeetingMineDetailInfoTableViewController::member() { return holder_.editableMember(); }

// Builds the controls without any values; those come from loadData when the screen appears. Rows
// are added in the order they are meant to stand, and layoutRows places them at the end.
void MeetingMineDetailInfoTableViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("個人詳情");
    view()->setBackgroundColor(hv::Color::white());
    BackBarButton::install(*this, hv::guarded(this, [this] { leftBarItemClick(); }));
    rightBarItem_ = hv::BarButtonItem::withTitle(
        "編輯", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { rightBarItemClick(); }));
    navigationItem().setRightBarButtonItem(rightBarItem_);

    const double width = hv::Screen::mainSize().width;
    auto scroll = std::make_shared<hv::ScrollView>(view()->bounds());
    view()->addSubview(scroll);
    rows_ = std::make_unique<RowStack>(scroll);

    imgView_ = std::make_shared<hv::ImageView>(hv::Rect(0, 0, width, width * 0.94));
    imgView_->setAccessibilityLabel("封面圖");
    imgView_->setUserInteractionEnabled(true);
    imgView_->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { imgViewTap(); })));
    rows_->add(imgView_);

    // The dating set: a cover of its own and up to twelve life photos.
    lifePhotoView_ = std::make_shared<AttachmentPanel>(hv::Rect(0, 0, width, 130));
    AttachmentPanel& panel = *lifePhotoView_;
    // Keep this equal to the limit in DatingProfileRules: stripWidth drops the add button's place
    // at 12 photos.
    panel.setMaxPhotoNum(12);
    panel.setName("");
    panel.setPhotoItem({});
    panel.setShowProgress(true);
    panel.setNotice(kPhotoNotice);
    panel.setPhotoViewType(4);
    // shared_from_this needs a shared_ptr that already owns the controller, so this wiring cannot
    // move into the constructor.
    panel.setDelegate(shared_from_this());
    panel.setIsEdit(false);
    panel.scrollV->view = view();
    panel.isNoAround = true;
    panel.isSeparate = true;
    // The panel gets the same image view that stands in the cover row, so both work on one cover.
    panel.bigImgView = imgView_;
    // The 130 given at construction is a starting value; the real height is asked of the panel
    // once its settings are made.
    auto panelFrame = panel.frame();
    panelFrame.size.height = panel.photoBigViewHeight();
    panel.setFrame(panelFrame);
    rows_->add(lifePhotoView_);

    rows_->add(profileLine(width, "姓名：", realNameLabel_));
    rows_->add(profileLine(width, "性別：", sexLabel_));
    rows_->add(profileLine(width, "出生日期：", birthLabel_));
    rows_->add(profileLine(width, "地址：", adressLabel_));
    rows_->add(profileLine(width, "學歷：", degressLabel_));
    rows_->add(profileLine(width, "單位：", chapterLabel_));
    rows_->add(profileLine(width, "手機號：", telLabel_));

    // Held weakly: the controller owns the fields, and a strong pointer back would keep both alive
    // for good.
    auto delegate = std::weak_ptr<hv::TextFieldDelegate>(hv::sharedFrom(this));
    // Creates a field into the given member and returns its row. The text is right-aligned at
    // rest; the delegate methods switch it to the left while the user types.
    auto field = [&](std::shared_ptr<FormTextField>& into, const char* caption, const char* identifier) {
        into = std::make_shared<FormTextField>(hv::Rect(15, 0, width - 30, kProfileLine));
        into->setLeftText(caption);
        into->setLeftLabelFont(hv::Font::systemFontOfSize(15));
        into->setLabelSize(110, 30);
        into->setTextAlignment(hv::TextAlignment::Right);
        into->setAccessibilityIdentifier(identifier);
        into->setDelegate(delegate);
        // Each field stands in a row of its own, which also holds the field's hint.
        auto row = std::make_shared<hv::View>(hv::Rect(0, 0, width, kProfileLine));
        row->addSubview(into);
        rows_->add(row);
        return row;
    };
    // This row is kept because the height's hint is shown in it when editing starts.
    heightRow_ = field(heightTxtField_, "身高(cm)：", "height");
    field(bloodTxtField_, "血型：", "bloodType");
    field(zodiacTxtField_, "星座：", "constellation");
    field(incomeTxtField_, "月收入範圍：", "incomeRange");
    field(weChatTxtField_, "微信號：", "weChatNo");
    field(qqNoTxtField_, "QQ號：", "qqNo");

    // The pointer to member names the record field that the text belongs to, so one lambda serves
    // the three free texts.
    auto freeText = [&](std::shared_ptr<ReasonField>& into, const char* caption, const char* identifier,
                        std::string DatingMember::*target) {
        into = ReasonField::make(hv::Rect(0, 0, width, 60),
                                 {.caption = caption, .hint = kFreeTextHint, .identifier = identifier,
                                  .limit = kFreeTextLimit});
        // The callback is stored in the very field it reads, so it holds that field weakly to
        // avoid a cycle. The text is trimmed before it is kept, which makes a text of blanks count
        // as missing. The rows are laid out again because the text's height may have changed.
        into->onEnded(hv::guarded(this, [this, target, view = std::weak_ptr<ReasonField>(into)] {
            if (auto reason = view.lock()) member().*target = hv::Text::trim(reason->text());
            layoutRows();
            saveBtnEnable();
        }));
        rows_->add(into->view());
    };
    freeText(habitsTxtView_, "興趣愛好：", "intresting", &DatingMember::intresting);
    freeText(chooseStandTxtView_, "擇偶標準：", "partnerRequirment", &DatingMember::partnerRequirment);
    freeText(loveDecTxtView_, "愛情宣言：", "loveDeclaration", &DatingMember::loveDeclaration);

    auto publicRow = std::make_shared<hv::View>(hv::Rect(0, 0, width, kProfileLine));
    auto publicCaption = std::make_shared<hv::Label>(hv::Rect(15, 0, width - 100, kProfileLine));
    publicCaption->setText("公開私密信息：");
    publicRow->addSubview(publicCaption);
    showPersonalInfo_ = std::make_shared<hv::Switch>();
    showPersonalInfo_->setFrame(hv::Rect(width - 70, 6, 51, 31));
    showPersonalInfo_->setAccessibilityLabel("公開私密信息");
    // The switch writes its code into the record at once, since it has no end of editing to wait
    // for.
    showPersonalInfo_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) {
                                     member().isPersonalPublic = showPersonalInfo_->isOn() ? "Y" : "N";
                                     saveBtnEnable();
                                 }));
    publicRow->addSubview(showPersonalInfo_);
    rows_->add(publicRow);

    saveBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    saveBtn_->setFrame(hv::Rect(20, 0, width - 40, kProfileLine));
    saveBtn_->setTitle(std::string("保存"));
    saveBtn_->setCornerRadius(6);
    saveBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { saveBtnClick(); }));
    rows_->add(saveBtn_);
    saveHint_ = std::make_shared<hv::Label>(hv::Rect(20, 0, width - 40, 20));
    saveHint_->setFont(hv::Font::systemFontOfSize(13));
    saveHint_->setTextColor(hv::Color::red());
    saveHint_->setNumberOfLines(0);
    // Hidden until showSaveHint has something to say.
    saveHint_->setHidden(true);
    rows_->add(saveHint_);

    // One picker serves the three coded fields; offerCodes gives it new rows each time.
    picker_ = PickerSheet::make("profilePicker");
    auto& center = hv::NotificationCenter::defaultCenter();
    // An upload and a deletion both change the number of photos, so both lead to the same update
    // of strip width and save button.
    for (const char* name : {"uploadAffix", "deleteAffix"})
        observers_.push_back(
            center.addObserver(name, hv::guarded(this, [this](const hv::Notification&) { changeBtnState(); })));
    layoutRows();
}

// The free texts must take their new heights first, as the rows below them are placed by those
// heights.
void MeetingMineDetailInfoTableViewController::layoutRows() {
    for (const auto& text : {habitsTxtView_, chooseStandTxtView_, loveDecTxtView_}) text->fitHeight();
    rows_->layout();
}

// The order matters. cancelState locks the controls, loadData fills them and sets a missing public
// flag to "N" in the record, and the snapshot is taken after that, so a freshly loaded profile
// does not count as changed.
void MeetingMineDetailInfoTableViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // Coming back from a picker or the photo browser keeps every edit.
    if (hasTap_) return;
    CodeTables::shared().get(kTable, "BLOOD_TYPE", this, &MeetingMineDetailInfoTableViewController::bloodTypesArrived);
    cancelState();
    loadData();
    snapshot_ = DatingProfileSnapshot::of(record());
    // loadData has already run saveBtnEnable against the previous snapshot, so the button is
    // switched off again here.
    setSaveEnabled(false);
}

// The three lists come one after another; a failure ends the chain (no message).
void MeetingMineDetailInfoTableViewController::bloodTypesArrived(const std::vector<TableColumnDesc>& entries) {
    bloodTypeArray_ = entries;
    CodeTables::shared().get(kTable, "CONSTELLATION", this, &MeetingMineDetailInfoTableViewController::signsArrived);
}

void MeetingMineDetailInfoTableViewController::signsArrived(const std::vector<TableColumnDesc>& entries) {
    zodiacArray_ = entries;
    CodeTables::shared().get(kTable, "INCOME_RANGE", this, &MeetingMineDetailInfoTableViewController::incomesArrived);
}

void MeetingMineDetailInfoTableViewController::incomesArrived(const std::vector<TableColumnDesc>& entries) {
    incomeArray_ = entries;
}

// Resets the photo panel and the cover, starts the picture and attachment loads, then fills the
// fields from the record. The pictures arrive later, and the callback below updates the save
// button for them.
void MeetingMineDetailInfoTableViewController::loadData() {
    AttachmentPanel& panel = *lifePhotoView_;
    panel.setIsEdit(false);
    if (record().imgGroupNo.empty()) panel.affixGroupNo.reset();
    else panel.affixGroupNo = record().imgGroupNo;
    // Cleared first, because the callback below takes a set bigImage as a cover that must not be
    // replaced.
    panel.bigImage = nullptr;

    // The cover, else the portrait, else the sign that asks for one; a portrait counts
    // as the cover until one is uploaded.
    imgView_->setImage(hv::Image::named(kDefaultCover));
    // The loader works on a copy, so whatever it does to the member leaves the edited record
    // alone.
    DatingMember forPicture = record();
    MemberLook::loadPicture(forPicture, MemberLook::Size::Full,
                            hv::guarded(this, [this](hv::ImagePtr image, const std::string& from) {
                                // With no source for a picture the default sign returns, unless a
                                // cover has been set in the meantime.
                                if (from.empty()) {
                                    if (!lifePhotoView_->bigImage) imgView_->setImage(hv::Image::named(kDefaultCover));
                                    return;
                                }
                                // A cover already set when the loaded picture arrives wins over
                                // it.
                                if (!lifePhotoView_->bigImage) {
                                    lifePhotoView_->bigImage = image;
                                    imgView_->setImage(image);
                                }
                                // The picture counts as a photo in hasCoverPicture, so the list of
                                // lacking items may have become shorter.
                                saveBtnEnable();
                            }));
    // Without a group number there are no attachments to ask for.
    if (panel.affixGroupNo) panel.queryAffixOfSperate();
    changeBtnState();
    fillReadOnly();
    detailInfo();
}

// These rows have no control to edit them here. An empty value shows 暫無數據 instead of a blank line.
void MeetingMineDetailInfoTableViewController::fillReadOnly() {
    const DatingMember& m = record();
    realNameLabel_->setText(orNoValue(m.empName));
    sexLabel_->setText(orNoValue(MemberLook::sexWord(m.sex)));
    birthLabel_->setText(orNoValue(ServerDate(m.datBir).dayTitle()));
    adressLabel_->setText(orNoValue(m.idCardAddress));
    degressLabel_->setText(orNoValue(m.degressName));
    chapterLabel_->setText(orNoValue(m.orgnizeName));
    telLabel_->setText(orNoValue(m.mobilePhone));
}

// Writes the record into the editable controls, replacing whatever was typed there but not kept.
// It also runs after a save and after a discard, so it must not depend on the edit state.
void MeetingMineDetailInfoTableViewController::detailInfo() {
    DatingMember& m = member();
    heightTxtField_->setText(m.height ? std::to_string(*m.height) : std::string());
    bloodTxtField_->setText(m.bloodTypeName);
    zodiacTxtField_->setText(m.constellationName);
    incomeTxtField_->setText(m.incomeRangeName);
    weChatTxtField_->setText(m.weChatNo);
    qqNoTxtField_->setText(m.qqNo);
    const std::pair<ReasonField*, const std::string*> texts[] = {
        {habitsTxtView_.get(), &m.intresting},
        {chooseStandTxtView_.get(), &m.partnerRequirment},
        {loveDecTxtView_.get(), &m.loveDeclaration}};
    // The hint is decided from the text in the view, so it is refreshed after the text is set.
    for (const auto& [field, text] : texts) {
        field->view()->textView()->setText(*text);
        field->showHintIfBlank();
    }
    // Anything but "Y" becomes "N" in the record itself, matching the "N" a snapshot takes for an
    // empty value. Without this an untouched profile would count as changed.
    if (m.isPersonalPublic != "Y") m.isPersonalPublic = "N";
    showPersonalInfo_->setOn(m.isPersonalPublic == "Y");
    layoutRows();
}

// Locks the controls and clears the marks and the hint, but leaves the record and the typed text
// alone. Callers that drop edits restore those themselves.
void MeetingMineDetailInfoTableViewController::cancelState() {
    editing_ = false;
    rightBarItem_->setTitle("編輯");
    for (const auto& f : {heightTxtField_, bloodTxtField_, zodiacTxtField_, incomeTxtField_, weChatTxtField_,
                          qqNoTxtField_}) {
        // An empty name removes the picker arrow and the height's tick or cross.
        f->setRightImgName("");
        f->setTextColor(hv::Color::gray());
        f->setEnabled(false);
    }
    for (const auto& t : {habitsTxtView_, chooseStandTxtView_, loveDecTxtView_}) {
        t->view()->textView()->setTextColor(hv::Color::gray());
        t->view()->textViewUnEdit();
    }
    lifePhotoView_->setIsEdit(false);
    showPersonalInfo_->setEnabled(false);
    showSaveHint({});
}

// The counterpart of cancelState; it unlocks the controls without changing a value.
void MeetingMineDetailInfoTableViewController::editState() {
    editing_ = true;
    rightBarItem_->setTitle("取消");
    for (const auto& f : {heightTxtField_, bloodTxtField_, zodiacTxtField_, incomeTxtField_, weChatTxtField_,
                          qqNoTxtField_}) {
        f->setTextColor(hv::Color::black());
        f->setEnabled(true);
    }
    // The arrow marks the fields that are filled from the picker.
    for (const auto& f : {bloodTxtField_, zodiacTxtField_, incomeTxtField_}) f->setRightImgName("arrowRight");
    for (const auto& t : {habitsTxtView_, chooseStandTxtView_, loveDecTxtView_}) {
        t->view()->textView()->setTextColor(hv::Color::black());
        t->view()->textViewEdit();
    }
    lifePhotoView_->setIsEdit(true);
    showPersonalInfo_->setEnabled(true);
}

// The record is restored first, because detailInfo reads the fields from it.
void MeetingMineDetailInfoTableViewController::becomePreInfo() {
    snapshot_.restoreInto(member());
    detailInfo();
    // Picking changes the codes only; the names shown come back from the record.
    setSaveEnabled(false);
}

// Works as edit or cancel depending on editing_. Cancelling asks first if the record differs from
// the snapshot.
void MeetingMineDetailInfoTableViewController::rightBarItemClick() {
    // Ends the open field first, so its value reaches the record before the comparison below.
    view()->endEditing(true);
    if (lifePhotoView_->scrollV) lifePhotoView_->scrollV->shakeStop();
    if (!editing_) {
        editState();
        // Run right after editing_ is set, so the hint names the lacking fields as soon as editing
        // starts.
        saveBtnEnable();
        return;
    }
    if (!snapshot_.differsFrom(record())) {
        cancelState();
        // Nothing was kept, so the fields show the record again: a refused height ("16a")
        // is not left standing over the height the record still holds.
        detailInfo();
        return;
    }
    DiscardQuestion::ask(hv::guarded(this, [this] {
        cancelState();
        becomePreInfo();
    }));
}

// Ending the open field first lets a value just typed count as a change and bring up the question.
void MeetingMineDetailInfoTableViewController::leftBarItemClick() {
    view()->endEditing(true);
    if (snapshot_.differsFrom(record())) {
        DiscardQuestion::ask(hv::guarded(this, [this] { leaveScreen(); }));
        return;
    }
    leaveScreen();
}

// Both ways out come through here, directly or after the discard question is confirmed.
void MeetingMineDetailInfoTableViewController::leaveScreen() {
    // A profile never saved keeps no photos on the server.
    if (!record().datingMemberId && lifePhotoView_->affixGroupNo && !lifePhotoView_->affixGroupNo->empty())
        lifePhotoView_->removeAllFile();
    lifePhotoView_->removeFromSuperview();
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Enabled state and alpha are set together, so a disabled button is dimmed to 0.4.
void MeetingMineDetailInfoTableViewController::setSaveEnabled(bool enabled) {
    saveBtn_->setEnabled(enabled);
    saveBtn_->setAlpha(enabled ? 1.0 : 0.4);
}

// True for a picture held in memory or a cover among the listed attachments. loadData puts a
// loaded portrait into bigImage too, which is how a portrait counts here.
bool MeetingMineDetailInfoTableViewController::hasCoverPicture() const {
    return lifePhotoView_->bigImage != nullptr || lifePhotoView_->hasListedCover();
}

// Decides whether saving is possible: nothing may be lacking and the record must differ from the
// snapshot. If the QQ number is cleared in an otherwise full profile, the button goes off and the
// hint reads 保存前請補全：QQ號.
void MeetingMineDetailInfoTableViewController::saveBtnEnable() {
    // Before the view is loaded there is neither a panel to ask nor a button to set.
    if (!isViewLoaded()) return;
    std::vector<std::string> lacking;
    // Either a cover or one life photo is enough to satisfy this.
    if (!hasCoverPicture() && lifePhotoView_->photoItem.empty()) lacking.emplace_back("照片");
    for (auto& field : DatingProfileSnapshot::missing(record())) lacking.push_back(std::move(field));
    setSaveEnabled(lacking.empty() && snapshot_.differsFrom(record()));
    // 保存 waiting for a photo or a field says which, or the editor gives no reason.
    showSaveHint(editing_ ? lacking : std::vector<std::string>());
}

// Joins the captions with "、": 照片 and 身高 give 保存前請補全：照片、身高. An empty list hides the label.
void MeetingMineDetailInfoTableViewController::showSaveHint(const std::vector<std::string>& lacking) {
    std::string text;
    for (const auto& caption : lacking) text += (text.empty() ? "" : "、") + caption;
    if (!text.empty()) text = "保存前請補全：" + text;
    // This runs after each finished edit, so an unchanged hint returns here and spares a new
    // layout.
    if (saveHint_->text() == text && saveHint_->isHidden() == text.empty()) return;
    saveHint_->setText(text);
    saveHint_->setHidden(text.empty());
    layoutRows();
}

// Gives 0 while there is no strip.
double MeetingMineDetailInfoTableViewController::stripContentWidth() const {
    return lifePhotoView_->scrollV ? lifePhotoView_->scrollV->contentSize().width : 0;
}

// Fits the strip's scroll width to the present number of photos, 298 for three, before the save
// button is checked again.
void MeetingMineDetailInfoTableViewController::changeBtnState() {
    if (auto strip = lifePhotoView_->scrollV)
        strip->setContentSize(
            hv::Size{DatingProfileRules::stripWidth(lifePhotoView_->photoItem.size()), strip->frame().size.height});
    saveBtnEnable();
}

// ---- fields ----------------------------------------------------------------------

bool MeetingMineDetailInfoTableViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    // The coded fields are told apart by address and get their rows before editing begins; other
    // fields pass straight through.
    if (&field == bloodTxtField_.get()) offerCodes(*bloodTxtField_, &bloodTypeArray_);
    else if (&field == zodiacTxtField_.get()) offerCodes(*zodiacTxtField_, &zodiacArray_);
    else if (&field == incomeTxtField_.get()) offerCodes(*incomeTxtField_, &incomeArray_);
    return true;
}

// Rows show each entry's description, while the record receives its code. The list comes as a
// pointer to the member array and is read again when a row is chosen.
void MeetingMineDetailInfoTableViewController::offerCodes(FormTextField& field, const std::vector<TableColumnDesc>* list) {
    std::vector<std::string> rows;
    for (const auto& entry : *list) rows.push_back(entry.valueDesc);
    // An empty list offers no row, and "確定" then changes nothing.
    picker_->offerRows(field, std::move(rows),
                       hv::guarded(this, [this, list, which = &field](std::size_t row, const std::string&) {
                           // The index is checked against the list as it is now, which also covers
                           // a list that has not arrived.
                           if (row >= list->size()) return;
                           const TableColumnDesc& entry = (*list)[row];
                           which->setText(entry.valueDesc);
                           if (which == bloodTxtField_.get()) member().bloodType = entry.columnValue;
                           else if (which == zodiacTxtField_.get()) member().constellation = entry.columnValue;
                           else {
                               // Code and name are set together: missing asks for both, and the
                               // snapshot detects an income change by the name.
                               member().incomeRange = entry.columnValue;
                               member().incomeRangeName = entry.valueDesc;
                           }
                           saveBtnEnable();
                       }));
}

void MeetingMineDetailInfoTableViewController::textFieldDidBeginEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Left);
    if (&field == heightTxtField_.get()) heightTxtField_->hvTextAlertTextShow(DatingProfileRules::kHeightHint, heightRow_);
}

// Moves a finished entry into the record and then updates the save button. Fields filled from the
// picker have already stored their code, so they need nothing more here than the alignment.
void MeetingMineDetailInfoTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Right);
    if (&field == heightTxtField_.get()) {
        heightTxtField_->hvTextAlertTextHidden();
        // readHeight writes into the record itself. "172" is stored and gets the tick; "16a" gets
        // the cross and stays visible while the record keeps its old height; a blank entry empties
        // the field and also keeps the old height.
        switch (DatingProfileRules::readHeight(field.text(), member().height)) {
            case DatingProfileRules::HeightEntry::Stored:
                heightTxtField_->setRightImgName(DatingProfileRules::kHeightRight);
                break;
            case DatingProfileRules::HeightEntry::Empty: heightTxtField_->setText(""); break;
            case DatingProfileRules::HeightEntry::Refused:
                heightTxtField_->setRightImgName(DatingProfileRules::kHeightWrong);
                break;
        }
    } else if (&field == weChatTxtField_.get() || &field == qqNoTxtField_.get()) {
        // A cleared number is cleared in the record too: saving waits for a new one.
        std::string& target = &field == weChatTxtField_.get() ? member().weChatNo : member().qqNo;
        target = hv::Text::trim(field.text());
    }
    saveBtnEnable();
}

bool MeetingMineDetailInfoTableViewController::textFieldShouldReturn(hv::TextField& field) {
    // Giving up focus ends the editing, and textFieldDidEndEditing then stores the value.
    field.resignFirstResponder();
    return true;
}

// ---- saving ----------------------------------------------------------------------

void MeetingMineDetailInfoTableViewController::saveBtnClick() {
    // Stores the field still open. That can make the record incomplete or equal to the snapshot
    // and switch the button off, so the state is checked again before sending.
    view()->endEditing(true);
    if (!saveBtn_->isEnabled()) return;
    // Stays off while the request runs, so a second tap does not send the profile twice;
    // saveFailed switches it back on.
    setSaveEnabled(false);
    DatingMember& m = member();
    // A birth date that ServerDate can read is rewritten in its text form; one it cannot read
    // stays as it is.
    if (ServerDate birth(m.datBir); birth.valid()) m.datBir = birth.text();
    // The panel owns the photo group's number, so it is copied into the record just before
    // sending. An empty one is left out by savedFields.
    m.imgGroupNo = lifePhotoView_->affixGroupNo.value_or("");
    hv::Json body{{"datingMember", DatingProfileRules::savedFields(m)}};
    // The department goes beside the member object, and is sent if a stored user has one.
    if (auto user = User::stored(); user && !user->deptNo.empty()) body["deptNo"] = user->deptNo;
    ServerRequest::post(kSavePath)
        .params(body)
        .busy("保存中，請稍候。。。")
        .send(this, &MeetingMineDetailInfoTableViewController::saved)
        .orElse(&MeetingMineDetailInfoTableViewController::saveFailed);
}

// Takes the server's member as the new record when the answer holds one; otherwise the edited
// record stands. Either way a new snapshot makes the saved values the ones a later cancel returns
// to.
void MeetingMineDetailInfoTableViewController::saved(const hv::Json& answer) {
    MixUtil::showSuccess("保存成功！");
    setSaveEnabled(false);
    if (const hv::Json* saved = hv::jsonFind(answer, "datingMember"); saved && saved->is_object()) {
        // This local hides the record() method inside the block; the calls after it use the method
        // again.
        DatingMember record = hv::recordFromJson<DatingMember>(*saved);
        // The other screens' actions need the new profile's id at once.
        if (record.datingMemberId)
            if (auto user = User::stored()) OwnProfileId::store(record.datingMemberId, user->userNo);
        holder_.setDatingMember(record);
    }
    // Must follow the replacement of the record, or the old values would be the ones compared from
    // now on.
    snapshot_ = DatingProfileSnapshot::of(record());
    detailInfo();
    setSaveEnabled(false);
}

// The edits are still in the record, so switching the button back on is enough to let the user try
// again.
void MeetingMineDetailInfoTableViewController::saveFailed(const hv::HttpError& error) {
    setSaveEnabled(true);
    ErrorMessage::showError(error, true, this);
}

// ---- photos ----------------------------------------------------------------------

void MeetingMineDetailInfoTableViewController::imgViewTap() {
    if (editing_) {
        // Marks the coming choice as meant for the cover and not for the strip. hasTapAct passes
        // it to the panel, and a cancelled sheet or a finished pick clears it.
        largeImgTap_ = true;
        if (hasCoverPicture()) openCoverSheet();
        else openSourceSheet();
        return;
    }
    if (hasCoverPicture()) openBrowserAtCover();
}

void MeetingMineDetailInfoTableViewController::openCoverSheet() {
    largeImgActionSheet_ = std::make_shared<hv::ActionSheet>(
        "", "取消", "", std::vector<std::string>{kChangeCover, kShowCover},
        hv::guarded(this, [this](hv::ActionSheet& sheet, int index) {
            // Choices are told by title, so the order of the buttons does not matter; the cancel
            // button ends in the last branch.
            const std::string title = sheet.buttonTitleAtIndex(index);
            if (title == kChangeCover) {
                openSourceSheet();
            } else if (title == kShowCover) {
                openBrowserAtCover();
            } else {
                largeImgTap_ = false;
                dropSheets();
            }
        }));
    largeImgActionSheet_->showInView(view());
}

// Opened directly when there is no cover, or from the cover sheet when the cover is to be changed.
void MeetingMineDetailInfoTableViewController::openSourceSheet() {
    photoActionSheet_ = std::make_shared<hv::ActionSheet>(
        "", "取消", "", std::vector<std::string>{kCamera, kAlbum},
        hv::guarded(this, [this](hv::ActionSheet& sheet, int index) {
            const std::string title = sheet.buttonTitleAtIndex(index);
            auto strip = lifePhotoView_->scrollV;
            // The strip runs the camera and the album for the cover too, so largeImgTap_ has to
            // stay set on these two paths.
            if (title == kCamera && strip) strip->takePhoto();
            else if (title == kAlbum && strip) strip->localPhoto();
            else largeImgTap_ = false;
            // Both sheets go, as this one may have been opened from the cover sheet.
            dropSheets();
        }));
    photoActionSheet_->showInView(view());
}

void MeetingMineDetailInfoTableViewController::dropSheets() {
    largeImgActionSheet_.reset();
    photoActionSheet_.reset();
}

// Opens the browser at index 0, the cover's place.
void MeetingMineDetailInfoTableViewController::openBrowserAtCover() {
    largeImgTapBecomeBig_ = true;
    // Set before the browser opens, so that coming back skips the reload in viewWillAppear and
    // keeps the edits.
    hasTap_ = true;
    lifePhotoView_->openBrowserAt(0);
    largeImgTapBecomeBig_ = false;
    largeImgTap_ = false;
    dropSheets();
}

void MeetingMineDetailInfoTableViewController::hasTapAct() {
    // Tells the panel whether the picture about to be chosen is the cover or a life photo.
    lifePhotoView_->setIsBigImg(largeImgTap_);
    hasTap_ = true;
}

void MeetingMineDetailInfoTableViewController::imgViewItemDidSelectDeleteButtonAtIndex(ThumbnailView& item, int index) {
    // A delete button belongs to a photo in the strip, so the panel must be out of cover mode
    // before the shared handler runs.
    lifePhotoView_->setIsBigImg(false);
    AttachmentPanelHost::imgViewItemDidSelectDeleteButtonAtIndex(item, index);
    largeImgTap_ = false;
}

void MeetingMineDetailInfoTableViewController::imgViewItemLargeImgAtIndex(ThumbnailView&, int index) {
    hasTap_ = true;
    // The index is raised to at least 0 before the cast, since -1 would turn into a huge unsigned
    // number. With a listed cover thumbnail 2 opens at 3; a tap on the cover opens at 0.
    const auto at = DatingProfileRules::browserIndex(largeImgTapBecomeBig_, static_cast<std::size_t>(std::max(index, 0)),
                                                     lifePhotoView_->hasListedCover());
    lifePhotoView_->openBrowserAt(static_cast<int>(at));
    largeImgTapBecomeBig_ = false;
    largeImgTap_ = false;
    dropSheets();
}

void MeetingMineDetailInfoTableViewController::pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) {
    // Without a navigation controller the browser is simply not shown.
    if (auto nav = navigationController()) nav->pushViewController(std::move(browser), true);
}

// Handles photos chosen from the album. hasTap_ keeps viewWillAppear from reloading over the edits
// when the picker closes, and the save button is checked after the shared handler has taken the
// photos.
void MeetingMineDetailInfoTableViewController::assetPickerControllerDidFinishPickingAssets(
    hv::AssetsPickerController& picker, const std::vector<hv::Asset>& assets) {
    hasTap_ = true;
    lifePhotoView_->setIsEdit(true);
    AttachmentPanelHost::assetPickerControllerDidFinishPickingAssets(picker, assets);
    saveBtnEnable();
    // Cleared last, so the flag still holds while the shared handler works.
    largeImgTap_ = false;
}

// The camera's counterpart of the album handler, with the same order: hasTap_ first, then the
// shared handler, then the save check, and the cover flag last.
void MeetingMineDetailInfoTableViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    hv::ImagePickerController& picker, const hv::ImagePickerMediaInfo& info) {
    hasTap_ = true;
    AttachmentPanelHost::imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
    saveBtnEnable();
    largeImgTap_ = false;
}

/*
 * Collects a song request in a table of three sections and files it with the server. Picked
 * targets, tag taps and mode switches go to draft_, from which cellForRowAtIndexPath refills
 * cells, while formData reads the live cells. Sending starts in uploadMP3: a written wish goes
 * straight to submit, whereas a spoken one waits for its MP3, is uploaded, and reaches submit
 * through uploaded with the path the server gave. The send button is off along this chain, so an
 * exit added to it has to switch the button on again. After success clearDataAfterSubmit empties
 * the draft and the cells.
 */
#include "campus/songs/SongRequestFormViewController.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "campus/songs/ContactNumbersCell.h"
#include "campus/songs/SongSectionHeader.h"
#include "campus/songs/SongWishCell.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace {
const char* const kPersonsType = "1";
const char* const kDepartmentsType = "2";
const char* const kSectionTitles[] = {"個人聯繫方式", "祝福對象", "祝福內容"};

// Cuts at each dash and keeps empty parts: "7-Li-HR" gives three parts, "7-" gives "7" and "", and
// an empty text gives one empty part. The result therefore has at least one element.
std::vector<std::string> splitTarget(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t dash = text.find('-', from);
        parts.push_back(text.substr(from, dash == std::string::npos ? std::string::npos : dash - from));
        if (dash == std::string::npos) return parts;
        from = dash + 1;
    }
}
}  // namespace

SongRequestFormViewController::SongRequestFormViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {}

void SongRequestFormViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("溫馨點歌");
    // With no stored user the numbers are empty: the first section then shows its not-found texts,
    // and formData leaves both numbers out of the request.
    user_ = User::stored().value_or(User{});
    tableView()->setSeparatorStyle(hv::TableView::SeparatorStyle::None);

    const double W = hv::Screen::mainSize().width;
    sendButton_ = std::make_shared<hv::Button>();
    sendButton_->setFrame(hv::Rect((W - 120) / 2, 5, 120, 40));
    sendButton_->setTitle("我要點歌");
    sendButton_->titleLabel()->setFont(hv::Font::systemFontOfSize(17));
    sendButton_->setTitleColor(hv::Color::rgb(255, 255, 255));
    sendButton_->setBackgroundColor(hv::Color::rgb(255, 105, 180));
    sendButton_->setImage(hv::Image::named("songImg1"));
    sendButton_->setCornerRadius(5);
    sendButton_->setTag(1001);
    sendButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { uploadMP3(); }));
    // The controller keeps this one cell instead of dequeuing it, so the button's disabled state
    // survives a reload of the table while a request is under way.
    sendCell_ = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "sendSongButton");
    sendCell_->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    sendCell_->contentView()->addSubview(sendButton_);
}

std::size_t SongRequestFormViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return section == 2 ? 2 : 1;
}

// Three tags give 77 + 3 * 33 = 176. While no targets cell exists the row counts as having no tags
// and is 77 high.
double SongRequestFormViewController::targetsRowHeight() const {
    const auto cell = targetsCell();
    const std::size_t tags = cell ? cell->myTag->tags().size() : 0;
    return kTargetsRowHeight + kTagStep * double(tags);
}

std::optional<double> SongRequestFormViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section == 0) return 81.0;
    if (path.section == 1) return targetsRowHeight();
    return path.row == 0 ? 162.0 : 50.0;
}

hv::ViewPtr SongRequestFormViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    auto header = SongSectionHeader::make(hv::Rect(0, 0, hv::Screen::mainSize().width, 40));
    // The index is capped at 2, the last of the three titles, so a larger section number can't
    // read past the array.
    header->contentLabel->setText(kSectionTitles[std::min<std::size_t>(section, 2)]);
    return header;
}

hv::TableViewCellPtr SongRequestFormViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 0) {
        auto cell = ContactNumbersCell::personalContactNoCellWithTableView(table);
        cell->phoneNoF->setText(user_.mobilePhone.empty() ? kNoMobile : user_.mobilePhone);
        cell->shortNoF->setText(user_.telephone.empty() ? kNoShortNumber : user_.telephone);
        cell->setUserInteractionEnabled(false);
        return cell;
    }
    if (path.section == 1) {
        auto cell = SongTargetsCell::sendToCellWithTableView(table);
        // Bringing back the mode must not read as the person's switch.
        cell->setDelegate({});
        cell->myTag->setTapDelegate(std::static_pointer_cast<SongRequestFormViewController>(shared_from_this()));
        // An empty targetType, as in a fresh draft, falls to the persons side, the same choice
        // listOfType makes. The delegate has to be unset at this point, because a call to
        // clearTagWhenChangeMode would empty the lists that the loop below reads.
        if (draft_.targetType == kDepartmentsType) cell->apartmentBtn();
        else cell->personalBtn();
        for (const auto& target : draft_.targetType == kDepartmentsType ? draft_.apartmentList : draft_.personList)
            cell->myTag->addTag(target);
        cell->setDelegate(std::static_pointer_cast<SongRequestFormViewController>(shared_from_this()));
        // Held weakly, as the table's cells come and go; code that asks targetsCell() tests for
        // null first.
        targetsCell_ = cell;
        return cell;
    }
    if (path.row == 0) {
        auto cell = SongWishCell::wishWordCellWithTableView(table);
        cell->playTimeF->setText(draft_.playDate);
        cell->singerNameF->setText(draft_.singer);
        cell->songNameF->setText(draft_.songName);
        cell->wordTextField->setText(draft_.wishes);
        wishCell_ = cell;
        return cell;
    }
    return sendCell_;
}

std::vector<std::string>& SongRequestFormViewController::listOfType() {
    return draft_.targetType == kDepartmentsType ? draft_.apartmentList : draft_.personList;
}

// Copies the typed fields into the draft, so that a wish cell built again later shows them. With
// no wish cell alive the draft keeps what it had.
void SongRequestFormViewController::keepTyped() {
    auto cell = wishCell();
    if (!cell) return;
    draft_.playDate = cell->playTimeF->text();
    draft_.singer = cell->singerNameF->text();
    draft_.songName = cell->songNameF->text();
    draft_.wishes = cell->wordTextField->text();
}

void SongRequestFormViewController::refreshTargetsRow() {
    // The row's height follows the tags; only the heights are read again.
    tableView()->beginUpdates();
    tableView()->endUpdates();
}

void SongRequestFormViewController::findTarget() {
    auto cell = targetsCell();
    if (!cell) return;
    // The mode shown by the cell is stored in the draft and handed to the picker as "sendType", so
    // both start from the same kind of target.
    draft_.targetType = cell->persons() ? kPersonsType : kDepartmentsType;
    Navigator::push<TargetPickerViewController>(
        *this, TargetPickerViewController::kStoryboard, TargetPickerViewController::kIdentifier,
        hv::Json{{"sendType", draft_.targetType}}, [this](TargetPickerViewController& picker) {
            picker.setDelegate(std::static_pointer_cast<SongRequestFormViewController>(shared_from_this()));
        });
}

// Takes the picker's choices. They go into the tags first, and the draft then copies the tags, so
// the limit and the handling of duplicates are applied in one place.
void SongRequestFormViewController::jumpWithRow(const std::vector<std::string>& rows) {
    auto cell = targetsCell();
    if (rows.empty() || !cell) return;
    draft_.targetType = cell->persons() ? kPersonsType : kDepartmentsType;
    for (const auto& text : rows) {
        // The limit is tested before each add. With a limit of five, four tags present and three
        // rows picked, the first row is added, the second brings the message, and the third is
        // dropped. What was added before the message stays.
        if (cell->myTag->tags().size() >= TagsControl::kMaxTags) {
            MixUtil::showError(kTooManyTargets);
            break;
        }
        cell->myTag->addTag(text);
    }
    // The list is what the tags show: a duplicate adds nothing to either.
    listOfType() = cell->myTag->tags();
    refreshTargetsRow();
}

void SongRequestFormViewController::tagsControlTappedAtIndex(TagsControl& control, std::size_t) {
    // Takes over the whole tag list as the control holds it now, so the index of the tapped tag
    // isn't needed.
    listOfType() = control.tags();
    refreshTargetsRow();
}

// Both lists are emptied because a request carries a single target type; the draft then takes the
// mode the cell is in now.
void SongRequestFormViewController::clearTagWhenChangeMode(SongTargetsCell& cell, std::size_t) {
    draft_.personList.clear();
    draft_.apartmentList.clear();
    draft_.targetType = cell.persons() ? kPersonsType : kDepartmentsType;
    refreshTargetsRow();
}

// Fills the body first and tests completeness last, so it can also serve as a mere check, as in
// uploadMP3. For a spoken wish `voicePath` stands where the text would, so an empty path makes the
// form incomplete.
std::optional<hv::Json> SongRequestFormViewController::formData(const std::string& voicePath) const {
    auto wish = wishCell();
    auto targets = targetsCell();
    if (!wish || !targets) return std::nullopt;
    const bool voice = wish->voiceMode();
    const bool persons = targets->persons();
    hv::Json body{{"songName", wish->songNameF->text()},
                  {"singer", wish->singerNameF->text()},
                  {"wishes", voice ? voicePath : wish->wordTextField->text()},
                  {"wishType", voice ? "B" : "A"},
                  {"targetType", persons ? kPersonsType : kDepartmentsType}};
    hv::Json list = hv::Json::array();
    for (const auto& tag : targets->myTag->tags()) {
        const auto parts = splitTarget(tag);
        // A tag with too few parts yields empty strings instead of reading past the end. For
        // persons "7-Li-HR" becomes number 7, name Li and department HR; for departments "3-HR"
        // becomes number 3 and department HR.
        auto part = [&parts](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
        hv::Json entry{{"targetNo", part(0)}};
        if (persons) {
            entry["targetName"] = part(1);
            entry["targetDept"] = part(2);
        } else {
            entry["targetDept"] = part(1);
        }
        list.push_back(std::move(entry));
    }
    body["targetList"] = list;
    // An empty date field would still give "T00:00:00" here, so the completeness test has to look
    // at the field itself and not at the body.
    body["playDate"] = wish->playTimeF->text() + "T00:00:00";
    if (voice) {
        char length[64];
        // A started second counts as a whole one: 4.2 is rounded up to 5 and sent as the text
        // "5.000000".
        std::snprintf(length, sizeof length, "%lf", std::ceil(wish->currentTime()));
        body["wishLength"] = length;
    } else {
        body["wishLength"] = "";
    }
    // The numbers are optional: an empty one leaves its key out and doesn't make the form
    // incomplete.
    if (!user_.telephone.empty()) body["requestTelephone"] = user_.telephone;
    if (!user_.mobilePhone.empty()) body["requestMobilePhone"] = user_.mobilePhone;
    const bool complete = !wish->songNameF->text().empty() && !wish->singerNameF->text().empty() &&
                          !wish->playTimeF->text().empty() && !(voice ? voicePath : wish->wordTextField->text()).empty() &&
                          !list.empty();
    if (!complete) return std::nullopt;
    return body;
}

// Handles written wishes as well, which skip the upload. Both early returns stand before the
// button is switched off, so they leave it usable.
void SongRequestFormViewController::uploadMP3() {
    if (!NetworkCheck::isReachable()) return;
    auto wish = wishCell();
    if (!wish) return;
    keepTyped();
    view()->endEditing(true);
    // Off until the request is answered, whichever way: no second request meanwhile.
    sendButton_->setEnabled(false);
    if (!wish->voiceMode()) {
        submit("");
        return;
    }
    // The MP3 is taken only once whole, and only for a form that may be sent: an
    // incomplete form uploads nothing, so no voice is left on the server unsent and the
    // person's recording goes nowhere before the form is whole.
    wish->afterConversion(hv::guarded(this, [this](bool ready) {
        // The conversion may end well after the tap, so the cell is looked up and its mode tested
        // again. The text "voice" is merely a non-empty path, which lets formData judge the other
        // parts before the server has given a real one.
        auto wish = wishCell();
        if (!ready || !wish || !wish->voiceMode() || !formData("voice")) {
            MixUtil::showError(kIncomplete);
            sendButton_->setEnabled(true);
            return;
        }
        const std::filesystem::path mp3 = wish->voiceRecorder()->mp3PathStr();
        ServerRequest::post(kUploadPath)
            .plain()
            .withToken(true)
            .multipart({{"filesFileName", "wishVoice.mp3", std::nullopt, {}, std::nullopt},
                        {"files", {}, std::string("wishVoice.mp3"), "audio/mp3", mp3}})
            .send(this, &SongRequestFormViewController::uploaded)
            .orElse(&SongRequestFormViewController::uploadFailed);
    }));
}

// An answer without a path counts as a failed upload. With a path the button stays off, since
// submit carries on with the same request.
void SongRequestFormViewController::uploaded(const hv::Json& answer) {
    const std::string path = hv::jsonText(answer, "voicePath");
    if (path.empty()) {
        MixUtil::showError(kUploadFailed);
        sendButton_->setEnabled(true);
        return;
    }
    submit(path);
}

void SongRequestFormViewController::uploadFailed(const hv::HttpError&) {
    MixUtil::showError(kUploadFailed);
    sendButton_->setEnabled(true);
}

void SongRequestFormViewController::submit(const std::string& voicePath) {
    // Tested again, because the connection may have gone while the voice was being uploaded.
    if (!NetworkCheck::isReachable()) {
        sendButton_->setEnabled(true);
        return;
    }
    // Reads the cells anew, so the request holds what they show now and not what they showed at
    // the tap.
    auto body = formData(voicePath);
    if (!body) {
        MixUtil::showError(kIncomplete);
        sendButton_->setEnabled(true);
        return;
    }
    // The path lies outside the login groups, yet a request is the employee's own.
    ServerRequest::post(kSubmitPath)
        .params(hv::Json{{"requestSong", *body}})
        .withToken(true)
        .send(this, &SongRequestFormViewController::submitted)
        .orElse(&SongRequestFormViewController::submitFailed);
}

void SongRequestFormViewController::submitted(const hv::Json&) {
    MixUtil::showSuccess(kSent);
    clearDataAfterSubmit();
    sendButton_->setEnabled(true);
}

void SongRequestFormViewController::submitFailed(const hv::HttpError& error) {
    sendButton_->setEnabled(true);
    ErrorMessage::showError(error, false, this);
}

// The draft has to be emptied before reloadData, since the cells built by the reload are filled
// from it. Wish and tags are cleared on the live cells too, because formData reads those. user_
// stays, so the employee's numbers appear again.
void SongRequestFormViewController::clearDataAfterSubmit() {
    draft_ = Draft{};
    if (auto wish = wishCell()) wish->reset();
    if (auto targets = targetsCell()) {
        targets->myTag->mutableTags().clear();
        targets->myTag->reloadTagSubviews();
    }
    tableView()->reloadData();
}

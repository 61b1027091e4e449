/*
 * Runs a report exam as a chain of server calls: the stored report is asked for on load, the text
 * is inserted or updated, and a submission is posted once that save has succeeded. report_ decides
 * between insert and update, saving_ blocks a second save while one is running, and submitting_
 * carries the wish to submit across the save. The paper must be set before the view loads, because
 * loading reads its name, number and resumed flag. A failed save or submission clears the flags
 * and enables both buttons, so the user can try again.
 */
#include "learning/exams/ExamReportViewController.h"
#include "learning/exams/ExamViews.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "learning/exams/ExamReturn.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

ExamReportViewController::ExamReportViewController() {
    setTitle("心得考試");
    setHidesBottomBarWhenPushed(true);
}

void ExamReportViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    const double W = hv::Screen::mainSize().width;
    // The report is left by saving or submitting, not by going back.
    navigationItem().setHidesBackButton(true);
    title_ = std::make_shared<hv::Label>(hv::Rect(10, 10, W - 20, 21));
    title_->setText(paper_.paperName);
    view()->addSubview(title_);
    content_ = std::make_shared<hv::TextView>(hv::Rect(10, 40, W - 20, 240));
    content_->setBorderWidth(1);
    content_->setBorderColor(hv::Color{0.5, 0.5, 0.5, 0.5});
    content_->setCornerRadius(5);
    content_->setDelegate(hv::sharedFrom(this));
    content_->setAccessibilityIdentifier("report");
    view()->addSubview(content_);
    placeholder_ = std::make_shared<hv::Label>(hv::Rect(2, 2, 100, 21));
    placeholder_->setText("在此處添加文字");
    placeholder_->setFont(hv::Font::systemFontOfSize(13));
    placeholder_->setTextColor(hv::Color::lightGray());
    // The label lies over the text view, so it must not take the touches meant for the text
    // beneath it.
    placeholder_->setUserInteractionEnabled(false);
    content_->addSubview(placeholder_);

    saveButton_ = ExamViews::button(hv::Rect(10, 295, W / 2 - 20, 40));
    saveButton_->setTitle("保存");
    submitButton_ = ExamViews::button(hv::Rect(W / 2 + 10, 295, W / 2 - 20, 40));
    submitButton_->setTitle("提交");
    for (const auto& button : {saveButton_, submitButton_}) {
        view()->addSubview(button);
    }
    saveButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { save(); }));
    submitButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { submit(); }));
    // A saved report is saved again only over its stored record.
    if (paper_.resumed) setButtonsEnabled(false);

    // Sent for a new report too, although reportArrived drops the answer unless the exam is
    // resumed. A failure is shown in both cases.
    ServerRequest::get(kQueryOperation)
        .learning()
        .query("coursewareNo", paper_.coursewareNo)
        .loginOnExpiry()
        .send(this, &ExamReportViewController::reportArrived)
        .orElse(&ExamReportViewController::loadFailed);
}

void ExamReportViewController::setButtonsEnabled(bool enabled) {
    saveButton_->setEnabled(enabled);
    submitButton_->setEnabled(enabled);
}

void ExamReportViewController::reportArrived(const hv::Json& answer) {
    // A new report can be typed while the query is running, so its answer must not overwrite the
    // text.
    if (!paper_.resumed) return;
    const hv::Json* found = hv::jsonFind(answer, "report");
    // A missing "report", or one that is not an object, becomes an empty record. report_ is set
    // all the same, which is what lets saveInit go on for a resumed exam.
    report_ = hv::recordFromJson<UserReportModel>(found && found->is_object() ? *found : hv::Json::object());
    content_->setText(report_->reportCont.value_or(""));
    placeholder_->setHidden(!content_->text().empty());
    setButtonsEnabled(true);
}

void ExamReportViewController::loadFailed(const hv::HttpError& error) {
    ErrorMessage::showError(error, true, this);
    // Without its record a saved report cannot be saved: the way back opens instead.
    if (paper_.resumed) navigationItem().setHidesBackButton(false);
}

void ExamReportViewController::textViewDidChange(hv::TextView& view) {
    placeholder_->setHidden(!view.text().empty());
}

void ExamReportViewController::save() { saveInit(false); }

void ExamReportViewController::submit() { saveInit(true); }

void ExamReportViewController::saveInit(bool submit) {
    // saving_ stays true through the submission that follows a save, so one flag covers both
    // requests until leave or a failure handler clears it.
    if (saving_) return;
    const std::string text = content_->text();
    // The limit counts UTF-16 units, so an emoji outside the basic plane takes two: 799 Chinese
    // characters of one unit plus one such emoji make 801 and are refused, while exactly 800 units
    // pass. The check comes before the flags are set, so a refusal leaves the screen ready for
    // editing.
    if (hv::Text::utf16Length(text) > kMaxLength) {
        MixUtil::showError("字數超限！");
        return;
    }
    // Without this stop, a resumed report whose record has not arrived would fall through to the
    // insert below instead of updating the stored one.
    if (paper_.resumed && !report_) return;
    saving_ = true;
    submitting_ = submit;
    saveButton_->setEnabled(false);
    if (submit) submitButton_->setEnabled(false);
    if (report_) {
        // The new text goes into a copy, so report_ keeps its earlier content if the update fails.
        // The record's other fields are sent along unchanged.
        UserReportModel record = *report_;
        record.reportCont = text;
        ServerRequest::post(kUpdateOperation)
            .learning()
            .params({{"report", hv::recordToJson(record)}})
            .loginOnExpiry()
            .send(this, [this](const hv::Json& answer) { saved(answer, false); })
            .orElse(&ExamReportViewController::saveFailed);
        return;
    }
    ServerRequest::post(kInsertOperation)
        .learning()
        .params({{"coursewareNo", paper_.coursewareNo}, {"reportContent", text}})
        .loginOnExpiry()
        .send(this, [this](const hv::Json& answer) { saved(answer, true); })
        .orElse(&ExamReportViewController::saveFailed);
}

void ExamReportViewController::saved(const hv::Json& answer, bool inserted) {
    setButtonsEnabled(true);
    if (inserted) {
        reportId_ = hv::jsonInt(answer, "reportId");
        // Saved on the server now: a later save updates it rather than making another.
        UserReportModel made;
        // Only the two numbers are filled in. The text is taken from the text view when the next
        // update is built.
        made.userReportId = reportId_;
        made.coursewareNo = paper_.coursewareNo;
        report_ = made;
    } else {
        const hv::Json* found = hv::jsonFind(answer, "report");
        if (found && found->is_object()) {
            report_ = hv::recordFromJson<UserReportModel>(*found);
            // For a resumed report this is where reportId_ is first set, since reportArrived fills
            // only report_.
            reportId_ = report_->userReportId;
        }
    }
    if (!submitting_) {
        saving_ = false;
        leave("保存成功！");
        return;
    }
    // Cleared before the request goes out, which is why submitFailed has only saving_ left to
    // reset. The buttons, enabled at the top of this method, are disabled again for the second
    // request.
    submitting_ = false;
    setButtonsEnabled(false);
    ServerRequest::post(kSubmitOperation)
        .learning()
        .params({{"coursewareNo", paper_.coursewareNo}, {"reportId", reportId_ ? hv::Json(*reportId_) : hv::Json()}})
        .loginOnExpiry()
        .send(this, &ExamReportViewController::submitted)
        .orElse(&ExamReportViewController::submitFailed);
}

void ExamReportViewController::saveFailed(const hv::HttpError& error) {
    saving_ = submitting_ = false;
    setButtonsEnabled(true);
    ErrorMessage::showError(error, true, this);
}

void ExamReportViewController::submitted(const hv::Json&) { leave("提交成功！"); }

// The text is already saved by now and report_ is set, so another tap on submit updates that
// record and then submits again.
void ExamReportViewController::submitFailed(const hv::HttpError& error) {
    saving_ = false;
    setButtonsEnabled(true);
    ErrorMessage::showError(error, true, this);
}

// Shared end of a plain save and of a submission. After the pop nothing here touches the screen's
// members, as leaving the navigation stack may release the screen; the message is a string literal
// in both calls and stays valid.
void ExamReportViewController::leave(const char* message) {
    saving_ = false;
    ExamReturn::toList(*this);
    MixUtil::showSuccess(message);
}

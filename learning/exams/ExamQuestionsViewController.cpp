/*
 * Runs one attempt at a paper exam, from the server's start to the submitted answers.
 * viewDidLoad() lays out the pages and calls takeUp(); its answer enables the two bar items and
 * starts the countdown. Saving and submitting, by tap or by tick() at zero, meet in save(), whose
 * answer saved() either ends the screen or goes on to the submission. saving_, submitting_ and
 * submitQueued_ carry that choice across the callbacks, and paper_.testHead decides between a
 * first save and an update. The page buttons move only the pager's offset; page_ follows from the
 * scroll callback.
 */
#include "learning/exams/ExamQuestionsViewController.h"
#include "learning/exams/ExamViews.h"

#include <algorithm>
#include <cmath>

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "learning/exams/ExamQuestionPage.h"
#include "learning/exams/ExamReturn.h"
#include "learning/exams/ExamStartViewController.h"
#include "learning/exams/ExamRules.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"

namespace {
const hv::Color kPageButtonOn = hv::Color::rgb(0x47, 0x9f, 0xff);
constexpr double kPagerTop = 60, kBottomBar = 50;
}  // namespace

ExamQuestionsViewController::ExamQuestionsViewController() {
    setTitle("在線考試");
    setHidesBottomBarWhenPushed(true);
}

// The token is 0 until viewDidLoad() registers the observer, so a controller whose view never
// loaded has nothing to remove.
ExamQuestionsViewController::~ExamQuestionsViewController() {
    if (activeObserver_) hv::NotificationCenter::defaultCenter().removeObserver(activeObserver_);
}

// The score is set per kind of question, not per question: the first body of the paper with the
// same "qsType" gives it. A kind the paper doesn't list scores 0.
double ExamQuestionsViewController::scoreOf(long long type) const {
    for (const auto& body : paper_.paperBodys)
        if (hv::jsonInt(body, "qsType") == type) return hv::jsonDouble(body, "itemScore");
    return 0;
}

void ExamQuestionsViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    // The exam is left by saving or submitting, not by going back.
    saveItem_ = hv::BarButtonItem::withTitle("保存", hv::BarButtonItem::Style::Plain,
                                             hv::guarded(this, [this](hv::BarButtonItem&) { saveInit(); }));
    submitItem_ = hv::BarButtonItem::withTitle("提交", hv::BarButtonItem::Style::Plain,
                                               hv::guarded(this, [this](hv::BarButtonItem&) { submitInit(); }));
    navigationItem().setHidesBackButton(true);
    navigationItem().setLeftBarButtonItem(saveItem_);
    navigationItem().setRightBarButtonItem(submitItem_);

    // Only a resumed attempt brings answers from the server. For a fresh one bodies_ stays an
    // empty array, so the restore loop below finds nothing to tick.
    if (paper_.resumed) {
        if (const hv::Json* bodies = hv::jsonFind(paper_.testHead, "bodys"); bodies && bodies->is_array())
            bodies_ = *bodies;
    }
    title_ = std::make_shared<hv::Label>(hv::Rect(10, 5, W - 90, 21));
    title_->setText(paper_.paperName);
    view()->addSubview(title_);
    countdown_ = std::make_shared<hv::Label>(hv::Rect(W - 80, 5, 70, 21));
    view()->addSubview(countdown_);
    // A first value to show, taken from the loaded paper. takenUp() replaces it if the server's
    // answer carries a time, and nothing counts down before that.
    secondsLeft_ = ExamRules::secondsFromAllowance(paper_.timeLeft);
    countdown_->setText(ExamRules::countdownText(secondsLeft_));

    // The pager fills the space between the title row and the bottom bar. With H = 667 it is 667 -
    // 60 - 50 - 64 = 493 high and ends at 60 + 493 = 553, which is also barY below; change both
    // sums together.
    pager_ = std::make_shared<hv::ScrollView>(hv::Rect(0, kPagerTop, W, H - kPagerTop - kBottomBar - 64));
    pager_->setPagingEnabled(true);
    pager_->setScrollDelegate(hv::sharedFrom(this));
    view()->addSubview(pager_);
    const double pageHeight = pager_->frame().height();
    if (paper_.qsbs.is_array()) {
        // The x position counts the pages built so far, not the questions read, so a skipped
        // question leaves no gap. With W = 375, if the second of three questions has no options,
        // the third sits at x = 375 and the pager is two pages wide.
        for (const auto& question : paper_.qsbs) {
            // A question without options has no page and no answer.
            auto page = ExamQuestionPage::make(hv::Rect(double(pages_.size()) * W, 0, W, pageHeight), question,
                                               scoreOf(hv::jsonInt(question, "qsType")));
            if (!page) continue;
            // Saved answers are matched to pages by question id, so the order of the bodies
            // doesn't matter.
            for (const auto& body : bodies_)
                if (hv::jsonText(body, "qsBsHeadId") == page->questionId()) page->restore(hv::jsonText(body, "testAns"));
            pager_->addSubview(page);
            pages_.push_back(std::move(page));
        }
    }
    pager_->setContentSize({double(pages_.size()) * W, 0});

    const double barY = H - kBottomBar - 64;
    progress_ = std::make_shared<hv::ProgressView>(hv::Rect(10, barY, W - 20, 2));
    view()->addSubview(progress_);
    lastButton_ = ExamViews::button(hv::Rect(10, barY + 10, 80, 30));
    lastButton_->setTitle("上一題");
    nextButton_ = ExamViews::button(hv::Rect(W - 90, barY + 10, 80, 30));
    nextButton_->setTitle("下一題");
    for (const auto& button : {lastButton_, nextButton_}) {
        view()->addSubview(button);
    }
    lastButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { lastQueBtnClick(); }));
    nextButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { nextQueBtnClick(); }));
    counter_ = std::make_shared<hv::Label>(hv::Rect(W / 2 - 30, barY + 10, 60, 30));
    counter_->setTextAlignment(hv::TextAlignment::Center);
    view()->addSubview(counter_);
    // showPage() writes to the counter, the progress bar and both buttons, so it has to come after
    // all of them are created.
    showPage(0);
    // Becoming active before the attempt has started does nothing: askTimeLeft() returns while the
    // timer isn't running.
    activeObserver_ = hv::NotificationCenter::defaultCenter().addObserver(
        hv::kApplicationDidBecomeActiveNotification, hv::guarded(this, [this](const hv::Notification&) { askTimeLeft(); }),
        weak_from_this());
    takeUp();
}

// Both bar items are off from here until takenUp() switches them on. A failure leaves them off, as
// takeUpFailed() goes back.
void ExamQuestionsViewController::takeUp() {
    // Nothing is saved before the server's clock runs.
    saveItem_->setEnabled(false);
    submitItem_->setEnabled(false);
    // The start page's own queries, taking the attempt up this time ("start" "Y").
    ServerRequest::get(paper_.resumed ? ExamStartViewController::kSavedOperation
                                      : ExamStartViewController::kPaperOperation)
        .learning()
        .query("coursewareNo", paper_.coursewareNo)
        .query("start", "Y")
        .loginOnExpiry()
        .send(this, &ExamQuestionsViewController::takenUp)
        .orElse(&ExamQuestionsViewController::takeUpFailed);
}

// An empty "restTime" or an answer without a head keeps the time the paper was loaded with. A
// fresh attempt doesn't store the head: save() takes an object in testHead as the sign that a
// saved exam exists, so storing it would send the first save to the update operation.
void ExamQuestionsViewController::takenUp(const hv::Json& answer) {
    // The countdown starts with the server's clock, from the time the server grants.
    if (const hv::Json* head = ExamPaper::firstHead(answer)) {
        const std::string restTime = hv::jsonText(*head, "restTime");
        if (!restTime.empty()) secondsLeft_ = ExamRules::secondsFromAllowance(restTime);
        if (paper_.resumed && head->is_object()) paper_.testHead = *head;
    }
    countdown_->setText(ExamRules::countdownText(secondsLeft_));
    saveItem_->setEnabled(true);
    submitItem_->setEnabled(true);
    timer_.start(hv::Seconds(1.0), hv::guarded(this, [this] { tick(); }), true);
}

// The pop happens only while this screen is on top; otherwise it would take away whichever screen
// lies above it.
void ExamQuestionsViewController::takeUpFailed(const hv::HttpError& error) {
    ErrorMessage::showError(error, true, this);
    // The exam did not start: back to the start page, whose paper says why.
    if (auto* nav = navigationController(); nav && nav->topViewController().get() == this)
        nav->popViewControllerAnimated(true);
}

// A running timer_ marks an attempt in progress: takenUp() starts it, and time-up, a refusal or
// finish() stops it. This method and both of its callbacks test it, because the attempt can end
// while the request is out.
void ExamQuestionsViewController::askTimeLeft() {
    // Only a countdown that runs has a time to correct; a look takes no attempt up.
    if (!timer_.isValid()) return;
    ServerRequest::get(paper_.resumed ? ExamStartViewController::kSavedOperation
                                      : ExamStartViewController::kPaperOperation)
        .learning()
        .query("coursewareNo", paper_.coursewareNo)
        .loginOnExpiry()
        .send(this, &ExamQuestionsViewController::timeLeftArrived)
        .orElse(&ExamQuestionsViewController::timeLeftRefused);
}

void ExamQuestionsViewController::timeLeftRefused(const hv::HttpError& error) {
    // Unanswered: the countdown goes on as it was. Refused: the server holds no time for
    // this attempt any more (a last attempt that ran out is not even shown), so the
    // countdown's time no longer exists and the page ends as at time-up.
    if (!timer_.isValid() || !error.response || error.response->status != 551) return;
    endRefused(error);
}

void ExamQuestionsViewController::timeLeftArrived(const hv::Json& answer) {
    if (!timer_.isValid()) return;
    // No attempt under way any more: its time is over.
    const hv::Json* head = ExamPaper::firstHead(answer);
    const std::string restTime = head ? hv::jsonText(*head, "restTime") : std::string();
    // Three cases: a head with a time sets the countdown to it, a head without one leaves the
    // countdown alone, and no head at all means 0 and leads to the submission below. With 300
    // seconds showing and the server granting 240, the countdown drops to 240.
    secondsLeft_ = head ? (restTime.empty() ? secondsLeft_ : ExamRules::secondsFromAllowance(restTime)) : 0;
    countdown_->setText(ExamRules::countdownText(secondsLeft_));
    if (secondsLeft_ > 0) {
        // The countdown goes on from the server's time, a second at a time from now.
        timer_.start(hv::Seconds(1.0), hv::guarded(this, [this] { tick(); }), true);
        return;
    }
    timer_.invalidate();
    submitInit();
}

// Without a navigation controller the screen has been removed, so the countdown ends. When another
// screen merely covers it, the timer keeps running and can still submit.
void ExamQuestionsViewController::viewDidDisappear(bool animated) {
    hv::ViewController::viewDidDisappear(animated);
    if (!navigationController()) timer_.invalidate();
}

// page counts from 0, the display from 1: page 0 of 4 shows "1/4" and a progress of 0.25, and the
// last page fills the bar. The branch for no pages also avoids dividing by zero.
void ExamQuestionsViewController::showPage(std::size_t page) {
    page_ = page;
    const std::size_t count = pages_.size();
    if (count == 0) {
        counter_->setText("0/0");
        progress_->setProgress(0);
    } else {
        counter_->setText(std::to_string(page + 1) + "/" + std::to_string(count));
        progress_->setProgress(double(page + 1) / double(count), true);
    }
    setPageButtons();
}

// With several pages each button is on only if there is a page on its side: of three pages, the
// first enables only next, the middle one both, the last only back. A single page turns both off.
// Without pages both start enabled, and a tap then greys the tapped one.
void ExamQuestionsViewController::setPageButtons() {
    const std::size_t count = pages_.size();
    const bool last = count != 0 && count != 1 && page_ > 0;
    const bool next = count == 0 || (count >= 2 && page_ + 1 < count);
    lastButton_->setEnabled(count == 0 || last);
    nextButton_->setEnabled(next);
    for (const auto& button : {lastButton_, nextButton_})
        button->setBackgroundColor(button->isEnabled() ? kPageButtonOn : hv::Color::lightGray());
}

// Rounding down means a page counts once its left edge has been reached: at width 375, offset 749
// gives 1 and 750 gives 2. The clamp keeps an overscroll at either end inside the page range; it
// needs at least one page, since size() - 1 would wrap around on an empty list.
void ExamQuestionsViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    if (&scroll != pager_.get() || scroll.frame().width() <= 0 || pages_.empty()) return;
    const double at = std::floor(scroll.contentOffset().x / scroll.frame().width());
    showPage(std::size_t(std::max(0.0, std::min(at, double(pages_.size() - 1)))));
}

// page_ is unsigned, so it is tested before 1 is subtracted. It isn't changed here: the scroll
// callback updates it along with the counter and buttons.
void ExamQuestionsViewController::lastQueBtnClick() {
    if (page_ >= 1 && !pages_.empty()) {
        pager_->setContentOffset({double(page_ - 1) * pager_->frame().width(), 0}, true);
        return;
    }
    lastButton_->setEnabled(false);
    lastButton_->setBackgroundColor(hv::Color::lightGray());
}

// Comparing page_ + 1 with the size, rather than page_ with size - 1, stays correct when there are
// no pages.
void ExamQuestionsViewController::nextQueBtnClick() {
    if (page_ + 1 < pages_.size()) {
        pager_->setContentOffset({double(page_ + 1) * pager_->frame().width(), 0}, true);
        return;
    }
    nextButton_->setEnabled(false);
    nextButton_->setBackgroundColor(hv::Color::lightGray());
}

// At zero the timer is stopped before submitting, so no further tick can ask for a second
// submission. If a save is under way at that moment, save() queues the submission.
void ExamQuestionsViewController::tick() {
    --secondsLeft_;
    countdown_->setText(ExamRules::countdownText(secondsLeft_));
    if (secondsLeft_ > 0) {
        // The countdown goes on from the server's time, a second at a time from now.
        timer_.start(hv::Seconds(1.0), hv::guarded(this, [this] { tick(); }), true);
        return;
    }
    timer_.invalidate();
    submitInit();
}

// Each page gives an entry, even if nothing is chosen on it. questionId() reads the first option,
// which exists because questions without options never became pages.
hv::Json ExamQuestionsViewController::answers() const {
    hv::Json entries = hv::Json::array();
    for (const auto& page : pages_)
        entries.push_back({{"id", page->questionId()}, {"value", page->value()}, {"score", page->score()}});
    return entries;
}

// Copies each saved body that has an entry and replaces only its "testAns", so its other fields go
// back unchanged. Bodies without a matching entry are left out, and the result keeps the order of
// bodies_. The entries must have the shape answers() builds, with "value" present.
hv::Json ExamQuestionsViewController::updatedBodies(const hv::Json& entries) const {
    hv::Json updated = hv::Json::array();
    for (const auto& body : bodies_) {
        const std::string question = hv::jsonText(body, "qsBsHeadId");
        for (const auto& entry : entries) {
            if (hv::jsonText(entry, "id") != question) continue;
            hv::Json copy = body;
            copy["testAns"] = entry["value"];
            updated.push_back(std::move(copy));
            break;
        }
    }
    return updated;
}

void ExamQuestionsViewController::saveInit() { save(false); }

// The item goes off even when the submission is only queued; saved() or saveFailed() switches it
// on again.
void ExamQuestionsViewController::submitInit() {
    submitItem_->setEnabled(false);
    save(true);
}

// The submit item stays on during a plain save, which is what lets a submission be queued. saving_
// stays true through a following submission too, so a save asked for in between is dropped.
void ExamQuestionsViewController::save(bool submit) {
    if (saving_) {
        // One save at a time: a submission asked for now follows the save under way.
        if (submit) submitQueued_ = true;
        return;
    }
    saving_ = true;
    submitting_ = submit;
    saveItem_->setEnabled(false);
    const hv::Json entries = answers();
    const std::string restTime = ExamRules::countdownText(secondsLeft_);
    // An object in testHead means the server already holds this exam, so its head and bodies are
    // updated; otherwise a new saved exam is created from the questions and the answers. The flag
    // passed to saved() tells it which form of answer to read.
    if (paper_.testHead.is_object()) {
        // The time left is the countdown's now, not what the exam was loaded with.
        hv::Json head = paper_.testHead;
        head["restTime"] = restTime;
        ServerRequest::post(kUpdateOperation)
            .learning()
            .params({{"testHead", head}, {"testBodys", updatedBodies(entries)}})
            .loginOnExpiry()
            .send(this, [this](const hv::Json& answer) { saved(answer, false); })
            .orElse(&ExamQuestionsViewController::saveFailed);
        return;
    }
    ServerRequest::post(kSaveOperation)
        .learning()
        .params({{"qsbs", paper_.qsbs}, {"qusAns", entries}, {"coursewareNo", paper_.coursewareNo}, {"restTime", restTime}})
        .loginOnExpiry()
        .send(this, [this](const hv::Json& answer) { saved(answer, true); })
        .orElse(&ExamQuestionsViewController::saveFailed);
}

void ExamQuestionsViewController::saved(const hv::Json& answer, bool fresh) {
    saveItem_->setEnabled(true);
    submitItem_->setEnabled(true);
    hv::Json head;
    if (fresh) {
        const hv::Json* first = ExamPaper::firstHead(answer);
        // Without a head there is nothing to submit, so a queued submission is dropped as well and
        // the screen stays open with its countdown running.
        if (!first) {
            saving_ = submitting_ = submitQueued_ = false;
            MixUtil::showError("還未答題，請先答題!");
            return;
        }
        head = *first;
    } else {
        const hv::Json* found = hv::jsonFind(answer, "testHead");
        head = found && found->is_object() ? *found : hv::Json::object();
    }
    // From now on the exam is saved on the server: later saves update that head.
    paper_.testHead = head;
    // The bodies of the new head replace the old ones, so a submission or a retry after a failed
    // one works with what the server now holds.
    const hv::Json* bodies = hv::jsonFind(head, "bodys");
    bodies_ = bodies && bodies->is_array() ? *bodies : hv::Json::array();
    // submitQueued_ counts as much as submitting_: a plain save during which the time ran out goes
    // on to submit instead of leaving for the list.
    if (!submitting_ && !submitQueued_) {
        saving_ = false;
        finish("保存成功！");
        return;
    }
    // The flags are used up before the request goes out, while saving_ stays set until submitted()
    // or submitFailed() ends the chain.
    submitting_ = submitQueued_ = false;
    submitItem_->setEnabled(false);
    ServerRequest::post(kSubmitOperation)
        .learning()
        .params({{"qsbs", paper_.qsbs}, {"coursewareNo", paper_.coursewareNo}, {"testHead", head}, {"testBodys", bodies_}})
        .loginOnExpiry()
        .send(this, &ExamQuestionsViewController::submitted)
        .orElse(&ExamQuestionsViewController::submitFailed);
}

// saving_ has to be false before submitInit() runs below, or save() would merely queue the
// submission again with no save left to pick it up. A save that was itself a submission isn't
// repeated; the user can tap again.
void ExamQuestionsViewController::saveFailed(const hv::HttpError& error) {
    saveItem_->setEnabled(true);
    submitItem_->setEnabled(true);
    saving_ = submitting_ = false;
    if (leaveWhenTimeIsUp(error)) return;
    ErrorMessage::showError(error, true, this);
    // A submission asked for during the failed save is tried now.
    if (submitQueued_) {
        submitQueued_ = false;
        submitInit();
    }
}

void ExamQuestionsViewController::submitted(const hv::Json&) { finish("提交成功！"); }

// The save before this had succeeded, so testHead is set and another try updates that saved exam
// before submitting again.
void ExamQuestionsViewController::submitFailed(const hv::HttpError& error) {
    saving_ = false;
    saveItem_->setEnabled(true);
    submitItem_->setEnabled(true);
    if (leaveWhenTimeIsUp(error)) return;
    ErrorMessage::showError(error, true, this);
}

// Returns true once it has left the screen and shown the reason, so callers must stop there.
// Status 551 with 0 seconds left leaves whatever the text says; with 40 left it leaves only if the
// text says the time is up. Other failures keep the screen open even at 0, so the answers can be
// sent again.
bool ExamQuestionsViewController::leaveWhenTimeIsUp(const hv::HttpError& error) {
    // The server refused the answers and the time is over, by the countdown or by the
    // server's own clock (the countdown stands still while the app is suspended):
    // nothing is left to do here.
    if (!error.response || error.response->status != 551) return false;
    if (secondsLeft_ > 0 && !ExamRules::isTimeUp(ErrorMessage::textFor(error))) return false;
    endRefused(error);
    return true;
}

// Dropping the queued submission and stopping the timer first keeps either from sending another
// request for an attempt the server has refused.
void ExamQuestionsViewController::endRefused(const hv::HttpError& error) {
    submitQueued_ = false;
    timer_.invalidate();
    ExamReturn::toList(*this);
    MixUtil::showError(ErrorMessage::textFor(error));
}

// The timer stops before the screen is left, so a finished exam isn't submitted again by a later
// tick.
void ExamQuestionsViewController::finish(const char* message) {
    timer_.invalidate();
    saving_ = false;
    ExamReturn::toList(*this);
    MixUtil::showSuccess(message);
}

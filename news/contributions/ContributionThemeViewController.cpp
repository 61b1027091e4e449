/*
 * Presents one theme and leads to the form for contributing to it. The caller sets `theme` before
 * the screen appears; loading creates the views with fixed frames, and each appearance fills them
 * from the theme, hides or shows the contribute button and hands the pictures to the carousel. The
 * button goes straight to the text or photo form when the theme allows one kind, and otherwise
 * asks first. Both routes end in open(), which passes the theme on to the form.
 */
#include "news/contributions/ContributionThemeViewController.h"

#include "core/AppDelegate.h"
#include "core/ServerDate.h"
#include "news/NewsLabels.h"
#include "core/Navigator.h"
#include "news/contributions/ContributeFormViewController.h"
#include "news/contributions/IWantToContributeForPhotosViewController.h"
#include "news/contributions/IWantToContributeForWordsViewController.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Format.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"

bool ContributionThemeViewController::isRunning(const ContributeInfo& theme, hv::Date today) {
    auto start = theme.startDay(), end = theme.endDay();
    // A theme lacking either day counts as not running, so its button stays hidden.
    if (!start || !end) return false;
    hv::Calendar calendar;
    // All three dates are cut to the start of their day, so the hour plays no part. For a theme
    // ending 10 March, 18:00 on that day gives a difference of 0 and still counts; on 11 March the
    // difference is negative and the theme is over.
    hv::Date day = calendar.startOfDay(today);
    return calendar.startOfDay(*start).timeIntervalSinceDate(day) <= 0 &&
           calendar.startOfDay(*end).timeIntervalSinceDate(day) >= 0;
}

std::string ContributionThemeViewController::typeText(const std::optional<std::string>& contributeType) {
    if (contributeType == std::string("A")) return "文字類";
    if (contributeType == std::string("B")) return "圖片類";
    // An unset or unknown type reads as open to both kinds, in step with contribute(), which then
    // lets the user choose.
    return "文字或圖片類";
}

void ContributionThemeViewController::viewDidLoad() {
    double w = hv::Screen::bounds().size.width;
    view()->setBackgroundColor(hv::Color::white());
    setTitle(theme ? theme->contributeSubject.value_or("") : "");
    imgView = std::make_shared<hv::View>(hv::Rect(0, 0, w, 160));
    view()->addSubview(imgView);
    // Needs the controller to be owned by a shared_ptr already, which is why this happens here and
    // not in a constructor. The carousel starts empty and gets its pictures in viewWillAppear.
    imageFrame = CarouselView::initWithFrame(hv::Rect(0, 0, w, 160),
                                                  std::dynamic_pointer_cast<CarouselViewDelegate>(shared_from_this()),
                                                  {}, true);
    imgView->addSubview(imageFrame);
    themeTxt = std::make_shared<hv::TextView>(hv::Rect(8, 168, w - 16, 120));
    themeTxt->setEditable(false);
    view()->addSubview(themeTxt);
    startLab = NewsLabels::addTo(*view(), hv::Rect(8, 296, w - 16, 21));
    endLab = NewsLabels::addTo(*view(), hv::Rect(8, 320, w - 16, 21));
    typeLab = NewsLabels::addTo(*view(), hv::Rect(8, 344, w - 16, 21));
    telLab = NewsLabels::addTo(*view(), hv::Rect(8, 368, w - 16, 21));
    btn = hv::Button::buttonWithType(hv::Button::Type::System);
    btn->setFrame(hv::Rect(40, 400, w - 80, 40));
    btn->setTitle(std::string("我要投稿"));
    btn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { contribute(); }));
    view()->addSubview(btn);
}

void ContributionThemeViewController::viewWillAppear(bool) {
    if (!theme) return;
    const std::string desc = theme->subjectDesc.value_or("");
    themeTxt->setText(desc);
    // Bounded by the text view's own frame, as the layout measures it.
    auto box = themeTxt->frame().size;
    // Long text is capped at the view's height of 120: text 90 high gives a `viewTop` of 150, text
    // 300 high gives 180.
    double height = std::min(hv::TextMetrics::sizeOfText(desc, themeTxt->font(), box.width).height, box.height);
    viewTop = height + 60;

    startLab->setText("開始日期: " + ServerDate(theme->startDate.value_or("")).day());
    endLab->setText("結束日期: " + ServerDate(theme->endDate.value_or("")).day());
    // Today as the server's dates read: the campus's day.
    btn->setHidden(!isRunning(*theme, ServerDate::now().date().value_or(hv::Date::now())));
    typeLab->setText("投稿類型: " + typeText(theme->contributeType));
    telLab->setText(hv::format("聯繫人: %@ %@", theme->adviceEmpNo.value_or(""), theme->telephone.value_or("")));

    const AppDelegate& app = AppDelegate::shared();
    std::vector<CarouselItem> items;
    for (const FileInfo& file : theme->files()) {
        std::string address = hv::format("%@%@%@/%@", app.baseUrlStr, app.baseDownLoadPathStr, file.filePath, file.fileName);
        // The third value is the attachment id as text, left empty when the file has none.
        items.emplace_back("", address, file.affixId ? std::to_string(*file.affixId) : std::string());
    }
    // A theme without files leaves the carousel's content untouched.
    if (!items.empty()) imageFrame->changeImageViewsContent(std::move(items));
}

void ContributionThemeViewController::contribute() {
    if (!theme) return;
    if (theme->contributeType == std::string("A")) return gotoWords();
    if (theme->contributeType == std::string("B")) return gotoPhotos();
    auto alert =
        std::make_shared<hv::AlertView>("請選擇投稿類", "", "取消", std::vector<std::string>{"文字類", "圖片類"},
                                        hv::guarded(this, [this](hv::AlertView&, int index) {
                                            // Indexes 1 and 2 follow the order of the two titles
                                            // above; any other index, as from cancelling, opens
                                            // nothing.
                                            if (index == 1)
                                                gotoWords();
                                            else if (index == 2)
                                                gotoPhotos();
                                        }));
    alert->show();
}

void ContributionThemeViewController::gotoWords() { open(IWantToContributeForWordsViewController::kIdentifier); }

void ContributionThemeViewController::gotoPhotos() { open(IWantToContributeForPhotosViewController::kIdentifier); }

void ContributionThemeViewController::open(const char* identifier) {
    // The form gets the whole theme, whichever kind was chosen, so it knows what the contribution
    // belongs to.
    Navigator::push<ContributeFormViewController>(*this, kStoryboard, identifier,
                                                  [&](auto& form) { form.contributeInfo = theme; });
}

/*
 * Runs the common part of a draw page: it builds the static rows once at load, then refills them
 * from the current item at each appearance. Subclasses supply the rows, their positions and the
 * item's labels through virtual methods, and this code puts the pictures' row in front. When an
 * employee is logged in, each appearance also asks the server for their numbers, and the answer
 * feeds both the count label and the pop-up. The counter asked_ ties an answer to the question it
 * belongs to, so late answers change nothing.
 */
#include "mall/draw/DrawPageViewController.h"

#include "core/AppDelegate.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/ImgInfo.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/placeholders/OfflineCover.h"

namespace {
constexpr const char* kDrawPageBoard = "Business";
constexpr const char* kParticipantsScreen = "joinDetails";
}  // namespace

DrawPageViewController::DrawPageViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {
    setHidesBottomBarWhenPushed(true);
}

DrawPageViewController::~DrawPageViewController() = default;

std::shared_ptr<hv::Label> DrawPageViewController::label(double size, hv::Color colour) {
    auto made = std::make_shared<hv::Label>();
    made->setFont(hv::Font::systemFontOfSize(size));
    made->setTextColor(colour);
    return made;
}

// Touches no views, so it may be called before the page has loaded; the new item becomes visible
// at the next viewWillAppear. The same id again keeps the numbers and still accepts an answer on
// its way. An item without an id always counts as another one, since two missing ids would
// otherwise compare equal.
void DrawPageViewController::setBonusGoodsInfo(BonusGoodsInfo item) {
    // Another item starts clean: nothing of the last one's numbers or login wish, and
    // whatever is still on its way for it is not waited for.
    if (item.bonusGoodsId != bonusGoodsInfo_.bonusGoodsId || !item.bonusGoodsId) {
        numArray_.clear();
        loginGate_.remember("");
        // Moving the counter on is what drops the old answer: a request sent as 5 comes back after
        // the counter has become 6, and numbersArrived ignores it.
        ++asked_;
    }
    bonusGoodsInfo_ = std::move(item);
}

void DrawPageViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    const double w = hv::Screen::mainSize().width;
    // sharedFrom needs a page already owned by a shared_ptr, which is why this is done at load and
    // not in the constructor. The carousel gets a weak pointer because the page itself owns the
    // carousel.
    imageFrame_ = CarouselView::initWithFrame(hv::Rect(0, 0, w, carouselHeight()),
                                              std::weak_ptr<CarouselViewDelegate>(hv::sharedFrom(this)), {}, true);
    auto pictures = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "pictures");
    pictures->contentView()->setBackgroundColor(hv::Color::white());
    pictures->contentView()->addSubview(imageFrame_);
    personalLabel_ = label(13, hv::Color::gray());
    personalLabel_->setFrame(hv::Rect(10, 12, w - 130, 20));
    checkNoBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    checkNoBtn_->setFrame(hv::Rect(w - 115, 7, 105, 30));
    checkNoBtn_->setTitle(kNumbersTitle);
    checkNoBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { checkNumClick(); }));
    // Must exist before the first query, because queryPersonalNum dereferences it. Its callback
    // asks for the numbers again.
    netView_ = std::make_unique<OfflineCover>(view(), hv::guarded(this, [this] { queryPersonalNum(); }));
    // The label and button above have to be made first: a subclass's buildRows may call
    // numbersCell, which places them in its cell.
    rows_ = buildRows();
    // A subclass may return no sections at all; front() on an empty vector is undefined, so one
    // empty section is added to hold the pictures.
    if (rows_.empty()) rows_.emplace_back();
    rows_.front().insert(rows_.front().begin(), pictures);
}

// Uses the page's single label and button, not new ones, so showCount and viewWillAppear can
// change them later without looking for the cell.
hv::TableViewCellPtr DrawPageViewController::numbersCell() {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "ownShares");
    cell->contentView()->addSubview(personalLabel_);
    cell->contentView()->addSubview(checkNoBtn_);
    return cell;
}

hv::TableViewCellPtr DrawPageViewController::participantsCell() {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "participants");
    cell->textLabel()->setText(kParticipantsTitle);
    cell->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void DrawPageViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    std::vector<CarouselItem> items;
    for (const ImgInfo& picture : hv::recordsFromJson<ImgInfo>(bonusGoodsInfo_.imgInfo))
        items.emplace_back("", picture.fullImgUrl(), picture.imgInfoId ? std::to_string(*picture.imgInfoId) : "");
    imageFrame_->setSubject(bonusGoodsInfo_.bonusGoodsName);
    imageFrame_->changeImageViewsContent(std::move(items));
    showItem();
    // Checked at each appearance and not only at load, so a page that comes back after a login or
    // logout shows the right text and button.
    if (AppDelegate::shared().isLogined()) {
        showOwnShares();
    } else {
        personalLabel_->setText(kLoggedOut);
        checkNoBtn_->setHidden(true);
    }
    tableView()->reloadData();
}

// The count shown here comes from the numbers already held, 0 for a new item; numbersArrived
// corrects it when the answer is in.
void DrawPageViewController::showOwnShares() {
    queryPersonalNum();
    showCount();
    checkNoBtn_->setHidden(false);
}

void DrawPageViewController::showCount() {
    personalLabel_->setText("本商品你參與了" + std::to_string(numArray_.size()) + "人次");
}

void DrawPageViewController::queryPersonalNum() {
    // Each question takes a new number and the lambda keeps a copy of it, so of two quick
    // questions only the later one's answer is used.
    const unsigned long long asked = ++asked_;
    ServerRequest::post(kNumbersPath)
        .params(hv::Json{{"bonusGoodsId", bonusGoodsInfo_.bonusGoodsId ? hv::Json(*bonusGoodsInfo_.bonusGoodsId) : hv::Json()}})
        .needsNetwork(*netView_)
        .busy("努力查詢中，請稍候。。。")
        .loginOnExpiry()
        .send(this, [this, asked](const hv::Json& answer) { numbersArrived(asked, answer); });
}

void DrawPageViewController::numbersArrived(unsigned long long asked, const hv::Json& answer) {
    // An answer for an item shown before, or overtaken by a later question, is not this item's.
    if (asked != asked_) return;
    numArray_ = hv::recordsAt<BonusNoInfo>(answer, "bonusNoInfo");
    showCount();
}

void DrawPageViewController::checkNumClick() {
    // The pop-up gets a copy of the numbers as they are at the tap; an answer arriving while it is
    // open changes the label but not the pop-up.
    popup_.present(DrawNumbersPopupViewController::make(
                       numArray_, std::weak_ptr<DrawNumbersPopupDelegate>(hv::sharedFrom(this))),
                   true);
}

void DrawPageViewController::closeWin() { dismissPopup(); }

void DrawPageViewController::dismissPopup() {
    // Without a pop-up on show this does nothing, so it can be called at any time.
    if (popup_.isShown()) popup_.dismiss(true);
}

std::size_t DrawPageViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return section < rows_.size() ? rows_[section].size() : 0;
}

hv::TableViewCellPtr DrawPageViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return rows_.at(path.section).at(path.row);
}

std::optional<double> DrawPageViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // The first row of the first section is the pictures' row that viewDidLoad inserted.
    if (path.section == 0 && path.row == 0) return carouselHeight();
    return std::nullopt;
}

void DrawPageViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    // These paths count the pictures' row: a row that buildRows puts first in section 0 is row 1
    // here, and the subclass's positions must say so.
    if (path == participantsRow()) {
        Navigator::push(*this, kDrawPageBoard, kParticipantsScreen, hv::Json{{"bonusId", hv::recordToJson(bonusGoodsInfo_)["bonusGoodsId"]}});
    } else if (path == numbersRow() && !AppDelegate::shared().isLogined()) {
        openLogin(numbersEntry());
    }
}

/*
 * Shows one ware and takes an order for it. Each appearance posts for the ware; the answer
 * replaces the records held here, and labels, inner table frames and row heights are all derived
 * again from those records. One object serves as data source and delegate for three tables, the
 * page itself and the set and comment tables nested in its rows, and tells them apart by tag.
 * Buying runs from submit through the quantity panel to pay, and the order's outcome either closes
 * the panel or turns its confirm button back on.
 */
#include "mall/ware/WarePageViewController.h"

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/Money.h"
#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "core/records/ImgInfo.h"
#include "core/records/User.h"
#include "mall/front/DevicePosition.h"
#include "mall/front/ShopRow.h"
#include "mall/goods/ShopLabels.h"
#include "mall/goods/ShopTelephone.h"
#include "mall/ware/CommentRow.h"
#include "mall/ware/SetMenuRow.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMetrics.h"
#include "ui/carousel/CarouselView.h"
#include "ui/controls/StarRatingView.h"
#include "ui/lists/PagedList.h"

namespace {
constexpr const char* kWarePaymentScreen = "PayInfoViewController";
constexpr const char* kWareOrderConfirmation = "BuyActionTabVC";
constexpr const char* kDescriptionScreen = "GoodsDescVC";
constexpr const char* kCommentsScreen = "WareComments";
// Tall enough for the two lines laid out in buildCells: the name ends at 30 and the prices at 62.
constexpr double kNameRowHeight = 70;
constexpr double kRuleFontSize = 11;
constexpr double kCommentFontSize = 11;
constexpr double kSubmitHeight = 100;

// These cells carry an empty identifier and are kept in cells_ rather than dequeued, so the labels
// inside them can be written at any time, on screen or not.
hv::TableViewCellPtr warePageCell() {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    return cell;
}

// "¥" and the price as the server's plain number; nothing without a price.
std::string yuan(const std::optional<double>& price) {
    // A price of zero is still a price and is shown; an absent one gives an empty text.
    return price ? "¥" + Money::fromValue(*price).plain() : std::string();
}

std::shared_ptr<hv::Button> barButton(hv::Rect frame, const char* title, hv::Color colour) {
    auto button = hv::Button::buttonWithType(hv::Button::Type::Custom);
    button->setFrame(frame);
    button->setTitle(title);
    button->setTitleColor(hv::Color::white());
    button->setBackgroundColor(colour);
    return button;
}
}  // namespace

WarePageViewController::WarePageViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {
    setHidesBottomBarWhenPushed(true);
}

void WarePageViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("商品詳情");
    // This comes first because the phone icon, the picture frame and both inner tables used below
    // are created in it.
    buildCells();
    phoneView_->setUserInteractionEnabled(true);
    phoneView_->addGestureRecognizer(
        std::make_shared<hv::TapGestureRecognizer>(hv::guarded(this, [this](hv::GestureRecognizer&) { onClickImage(); })));
    const auto size = hv::Screen::mainSize();
    // The page hears nothing from the carousel.
    imageFrame_ = CarouselView::initWithFrame(hv::Rect(0, 0, size.width, size.height / 3), {}, {}, true);
    waresImgFrame_->addSubview(imageFrame_);
    // shared_from_this needs the page to be owned by a shared_ptr already, so it cannot be created
    // on the stack.
    auto self = std::static_pointer_cast<WarePageViewController>(shared_from_this());
    for (const auto& inner : {setTableView_, commentTableView_}) {
        // The page owns these tables, so they get weak pointers back to it; strong ones would form
        // a cycle that keeps both alive.
        inner->setDataSource(std::weak_ptr<hv::TableViewDataSource>(self));
        inner->setDelegate(std::weak_ptr<hv::TableViewDelegate>(self));
        // The inner tables are framed to their full content height, and scrolling is left to the
        // page's own table.
        inner->setScrollEnabled(false);
    }

    submitView_ = std::make_shared<hv::View>(hv::Rect(0, 0, size.width, kSubmitHeight));
    // The two buttons share the width with margins and a gap of 16. At a width of 320, buy spans
    // 16 to 152 and confirm 168 to 304.
    auto buy = barButton(hv::Rect(16, 12, size.width / 2 - 24, 40), kBuyTitle, hv::Color::rgb(255, 102, 0));
    buy->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { submit(); }));
    auto confirm = barButton(hv::Rect(size.width / 2 + 8, 12, size.width / 2 - 24, 40), kConfirmOrderTitle,
                             hv::Color::rgb(217, 110, 90));
    confirm->addTarget(hv::ControlEvent::TouchUpInside,
                       hv::guarded(this, [this](hv::Control&) { openOrderConfirmation(); }));
    submitView_->addSubview(buy);
    submitView_->addSubview(confirm);
    tableView()->setTableFooterView(submitView_);
}

// Creates the page's fixed cells and their labels once, without any data. Texts come later from
// writeLabels, and the inner tables get their real height in wareArrived.
void WarePageViewController::buildCells() {
    const double w = hv::Screen::mainSize().width;
    cells_.assign(SectionCount, {});
    // The grid takes its shape from rowsOf, which also answers the table's row count, so the table
    // does not ask for a cell that was never made.
    for (std::size_t s = 0; s < SectionCount; ++s)
        for (std::size_t r = 0; r < rowsOf(s); ++r) cells_[s].push_back(warePageCell());
    // Indexes cells_ unchecked, so the row numbers used below must stay within what rowsOf gives
    // for the section.
    auto put = [this](Section s, std::size_t row, std::initializer_list<hv::ViewPtr> views) {
        for (const auto& v : views) cells_[s][row]->contentView()->addSubview(v);
    };

    waresImgFrame_ = std::make_shared<hv::View>(hv::Rect(0, 0, w, hv::Screen::mainSize().height / 3));
    put(Pictures, 0, {waresImgFrame_});
    wareNameLabel_ = shopLabel(hv::Rect(12, 6, w - 24, 24), 17, hv::Color::black());
    prePriceLabel_ = shopLabel(hv::Rect(12, 38, 90, 24), 18, hv::Color::rgb(255, 102, 0));
    oldPriceLabel_ = shopLabel(hv::Rect(106, 40, 90, 20), 13, hv::Color::gray());
    saleNumLabel_ = shopLabel(hv::Rect(w - 112, 40, 100, 20), 13, hv::Color::gray());
    saleNumLabel_->setTextAlignment(hv::TextAlignment::Right);
    put(Pictures, 1, {wareNameLabel_, prePriceLabel_, oldPriceLabel_, saleNumLabel_});

    shopNameLabel_ = shopLabel(hv::Rect(12, 0, w - 24, kLineHeight), 16, hv::Color::black());
    put(Shop, 0, {shopNameLabel_});
    addressLabel_ = shopLabel(hv::Rect(12, 4, w - 130, 20), 13, hv::Color::gray());
    distanceLabel_ = shopLabel(hv::Rect(12, 24, w - 130, 16), 12, hv::Color::gray());
    phoneView_ = std::make_shared<hv::ImageView>(hv::Image::named("phone"));
    phoneView_->setAccessibilityLabel("電話");
    phoneView_->setFrame(hv::Rect(w - 44, 7, 30, 30));
    put(Shop, 1, {addressLabel_, distanceLabel_, phoneView_});

    // Starts with no height, because the number of sets is unknown until the ware arrives.
    setTableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, w, 0));
    // The tag is what the data source and delegate methods compare to recognise this table; an
    // untagged one would be answered as the page.
    setTableView_->setTag(kSetTableTag);
    put(Sets, 0, {setTableView_});
    cells_[Sets][1]->textLabel()->setText(kDescriptionTitle);
    cells_[Sets][1]->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
    // Cells are made without a selection style. This row opens the description page, so it gets
    // the visible highlight back.
    cells_[Sets][1]->setSelectionStyle(hv::TableViewCell::SelectionStyle::Default);

    auto validityCaption = shopLabel(hv::Rect(12, 0, 70, kLineHeight), 14, hv::Color::black());
    validityCaption->setText("有效期");
    availableDateLabel_ = shopLabel(hv::Rect(86, 0, w - 98, kLineHeight), 14, hv::Color::gray());
    put(Usage, 0, {validityCaption, availableDateLabel_});
    auto timeCaption = shopLabel(hv::Rect(12, 0, 70, kLineHeight), 14, hv::Color::black());
    timeCaption->setText("使用時間");
    availableTimeLabel_ = shopLabel(hv::Rect(86, 0, w - 98, kLineHeight), 14, hv::Color::gray());
    put(Usage, 1, {timeCaption, availableTimeLabel_});
    auto ruleCaption = shopLabel(hv::Rect(12, 4, 70, 24), 14, hv::Color::black());
    ruleCaption->setText("使用規則");
    // The height of 0 is a placeholder; writeLabels measures the text. The top of 32 is counted
    // again in heightForRowAtIndexPath.
    ruleLabel_ = shopLabel(hv::Rect(12, 32, w - 24, 0), kRuleFontSize, hv::Color::gray());
    ruleLabel_->setNumberOfLines(0);
    put(Usage, 2, {ruleCaption, ruleLabel_});

    auto gradeCaption = shopLabel(hv::Rect(12, 0, 70, kLineHeight), 14, hv::Color::black());
    gradeCaption->setText("評價");
    // An empty holder of the size of the rating view, which writeLabels puts inside it.
    starView_ = std::make_shared<hv::View>(hv::Rect(86, 14, 75, 15));
    starLabel_ = shopLabel(hv::Rect(170, 0, 80, kLineHeight), 13, hv::Color::rgb(255, 102, 0));
    put(Comments, 0, {gradeCaption, starView_, starLabel_});
    commentTableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, w, 0));
    commentTableView_->setTag(kCommentTableTag);
    put(Comments, 1, {commentTableView_});
}

// Also runs when the user comes back from a pushed page, so sold count, prices and comments are
// fetched anew. The id comes from the ware given to setWare or from the last answer.
void WarePageViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Open to all: neither the token nor the app's own header. No overlay either.
    ServerRequest::post(kWarePath)
        .params(hv::Json{{"shopWaresId", ware_.shopWaresId ? hv::Json(*ware_.shopWaresId) : hv::Json()}})
        .plain()
        .send(this, &WarePageViewController::wareArrived);
}

void WarePageViewController::wareArrived(const hv::Json& answer) {
    // An answer without the ware keeps the one held, so the page can still ask for it.
    const hv::Json* found = hv::jsonFind(answer, "shopWares");
    if (!found || !found->is_object()) return;
    // The record is replaced as a whole, so the id is saved first. If the answer's record leaves
    // it out, the old one is put back, since the next refresh, the order and the comments page all
    // read it.
    const auto asked = ware_.shopWaresId;
    ware_ = hv::recordFromJson<ShopWares>(*found);
    if (!ware_.shopWaresId) ware_.shopWaresId = asked;

    std::vector<CarouselItem> items;
    for (const auto& img : hv::recordsFromJson<ImgInfo>(ware_.imgInfoWares))
        items.emplace_back("", img.fullImgUrl(), img.imgInfoId ? std::to_string(*img.imgInfoId) : std::string());
    imageFrame_->setSubject(ware_.waresName);
    // An answer without pictures leaves the carousel's current content alone.
    if (!items.empty()) imageFrame_->changeImageViewsContent(std::move(items));

    // If the shop is missing from the answer, the one already held stays.
    if (const hv::Json* shop = hv::jsonFind(answer, "shopInfo"); shop && shop->is_object()) {
        shop_ = hv::recordFromJson<ShopInfo>(*shop);
        // The ware's own shop field is rewritten as a list of one, so that the ware handed on by
        // wareAndShop carries the same shop as the page.
        ware_.shopInfo = hv::Json::array({hv::recordToJson(shop_)});
    }
    setArr_ = ware_.setMenus();
    commentArr_ = hv::recordsFromJson<WareComment>(ware_.waresCommets);
    // This must precede the table update below: it sets the rule label's height, from which
    // heightForRowAtIndexPath computes that row.
    writeLabels();

    const double w = hv::Screen::mainSize().width;
    // The frames use the same functions that give the heights of the enclosing rows, so table and
    // row agree.
    setTableView_->setFrame(hv::Rect(0, 0, w, heightForTableView()));
    commentTableView_->setFrame(hv::Rect(0, 0, w, commentBlockHeight()));
    // The inner reloads sit inside an update of the page's table because its row heights depend on
    // the same new data.
    tableView()->beginUpdates();
    setTableView_->reloadData();
    commentTableView_->reloadData();
    tableView()->endUpdates();
}

// Writes every label from ware_ and shop_ alone, so it can be repeated after each answer. Fields
// without a value overwrite the old text too.
void WarePageViewController::writeLabels() {
    wareNameLabel_->setText(ware_.waresName);
    prePriceLabel_->setText(yuan(ware_.waresPrefPrice));
    hv::TextAttributes struck;
    struck.strikethrough = true;
    struck.color = hv::Color::gray();
    oldPriceLabel_->setAttributedText(hv::AttributedText(yuan(ware_.waresOldPrice), struck));
    saleNumLabel_->setText(ShopRow::numberIn("已售%@", ware_.saleNum));
    shopNameLabel_->setText(shop_.shopName);
    addressLabel_->setText(shop_.addressCounty + shop_.addressDetail);
    // Uses the position already stored on the device; no new one is requested here.
    distanceLabel_->setText(ShopRow::distanceText(DevicePosition::stored(), shop_));

    // The list of subviews is copied before the loop, because removing a view changes the list it
    // came from. Without the removal, a new rating view would pile up on each refresh.
    for (const auto& old : std::vector<hv::ViewPtr>(starView_->subviews())) old->removeFromSuperview();
    auto stars = std::make_shared<StarRatingView>(hv::Rect(0, 0, 75, 15));
    // The stars show the average and take no input.
    stars->setTouchable(false);
    // A ware without a grade is drawn with a score of 0.
    stars->setScore(ware_.fiveStarGrade.value_or(0));
    starView_->addSubview(stars);
    starLabel_->setText(ShopRow::numberIn("%@分", ware_.fiveStarGrade));

    // The days as the server wrote them: no zone shift moves a late hour to the next day.
    const std::string from = ServerDate(ware_.validDateStart).day(), to = ServerDate(ware_.validDateEnd).day();
    // The label is blank only when both days are missing.
    availableDateLabel_->setText(from.empty() && to.empty() ? std::string() : from + " 至 " + to);
    availableTimeLabel_->setText(ware_.consumeDateDesc);
    ruleLabel_->setText(ware_.usageRule);
    const double ruleWidth = ruleLabel_->frame().width();
    // Position and width are kept and only the height changes. The text is measured at the size
    // the label was created with; if the two sizes differed, the row would be too short or too
    // tall.
    ruleLabel_->setFrame(hv::Rect(ruleLabel_->frame().x(), ruleLabel_->frame().y(), ruleWidth,
                                  hv::TextMetrics::sizeOfText(ware_.usageRule, hv::Font::systemFontOfSize(kRuleFontSize),
                                                              ruleWidth)
                                      .height));
}

// The numbers come from shop_, which is filled by wareArrived.
void WarePageViewController::onClickImage() { ShopTelephone::offer(shop_, view()); }

double WarePageViewController::heightForTableView() const {
    double height = 0;
    // Each set adds its header and its items. Two sets with 3 and 1 items give (3 × 44 + 44) + (1
    // × 44 + 44) = 264; no sets give 0.
    for (const auto& set : setArr_) height += double(set.details.size()) * SetMenuRow::kHeight + kLineHeight;
    return height;
}

double WarePageViewController::commentBlockHeight() const {
    return commentArr_.empty() ? 0 : CommentRow::heightFor(commentArr_.front(), CommentRow::kTextFontSize);
}

// --- buying -------------------------------------------------------------------------

void WarePageViewController::submit() {
    // Without a login this call ends at the login page and opens no panel.
    if (!AppDelegate::shared().isLogined()) {
        loginGate_.open(*this, kLoginEntry);
        return;
    }
    // A second tap while something is already presented must not lay another panel over it.
    if (presentedViewController()) return;
    // A new panel for each purchase, so no quantity or disabled confirm button is left over from
    // the last one. Price and delegate are set before it is presented.
    panel_ = std::make_shared<QuantityPanelViewController>();
    panel_->setSinglePrice(ware_.waresPrefPrice ? Money::fromValue(*ware_.waresPrefPrice) : Money());
    panel_->setDelegate(std::weak_ptr<QuantityPanelDelegate>(
        std::static_pointer_cast<WarePageViewController>(shared_from_this())));
    presentViewController(panel_, true);
}

void WarePageViewController::backAndSkip(LoginViewController& login) {
    // The gate remembers which entry opened the login, and the login page is left only if that was
    // this page's buy control.
    if (loginGate_.entry() == kLoginEntry) LoginGate::leave(login);
}

// Called by the panel's confirm button. Quantity and total are sent as the texts the user saw, not
// computed again: at a unit price of 12.5, two pieces arrive as "2" and "25.00".
void WarePageViewController::pay(const std::string& quantity, const std::string& totalPrice) {
    hv::Json order = hv::Json::object();
    // The id travels as text here, unlike the numeric id in the ware request.
    order["sourceId"] = ware_.shopWaresId ? std::to_string(*ware_.shopWaresId) : std::string();
    order["waresName"] = ware_.waresName;
    order["specDesc"] = "";
    order["singlePrice"] = ware_.waresPrefPrice ? hv::jsonAsText(hv::Json(*ware_.waresPrefPrice)) : std::string();
    order["quantity"] = quantity;
    order["totalPrice"] = totalPrice;
    // The phone number is added only when a stored user has one; otherwise the key is absent from
    // the order.
    if (auto user = User::stored(); user && !user->mobilePhone.empty()) order["mobilePhone"] = user->mobilePhone;
    // One tap, one order: confirm comes back only if this one fails.
    if (panel_) panel_->setConfirmEnabled(false);
    auto sent = ServerRequest::post(kOrderPath)
                    .params(hv::Json{{"orderInfo", std::move(order)}})
                    .send(this, &WarePageViewController::orderPlaced)
                    .orElse(&WarePageViewController::orderFailed);
    // If the request did not go out, confirm is released at once, since it was disabled just
    // above.
    if (!sent.sent() && panel_) panel_->setConfirmEnabled(true);
}

void WarePageViewController::orderPlaced(const hv::Json& answer) {
    std::string paymentNo;
    if (const hv::Json* order = hv::jsonFind(answer, "orderInfo")) paymentNo = hv::jsonText(*order, "paymentNo");
    // The panel is taken down before the payment page is pushed, so it does not remain presented
    // over this page. The payment number has already been copied out of the answer.
    dismissQuantityPanel();
    Navigator::push(*this, kStoryboard, kWarePaymentScreen, hv::Json{{"paymentNo", paymentNo}});
}

// The user may have closed the panel while the order was under way, hence the check on panel_; the
// error is shown either way.
void WarePageViewController::orderFailed(const hv::HttpError& error) {
    // The panel stays, ready for another try.
    if (panel_) panel_->setConfirmEnabled(true);
    ErrorMessage::showError(error, false, this);
}

void WarePageViewController::dismissQuantityPanel() {
    // Reached from the panel's close button and from orderPlaced. The check makes it harmless when
    // nothing is presented, and the dismissal is not animated because a push may follow directly.
    if (presentedViewController()) dismissViewControllerAnimated(false);
    // Dropping the pointer is how a late answer learns that the panel is gone. An order already
    // sent is not cancelled here.
    panel_.reset();
}

// --- other pages ----------------------------------------------------------------------

hv::Json WarePageViewController::wareAndShop() const {
    // Both records are turned into JSON as they stand now, so a later refresh of this page does
    // not alter what the next page received.
    return hv::Json{{"ware", hv::recordToJson(ware_)}, {"shop", hv::recordToJson(shop_)}};
}

void WarePageViewController::openOrderConfirmation() { Navigator::push(*this, kStoryboard, kWareOrderConfirmation, wareAndShop()); }

void WarePageViewController::openDescription() { Navigator::push(*this, kStoryboard, kDescriptionScreen, wareAndShop()); }

// Hands over the id alone; the comments page fetches its own list instead of using commentArr_.
void WarePageViewController::openComments() {
    Navigator::push(*this, kStoryboard, kCommentsScreen,
                    hv::Json{{"shopWareId", ware_.shopWaresId ? hv::Json(*ware_.shopWaresId) : hv::Json()}});
}

// --- tables ---------------------------------------------------------------------------

std::size_t WarePageViewController::rowsOf(std::size_t section) const {
    // In the order of the Section enum: Pictures 2, Shop 2, Sets 2, Usage 3, Comments 2, so 11
    // cells in all. A new section needs its number here, its views in buildCells and its heights
    // and title below.
    static constexpr std::size_t kRows[SectionCount] = {2, 2, 2, 3, 2};
    return section < SectionCount ? kRows[section] : 0;
}

std::size_t WarePageViewController::numberOfSectionsInTableView(hv::TableView& table) {
    // At least one section even without sets, so that there is a row for the "no sets" text.
    if (table.tag() == kSetTableTag) return std::max<std::size_t>(1, setArr_.size());
    if (table.tag() == kCommentTableTag) return 1;
    return SectionCount;
}

std::size_t WarePageViewController::numberOfRowsInSection(hv::TableView& table, std::size_t section) {
    // A set without items still reports one row, which cellForRowAtIndexPath fills with a
    // placeholder.
    if (table.tag() == kSetTableTag)
        return section < setArr_.size() ? std::max<std::size_t>(1, setArr_[section].details.size()) : 1;
    // The block shows the first comment; the rest are a tap away.
    if (table.tag() == kCommentTableTag) return 1;
    return rowsOf(section);
}

hv::TableViewCellPtr WarePageViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (table.tag() == kSetTableTag) {
        // The section is checked before setArr_ is indexed and the row before details is. The
        // extra rows reported for empty data fail these checks and become placeholders.
        if (path.section >= setArr_.size()) return PagedList::emptyRow(table, "暫無套餐");
        const auto& details = setArr_[path.section].details;
        if (path.row >= details.size()) return PagedList::emptyRow(table, "暫無套餐詳情");
        auto cell = SetMenuRow::setMenuRowWithTableView(table);
        cell->loadData(details[path.row]);
        return cell;
    }
    if (table.tag() == kCommentTableTag) {
        if (commentArr_.empty()) return PagedList::emptyRow(table, "暫無評價");
        auto cell = CommentRow::commentRowWithTableView(table);
        cell->setComment(commentArr_.front());
        cell->loadData(commentArr_.front());
        return cell;
    }
    // The page's own rows are the prebuilt cells; at() throws on a path outside the grid instead
    // of reading past it.
    return cells_.at(path.section).at(path.row);
}

// The inner tables are answered first, because their section numbers start from 0 as well and
// would otherwise match the page's Section values.
std::optional<double> WarePageViewController::heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (table.tag() == kSetTableTag) return SetMenuRow::kHeight;
    if (table.tag() == kCommentTableTag)
        return commentArr_.empty() ? kLineHeight : CommentRow::heightFor(commentArr_.front(), kCommentFontSize);
    // The same third of the screen that the picture frame and the carousel were given.
    if (path.section == Pictures && path.row == 0) return hv::Screen::mainSize().height / 3;
    if (path.section == Pictures) return kNameRowHeight;
    if (path.section == Sets && path.row == 0) return heightForTableView();
    // The rule's text starts 32 below the row's top and has 8 beneath it: a text 30 high makes a
    // row of 70.
    if (path.section == Usage && path.row == 2) return ruleLabel_->frame().height() + 32 + 8;
    if (path.section == Comments && path.row == 1) return commentBlockHeight();
    return kLineHeight;
}

std::optional<double> WarePageViewController::heightForHeaderInSection(hv::TableView& table, std::size_t section) {
    // With no sets the single placeholder section has no name to show, so its header takes no
    // room.
    if (table.tag() == kSetTableTag) return setArr_.empty() ? 0.0 : kLineHeight;
    if (table.tag() == kCommentTableTag) return 0.0;
    return section == Pictures ? 0.0 : kLineHeight;
}

std::optional<double> WarePageViewController::heightForFooterInSection(hv::TableView&, std::size_t) { return 0.0; }

hv::ViewPtr WarePageViewController::viewForHeaderInSection(hv::TableView& table, std::size_t section) {
    // Only sets have a header view of their own. For the others null is returned, and their
    // captions come from titleForHeaderInSection.
    if (table.tag() != kSetTableTag || section >= setArr_.size()) return nullptr;
    const double w = hv::Screen::mainSize().width;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, w, kLineHeight));
    header->setBackgroundColor(hv::Color::clear());
    auto label = shopLabel(hv::Rect(0, 0, w, kLineHeight), 13, hv::Color::black());
    label->setTextAlignment(hv::TextAlignment::Center);
    label->setText(setArr_[section].setTypeName);
    header->addSubview(label);
    return header;
}

std::string WarePageViewController::titleForHeaderInSection(hv::TableView& table, std::size_t section) {
    if (table.tag() == kSetTableTag) return section < setArr_.size() ? setArr_[section].setTypeName : std::string();
    if (table.tag() == kCommentTableTag) return {};
    switch (section) {
    case Shop: return "商家信息";
    case Sets: return "套餐內容";
    case Usage: return "購買須知";
    case Comments: return "用戶評價";
    // Pictures lands here: it has no caption, matching its header height of 0.
    default: return {};
    }
}

void WarePageViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // Done for all three tables before the branches, so no row stays highlighted after the user
    // returns.
    table.deselectRowAtIndexPath(path, true);
    if (table.tag() == kCommentTableTag) {
        // The row showing the "no comments" text leads nowhere.
        if (!commentArr_.empty()) openComments();
        return;
    }
    // Set items are not links. Returning here keeps row 1 of the table's third set from being
    // taken for the description row, which has the same section and row numbers.
    if (table.tag() == kSetTableTag) return;
    if (path.section == Sets && path.row == 1) openDescription();
}

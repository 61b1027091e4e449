/*
 * Explains an announced draw's result by showing the sum of the pay numbers, the winning number
 * and the purchases counted. Each appearance folds the list and sends a new query; answered then
 * fills the labels and the rows. The draw must be set before the page appears, since its time goes
 * into the query and its total of shares into the calculation. The fold state is kept in clickNum_
 * and applied by setArea.
 */
#include "mall/draw/WinningNumberViewController.h"

#include "core/ServerRequest.h"
#include "mall/draw/DrawFigures.h"
#include "mall/draw/ParticipantCell.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

// Set at construction because the flag has to be in place before the page is pushed.
WinningNumberViewController::WinningNumberViewController() { setHidesBottomBarWhenPushed(true); }

WinningNumberViewController::~WinningNumberViewController() = default;

void WinningNumberViewController::viewDidLoad() {
    setTitle("計算詳情");
    const double w = hv::Screen::mainSize().width;
    view()->setBackgroundColor(hv::Color::white());
    auto caption = std::make_shared<hv::Label>(hv::Rect(10, 10, w - 20, 20));
    caption->setText("付款號碼之和：");
    caption->setFont(hv::Font::systemFontOfSize(14));
    plusResult_ = std::make_shared<hv::Label>(hv::Rect(10, 32, w - 20, 20));
    plusResult_->setFont(hv::Font::systemFontOfSize(14));
    lucyNum_ = std::make_shared<hv::Label>(hv::Rect(10, 56, w - 20, 22));
    lucyNum_->setFont(hv::Font::boldSystemFontOfSize(16));
    lucyNum_->setTextColor(hv::Color::rgb(230, 60, 60));
    checkBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    checkBtn_->setFrame(hv::Rect(10, 84, w - 20, 30));
    checkBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { checkAll(); }));
    tableViewRecord_ = std::make_shared<hv::TableView>(hv::Rect(0, 118, w, kFoldedHeight), hv::TableView::Style::Plain);
    tableViewRecord_->setRowHeight(ParticipantCell::kHeight);
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{caption, plusResult_, lucyNum_, checkBtn_, tableViewRecord_})
        view()->addSubview(v);
    // This list does not load its rows itself; answered hands them over.
    records_ = RecordList<BonusOrderInfo>::handed(tableViewRecord_, {.emptyText = "暫無用戶信息記錄"});
    records_->cell = [](hv::TableView& table, BonusOrderInfo& purchase) -> hv::TableViewCellPtr {
        auto cell = ParticipantCell::participantCellWithTableView(table);
        // The cell reads its purchase by key, so the record is turned back into JSON.
        cell->setBonusOrderInfo(hv::recordToJson(purchase));
        return cell;
    };
}

void WinningNumberViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // Back to the folded state, whatever the last visit left: 1 means that the next tap opens the
    // list.
    clickNum_ = 1;
    setArea(false);
    // Folding by the button hides the table, so it has to be shown again here.
    tableViewRecord_->setHidden(false);
    queryData();
}

void WinningNumberViewController::queryData() {
    // The draw's time is sent in the same form in which the rows show their payment times.
    ServerRequest::post(kQueryPath)
        .params(hv::Json{{"exceptDate", DrawFigures::shownMoment(bonusGoodsInfo_.runTime)}})
        .needsNetwork()
        .busy("努力查詢中，請稍候。。。")
        .loginOnExpiry()
        .send(this, &WinningNumberViewController::answered);
}

void WinningNumberViewController::answered(const hv::Json& answer) {
    const hv::Json* sum = hv::jsonFind(answer, "payNoSum");
    // Must come before the winning number is worked out, which reads the sum back from this label.
    // A missing or null sum leaves the label empty.
    plusResult_->setText(sum && !sum->is_null() ? hv::jsonAsText(*sum) : std::string());
    records_->setRows(hv::recordsAt<BonusOrderInfo>(answer, "bonusOrderInfo"));
    // In 64 bits: sums of pay numbers pass the 32-bit range as soon as a few hundred
    // purchases count. What cannot be worked out keeps the server's number.
    winNo_ = DrawFigures::winningNumber(plusResult_->text(), hv::clampedInteger<long long>(bonusGoodsInfo_.totalNeedSell.value_or(0)),
                                        bonusGoodsInfo_.winNo);
    // winNo_ now holds this result in place of any number set from outside.
    lucyNum_->setText("中獎號碼:" + winNo_);
}

void WinningNumberViewController::checkAll() {
    // The first tap finds 1, opens the list and stores 2; the second finds 2, hides the list and
    // stores 1 again.
    const bool open = clickNum_ == 1;
    setArea(open);
    tableViewRecord_->setHidden(!open);
    clickNum_ = open ? 2 : 1;
}

void WinningNumberViewController::setArea(bool open) {
    checkBtn_->setTitle(open ? kCollapse : kExpand);
    hv::Rect f = tableViewRecord_->frame();
    // Just the height changes. At 56 a row, the open height of 1406 holds 25 full rows, and the
    // folded 80 holds one and part of the next.
    tableViewRecord_->setFrame(hv::Rect(f.x(), f.y(), f.width(), open ? kOpenHeight : kFoldedHeight));
}

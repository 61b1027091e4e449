/*
 * Lists the employee's draws in one of two states, chosen by the state tag, which decides the
 * title, the cell type, the row height and the state sent to the server. The list is put together
 * at load and asked to load at each appearance. Rows of ongoing draws have two buttons that lead
 * on to the payment page or the detail page, with the row's draw passed as JSON.
 */
#include "mall/draw/MyDrawsViewController.h"

#include "core/Navigator.h"
#include "mall/draw/OngoingDrawCell.h"
#include "mall/draw/OwnAnnouncedDrawCell.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"

namespace {
constexpr const char* kMyDrawsBoard = "Business";
}  // namespace

MyDrawsViewController::MyDrawsViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

MyDrawsViewController::~MyDrawsViewController() = default;

void MyDrawsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    // Read once and copied into the callbacks below, as the request takes its state at load too. A
    // tag set later would change none of them.
    const bool announced = stateTag_ == kAnnounced;
    setTitle(announced ? "已經揭曉" : "正在進行");
    ListModel::Options o{.path = kListPath, .rowsKey = "bonusGoodsInfoList", .emptyText = "無數據顯示！",
                         .emptyRowHeight = 44, .layout = ListModel::Layout::SectionPerRecord};
    o.paging.busyText = "努力查詢中，請稍候。。。";
    o.paging.trailingParams = hv::Json{{"state", stateTag_}};
    list_ = RecordList<BonusGoodsInfo>::paged(*this, std::move(o));
    list_->title = [](const BonusGoodsInfo&) { return std::string(); };
    list_->height = [announced](const BonusGoodsInfo&) {
        return std::optional<double>(announced ? OwnAnnouncedDrawCell::kHeight : OngoingDrawCell::kHeight);
    };
    list_->cell = [this, announced](hv::TableView& table, BonusGoodsInfo& draw) -> hv::TableViewCellPtr {
        if (announced) {
            auto cell = OwnAnnouncedDrawCell::exposedCellWithTableView(table);
            cell->setBonusGoodsInfo(draw);
            return cell;
        }
        auto cell = OngoingDrawCell::onGoingCellWithTableView(table);
        cell->setBonusOrderInfo(draw);
        // The buttons act on the draw the row shows now, not the one it was made for.
        cell->addMore = hv::guarded(this, [this, draw] { addMore(draw); });
        cell->checkDetails = hv::guarded(this, [this, draw] { checkDetails(draw); });
        return cell;
    };
}

void MyDrawsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    list_->paging().appear();
}

// Counts the draw lacks go as 0. The period is sent as finished text: number 12 becomes "期號 12",
// and a missing one leaves the prefix alone.
void MyDrawsViewController::addMore(const BonusGoodsInfo& draw) {
    Navigator::push(*this, kMyDrawsBoard, "TreasurePayment",
                    hv::Json{{"Total", draw.totalNeedSell.value_or(0)},
                             {"TreasureNo", "期號 " + (draw.bonusGoodsNo ? std::to_string(*draw.bonusGoodsNo) : std::string())},
                             {"Last", draw.haveSell.value_or(0)},
                             {"Held", draw.heldSell.value_or(0)},
                             {"Name", draw.bonusGoodsName},
                             {"BonusGoodsIDInt", draw.bonusGoodsId ? hv::Json(*draw.bonusGoodsId) : hv::Json()}});
}

void MyDrawsViewController::checkDetails(const BonusGoodsInfo& draw) {
    // Sends the whole record, which drawIn turns back into one, so the detail page has the draw at
    // hand when it opens.
    Navigator::push(*this, kMyDrawsBoard, "treasureDetails", hv::Json{{"bonusGoodsInfo", hv::recordToJson(draw)}});
}

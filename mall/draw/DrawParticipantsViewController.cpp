/*
 * Sets up a paged list of one draw's purchases and lets that list do the loading. Loading the view
 * fixes the request, the draw's id and the way a record becomes a cell; each appearance then only
 * tells the paging to start.
 */
#include "mall/draw/DrawParticipantsViewController.h"

#include "mall/draw/ParticipantCell.h"
#include "platform/foundation/Record.h"

DrawParticipantsViewController::DrawParticipantsViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

DrawParticipantsViewController::~DrawParticipantsViewController() = default;

void DrawParticipantsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("參與記錄");
    ListModel::Options o{.path = kListPath, .rowsKey = "bonusOrderInfo", .emptyText = "無數據顯示！",
                         .emptyRowHeight = ParticipantCell::kHeight};
    o.paging.get = true;
    o.paging.pageSize = kPageSize;
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    // The id is read once, here, so setBonusId has to come before the view loads. Without an id an
    // empty text is sent, not null.
    o.paging.extraParams = hv::Json{{"bonusGoodsId", bonusId_ ? hv::Json(*bonusId_) : hv::Json("")}};
    list_ = RecordList<BonusOrderInfo>::paged(*this, std::move(o));
    list_->cell = [](hv::TableView& table, BonusOrderInfo& purchase) -> hv::TableViewCellPtr {
        auto cell = ParticipantCell::participantCellWithTableView(table);
        cell->setBonusOrderInfo(hv::recordToJson(purchase));
        return cell;
    };
    list_->height = [](const BonusOrderInfo&) { return std::optional<double>(ParticipantCell::kHeight); };
}

void DrawParticipantsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Relies on list_, which is null until viewDidLoad has made it.
    list_->paging().appear();
}

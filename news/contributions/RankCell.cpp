/*
 * Builds the layers a ranking row stands on and passes the rank text to the badge code, leaving
 * the other figures to the derived cell.
 */
#include "news/contributions/RankCell.h"

#include "news/contributions/RankBadge.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

RankCell::RankCell(const char* identifier, hv::Rect card, hv::Rect badge)
    : hv::TableViewCell(Style::Default, identifier) {
    bgView = std::make_shared<hv::View>(card);
    contentView()->addSubview(bgView);
    rankImg = std::make_shared<hv::ImageView>(badge);
    bgView->addSubview(rankImg);
    // Picture and label share one rectangle, so whichever RankBadge::show fills appears in the
    // same spot.
    rankText = std::make_shared<hv::Label>(badge);
    bgView->addSubview(rankText);
}

hv::TableViewCellPtr RankCell::reusable(hv::TableView& table, const char* identifier) {
    return table.dequeueReusableCellWithIdentifier(identifier);
}

void RankCell::whiten() { bgView->setBackgroundColor(hv::Color::white()); }

void RankCell::showRank(const ContributeRankData& record) {
    RankBadge::show(record.rankNum.value_or(""), *rankImg, *rankText);
}

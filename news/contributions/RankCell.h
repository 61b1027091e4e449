#pragma once
#include <memory>

#include "news/contributions/ContributeRankData.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
class View;
}  // namespace hv

// What the division and the employee ranking cards share: the white card and the
// rank badge at its left; each card adds its own figures.
class RankCell : public hv::TableViewCell {
public:
    std::shared_ptr<hv::View> bgView;
    std::shared_ptr<hv::ImageView> rankImg;
    std::shared_ptr<hv::Label> rankText;

protected:
    RankCell(const char* identifier, hv::Rect card, hv::Rect badge);
    // A reused card of the table, else a new one; either way on a white card.
    template <class Cell>
    static std::shared_ptr<Cell> dequeue(hv::TableView& table) {
        auto cell = std::dynamic_pointer_cast<Cell>(reusable(table, Cell::kIdentifier));
        if (!cell) cell = std::make_shared<Cell>();
        cell->whiten();
        return cell;
    }
    void showRank(const ContributeRankData& record);

private:
    static hv::TableViewCellPtr reusable(hv::TableView& table, const char* identifier);
    void whiten();
};

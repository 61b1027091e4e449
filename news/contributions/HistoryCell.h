/*
 * Declares the table cell for one contribution, which keeps a copy of its record beside the labels
 * that show it.
 */
#pragma once
#include <memory>
#include <optional>

#include "news/contributions/ContributeUserInfo.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// A row of the own history: number, title, contributor, theme, date and state.
class HistoryCell : public hv::TableViewCell {
public:
    // Used both to build a cell and to dequeue one; the two must agree or no cell is reused.
    static constexpr const char* kIdentifier = "HistoryCell";
    static constexpr double kHeight = 130;

    HistoryCell();
    const char* kind() const override { return "HistoryCell"; }
    static std::shared_ptr<HistoryCell> historyCellWithTabelView(hv::TableView& table);
    void setContributeUserInfo(const ContributeUserInfo& record);

    // Empty until setContributeUserInfo() is first called.
    std::optional<ContributeUserInfo> contributeUserInfo;
    std::shared_ptr<hv::Label> orderNoLab, contributeNameLab, empNoLab, themeLab, dateLab, stateLab;
    std::shared_ptr<hv::Label> orderTitleLab, cNameTitleLab, empTitleLab, themeTitleLab, dateTitleLab;
};

#pragma once
#include <memory>

#include "forms/lists/ApplicationRowCell.h"

struct CashGiftApplication;

// A row of the cash-gift list.
class CashGiftCell : public ApplicationRowCell {
public:
    static constexpr const char* kIdentifier = "GiftsApplyCell";
    static constexpr double kHeight = 125;

    CashGiftCell();
    // A free cell of the table, else a new one.
    static std::shared_ptr<CashGiftCell> cellWithTableView(hv::TableView& table);

    // Fills the row and writes the state text shown into `statusDesc` (a rejection with
    // its reason), which goes back to the server with the next save.
    void fill(CashGiftApplication& gift);

    const std::shared_ptr<hv::Label>& formNo() const { return value(0); }
    const std::shared_ptr<hv::Label>& creater() const { return value(1); }
    const std::shared_ptr<hv::Label>& applyDate() const { return value(2); }
    const std::shared_ptr<hv::Label>& formState() const { return value(3); }
};

/*
 * Declares the four-line row for an exception without an application, and names its value labels
 * by caption position.
 */
#pragma once
#include <memory>

#include "forms/lists/ApplicationRowCell.h"

struct CardExceptApplication;

// A row of the card-exception list for an exception without an application yet.
class CardExceptUndoCell : public ApplicationRowCell {
public:
    static constexpr const char* kIdentifier = "CardExceptUndoCell";
    // Four lines end at 10 + 4 * 26 = 114, which leaves 10 below; another caption would need a
    // greater height.
    static constexpr double kHeight = 124;

    CardExceptUndoCell();
    static std::shared_ptr<CardExceptUndoCell> CardExceptUndoCellWithTableView(hv::TableView& table);
    void setCellDetail(const CardExceptApplication& record);

    const std::shared_ptr<hv::Label>& exceptionDateLabel() const { return value(0); }
    const std::shared_ptr<hv::Label>& exceptionTypeLabel() const { return value(1); }
    const std::shared_ptr<hv::Label>& workClassNoLabel() const { return value(2); }
    const std::shared_ptr<hv::Label>& statusLabel() const { return value(3); }
};

/*
 * Declares the six-line row for an exception with an application, and names its value labels by
 * their position among the captions.
 */
#pragma once
#include <memory>

#include "forms/lists/ApplicationRowCell.h"

struct CardExceptApplication;

// A row of the card-exception list for an exception with an application.
class CardExceptCell : public ApplicationRowCell {
public:
    static constexpr const char* kIdentifier = "CardExceptApplyCell";
    // Must hold all six lines: they end at 10 + 6 * 26 = 166, which leaves 17 below the last one.
    static constexpr double kHeight = 183;

    CardExceptCell();
    static std::shared_ptr<CardExceptCell> CardExceptCellWithTableView(hv::TableView& table);
    void setCellDetail(const CardExceptApplication& record);

    // The indexes follow the caption order of the constructor. `value()` uses `at()`, so an index
    // without a caption throws.
    const std::shared_ptr<hv::Label>& formNoLabel() const { return value(0); }
    const std::shared_ptr<hv::Label>& createrLabel() const { return value(1); }
    const std::shared_ptr<hv::Label>& exceptionDateLabel() const { return value(2); }
    const std::shared_ptr<hv::Label>& exceptionTypeLabel() const { return value(3); }
    const std::shared_ptr<hv::Label>& workClassNoLabel() const { return value(4); }
    const std::shared_ptr<hv::Label>& statusLabel() const { return value(5); }
};

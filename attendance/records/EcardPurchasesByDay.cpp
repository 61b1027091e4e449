/*
 * Converts child anew on each call; a non-array gives no purchases.
 */
#include "attendance/records/EcardPurchasesByDay.h"

std::vector<EcardPosRecord> EcardPurchasesByDay::purchases() const {
    return child.is_array() ? hv::recordsFromJson<EcardPosRecord>(child) : std::vector<EcardPosRecord>{};
}

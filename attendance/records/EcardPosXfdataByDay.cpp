/*
 * Maps the held JSON array to purchase records, or gives none.
 */
#include "attendance/records/EcardPosXfdataByDay.h"

std::vector<EcardPosRecord> EcardPosXfdataByDay::purchases() const {
    return child.is_array() ? hv::recordsFromJson<EcardPosRecord>(child) : std::vector<EcardPosRecord>{};
}

/*
 * Supplies a default title setter that throws std::logic_error unless a subclass overrides it.
 */
#include "ui/menus/DKFilterSectionHeaderView.h"

#include <stdexcept>

void DKFilterSectionHeaderView::setSectionHeaderTitle(const std::string&) {
    throw std::logic_error("You must override setSectionHeaderTitle: in a subclass.");
}

/*
 * Makes a custom header without its own title setter fail at once.
 */
#include "ui/menus/FilterSectionHeaderView.h"

#include <stdexcept>

void FilterSectionHeaderView::setSectionHeaderTitle(const std::string&) {
    throw std::logic_error("You must override setSectionHeaderTitle: in a subclass.");
}

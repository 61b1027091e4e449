/*
 * Keeps a row count and a selected row per wheel, cached from the data source until the next
 * reload. The first selectRow or pickRow loads the counts if nothing has done so yet. The const
 * getters read the cache alone, so before a load they answer 0 and -1.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>

namespace hv {

PickerView::PickerView() : View(Rect(0, 0, 320, 216)) {}
PickerView::PickerView(Rect frame) : View(frame) {}

void PickerView::ensureLoaded() {
    if (!loaded_) reloadAllComponents();
}

void PickerView::reloadAllComponents() {
    loaded_ = true;
    auto ds = dataSource();
    std::size_t n = ds ? ds->numberOfComponentsInPickerView(*this) : 0;
    rows_.assign(n, 0);
    // Unlike the assign above, resize keeps the selections of the components that remain.
    selected_.resize(n, 0);
    for (std::size_t c = 0; c < n; ++c) reloadComponent(c);
}

// With 3 rows, a selection of 5 becomes 2; a -1 left from having no rows becomes 0 once there are
// some.
void PickerView::reloadComponent(std::size_t c) {
    if (c >= rows_.size()) return;
    auto ds = dataSource();
    rows_[c] = ds ? ds->numberOfRowsInComponent(*this, c) : 0;
    // A selection past the new end moves to the last row, as the wheel settles there.
    if (rows_[c] == 0) selected_[c] = -1;
    else selected_[c] = std::clamp(selected_[c], 0, int(rows_[c]) - 1);
}

std::size_t PickerView::numberOfRowsInComponent(std::size_t component) const {
    return component < rows_.size() ? rows_[component] : 0;
}

std::string PickerView::titleForRow(std::size_t row, std::size_t component) {
    auto d = delegate();
    return d ? d->titleForRow(*this, row, component) : std::string();
}

void PickerView::selectRow(std::size_t row, std::size_t component, bool) {
    ensureLoaded();
    if (component < rows_.size() && row < rows_[component]) selected_[component] = int(row);
}

int PickerView::selectedRowInComponent(std::size_t component) const {
    return component < selected_.size() ? selected_[component] : -1;
}

bool PickerView::pickRow(std::size_t row, std::size_t component) {
    ensureLoaded();
    if (!isActionable() || component >= rows_.size() || row >= rows_[component]) return false;
    // Holds the picker through the delegate call, which may drop its last owner. The selection is
    // stored before that call, so the delegate already reads the new row.
    auto keep = weak_from_this().lock();
    selected_[component] = int(row);
    if (auto d = delegate()) d->didSelectRow(*this, row, component);
    return true;
}

}  // namespace hv

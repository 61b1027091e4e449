#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace hv {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual std::size_t numberOfComponentsInPickerView(PickerView&) = 0;
    virtual std::size_t numberOfRowsInComponent(PickerView&, std::size_t component) = 0;
};

// All optional.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::string titleForRow(PickerView&, std::size_t row, std::size_t component) { return {}; }
    // A custom row view; when given, its text is not read from titleForRow.
    virtual ViewPtr viewForRow(PickerView&, std::size_t row, std::size_t component) { return nullptr; }
    virtual void didSelectRow(PickerView&, std::size_t row, std::size_t component) {}
    virtual std::optional<double> widthForComponent(PickerView&, std::size_t component) { return std::nullopt; }
    virtual std::optional<double> rowHeightForComponent(PickerView&, std::size_t component) { return std::nullopt; }
};

// Spinning wheels of rows, one per component. Row counts are read on reload;
// each component has a selected row (-1 while it has no rows).
class PickerView : public View {
public:
    PickerView();
    explicit PickerView(Rect frame);
    const char* kind() const override { return "PickerView"; }

    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PickerViewDataSource> d) { dataSource_ = std::move(d); }
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate> d) { delegate_ = std::move(d); }
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool s) { showsSelectionIndicator_ = s; }

    void reloadAllComponents();
    void reloadComponent(std::size_t component);
    std::size_t numberOfComponents() const { return rows_.size(); }
    std::size_t numberOfRowsInComponent(std::size_t component) const;
    // The delegate's title of a row (what the wheel shows).
    std::string titleForRow(std::size_t row, std::size_t component);

    // Programmatic: no didSelectRow. Out-of-range rows are ignored.
    void selectRow(std::size_t row, std::size_t component, bool animated = false);
    int selectedRowInComponent(std::size_t component) const;
    // The user spins a wheel to `row`: selects it and tells the delegate.
    bool pickRow(std::size_t row, std::size_t component);

    Size sizeThatFits(Size s) const override { return {s.width > 0 ? s.width : 320, 216}; }

private:
    void ensureLoaded();
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<std::size_t> rows_;
    std::vector<int> selected_;
    bool loaded_ = false, showsSelectionIndicator_ = false;
};

}  // namespace hv

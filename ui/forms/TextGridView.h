#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
}

class TextGridView;
class TextGridBuilder;

// What the grid asks of its data source. The optional questions answer "none"
// (nullopt, nullptr, false) by default, which stands for "not implemented".
class TextGridViewDataSource {
public:
    virtual ~TextGridViewDataSource() = default;
    virtual long numberOfRowsInFormView(TextGridView& view) = 0;
    // One column count for every row.
    virtual long formViewColumnsInRow(TextGridView& view) = 0;
    virtual double formViewWidthForColumn(TextGridView& view, long column) = 0;
    virtual std::string formViewTextForColumn(TextGridView& view, long column, long row) = 0;
    virtual std::optional<double> formViewHeightForRow(TextGridView& view, long row) { return std::nullopt; }
    virtual std::optional<hv::Color> formViewColorOfColumn(TextGridView& view, long column, long row) { return std::nullopt; }
    virtual std::optional<hv::Color> formViewContentColorOfColumn(TextGridView& view, long column, long row) {
        return std::nullopt;
    }
    virtual std::optional<hv::Color> formViewBorderColor(TextGridView& view) { return std::nullopt; }
    virtual hv::ViewPtr formViewViewForFooter(TextGridView& view) { return nullptr; }
    virtual std::optional<hv::Font> formViewFontOfContent(TextGridView& view) { return std::nullopt; }
    virtual bool formViewAddActionForColumn(TextGridView& view, long column, long row) { return false; }
};

class TextGridViewDelegate {
public:
    virtual ~TextGridViewDelegate() = default;
    // A cell with an action was tapped.
    virtual void formViewDidSelectColumn(TextGridView& view, long column, long row) {}
};

// A grid of fixed-width text cells with borders and row colours, sized to its
// content. Each cell is a button tagged 10000 + 100 x row + column; the cells are
// built once, when the view is first placed in a superview.
class TextGridView : public hv::View {
public:
    static constexpr int kTagBase = 10000;
    static constexpr double kDefaultRowHeight = 20;

    using hv::View::View;
    const char* kind() const override { return "TextGridView"; }

    std::shared_ptr<TextGridViewDataSource> dataSource() const { return dataSource_.lock(); }
    // Held weakly; a builder is also kept in `builder`, so the view keeps it alive.
    void setDataSource(const std::shared_ptr<TextGridViewDataSource>& source);
    std::shared_ptr<TextGridViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextGridViewDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<TextGridBuilder>& builder() const { return builder_; }

    bool thickBorder = false;
    int mode() const { return mode_; }
    double margin() const { return margin_; }
    // 1: left-aligned with the margin, 2: right-aligned with it, else centred.
    void setMode(int mode, double margin) {
        mode_ = mode;
        margin_ = margin;
    }

    std::shared_ptr<hv::Button> itemAtColumn(long column, long row);
    // "#3e98b5", "0X3E98B5" or "3e98b5" (blanks around allowed); clear otherwise.
    static hv::Color colorWithHexString(const std::string& text);

    void willMoveToSuperview(hv::View* newSuperview) override;
    // Builds the cells now (placing the view does it too).
    void buildCells();
    bool hasBuiltCells() const { return built_; }

private:
    void cellTapped(const hv::Button& cell);

    std::weak_ptr<TextGridViewDataSource> dataSource_;
    std::weak_ptr<TextGridViewDelegate> delegate_;
    std::shared_ptr<TextGridBuilder> builder_;
    int mode_ = 0;
    double margin_ = 0;
    bool built_ = false;
};

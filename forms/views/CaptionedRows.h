#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FormTextField;
namespace hv {
class Label;
class TableViewCell;
class View;
}  // namespace hv

// The rows of a form's own part: unselectable cells of the screen's width holding lines,
// each a caption at the left and its value beside it (a label made here, or the form's own
// field). A form states its columns once and builds every row with them.
class CaptionedRows {
public:
    struct Columns {
        double captionLeft = 15, captionWidth = 100;
        double valueLeft = 115, rightInset = 15;  // the value runs to the screen's width less the inset
        double lineHeight = 44;
        double fontSize = 0;      // 0: the labels' own font
        bool valueRight = false;  // values made here are right-aligned
    };
    using Line = std::pair<std::string, std::shared_ptr<hv::View>>;

    explicit CaptionedRows(Columns columns) : columns_(columns) {}

    // An empty unselectable row of `height`.
    static std::shared_ptr<hv::TableViewCell> row(double height);
    // Sets a row's height; a row of no height hides what it holds.
    static void setHeight(hv::TableViewCell& row, double height);

    // A caption (none when empty) at `y` of the row and a new value label beside it.
    std::shared_ptr<hv::Label> line(hv::TableViewCell& row, double y, const std::string& caption) const;
    // The same with the form's own view as the value; without a caption the view takes the
    // whole line.
    void line(hv::TableViewCell& row, double y, const std::string& caption, const std::shared_ptr<hv::View>& value) const;
    // A row of lines one under another from `top`, its height the lines' and `extra`.
    std::shared_ptr<hv::TableViewCell> stack(const std::vector<Line>& lines, double top = 0, double extra = 0) const;
    // A captioned text field across the row at `y` (from the caption column to the inset),
    // its caption `captionWidth` by `captionHeight`.
    std::shared_ptr<FormTextField> field(hv::TableViewCell& row, double y, const std::string& caption,
                                         double captionWidth, double captionHeight = 30, double height = 35) const;
    // A value label alone, placed on the first line (set into a row by `line` or `stack`).
    std::shared_ptr<hv::Label> valueLabel() const;

private:
    std::shared_ptr<hv::Label> label(const std::string& text) const;
    Columns columns_;
};

#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/View.h"

class FilterSectionCell;

// One section of the filter panel: its button texts, how they choose, and (through
// the cell the panel makes for it) what was chosen.
class FilterSection : public std::enable_shared_from_this<FilterSection> {
public:
    enum Type : long { Single = 0, Multiple = 1, Pick = 2 };

    static std::shared_ptr<FilterSection> initElement(std::vector<std::string> elements, long type);

    const std::vector<std::string>& elements() const { return elements_; }
    long type = Single;
    long style = 0;
    std::string title;
    std::vector<std::string> choices;  // the pick list of a Pick section
    long tag = 0;                      // the section's index, set by the panel
    std::shared_ptr<FilterSectionCell> cachedView;
    std::string clickedButtonText;
    hv::Json originData;        // the owner's source record, carried along
    std::any groupAttribute;    // the owner's attribute record, carried along
    std::vector<double> widthArray;

    // A new button grid for this section and width, styled by `style`.
    std::shared_ptr<FilterSectionCell> getCustomeViewofWidth(double width);
    // The selected texts (in the order chosen) while the section has a cell.
    std::vector<std::string> getFilterResult() const;

    explicit FilterSection(std::vector<std::string> elements) : elements_(std::move(elements)) {}

private:
    std::vector<std::string> elements_;
};

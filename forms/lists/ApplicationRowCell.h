#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
}  // namespace hv

// What the application rows share: a column of captioned values, one per line,
// and the dates they show.
class ApplicationRowCell : public hv::TableViewCell {
public:
    // `captions`: one line per caption, its value label made with it.
    ApplicationRowCell(std::string reuseIdentifier, const std::vector<const char*>& captions);

    void prepareForReuse() override;
    void layoutSubviews() override;

protected:
    const std::shared_ptr<hv::Label>& value(std::size_t line) const { return values_.at(line); }

private:
    std::vector<std::shared_ptr<hv::Label>> captions_, values_;
};

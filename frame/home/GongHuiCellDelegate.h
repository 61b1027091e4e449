#pragma once

struct HtmlDoc;

// Receives taps on the union-column ticker's visible title.
class GongHuiCellDelegate {
public:
    virtual ~GongHuiCellDelegate() = default;
    virtual void gongHuiCellClicked(const HtmlDoc& doc) = 0;
};

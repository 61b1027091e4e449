#pragma once

struct HtmlDoc;

// Receives taps on the union-column ticker's visible title.
class UnionTickerDelegate {
public:
    virtual ~UnionTickerDelegate() = default;
    virtual void gongHuiCellClicked(const HtmlDoc& doc) = 0;
};

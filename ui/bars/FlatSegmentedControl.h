#pragma once
#include <string>
#include <vector>

#include "platform/ui/SegmentedControl.h"

// The app's segmented control: no tinted frame, grey titles, a blue selected title,
// a thin bottom line and short separators between segments, drawn by the control.
class FlatSegmentedControl : public hv::SegmentedControl {
public:
    // One stroke of what the control draws over the segments.
    struct Stroke {
        hv::Point from, to;
        double width = 1;
        hv::Color color;
        bool operator==(const Stroke&) const = default;
    };
    // The title look of one state.
    struct TitleLook {
        hv::Color color;
        std::string fontName;
        double fontSize = 0;
    };

    FlatSegmentedControl();
    explicit FlatSegmentedControl(std::vector<std::string> titles);
    explicit FlatSegmentedControl(hv::Rect frame);

    hv::Color colorNormal() const { return colorNormal_; }
    void setColorNormal(hv::Color color);
    hv::Color colorSelected() const { return colorSelected_; }
    void setColorSelected(hv::Color color);
    hv::Color colorLine() const { return colorLine_; }
    void setColorLine(hv::Color color);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    bool hiddenButtomLine() const { return hiddenButtomLine_; }
    void setHiddenButtomLine(bool hidden);
    bool hiddenVerLine() const { return hiddenVerLine_; }
    void setHiddenVerLine(bool hidden);

    const TitleLook& normalTitleLook() const { return normalLook_; }
    const TitleLook& selectedTitleLook() const { return selectedLook_; }

    // What a redraw over the area w x h draws.
    std::vector<Stroke> drawnStrokes(hv::Size area) const;
    std::vector<Stroke> drawnStrokes() const { return drawnStrokes(frame().size); }
    // Redraws asked for since creation.
    int redrawCount() const { return redraws_; }

private:
    void setUp();
    void setNeedsDisplay() { ++redraws_; }

    hv::Color colorNormal_ = hv::Color::gray();
    hv::Color colorSelected_ = hv::Color::rgb(3, 122, 255);
    hv::Color colorLine_ = hv::Color::rgb(220, 220, 220);
    double fontSize_ = 17;
    bool hiddenButtomLine_ = false, hiddenVerLine_ = false;
    TitleLook normalLook_, selectedLook_;
    int redraws_ = 0;
};

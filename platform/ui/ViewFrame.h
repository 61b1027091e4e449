#pragma once
#include "platform/ui/View.h"

// One part of a view's frame, read or replaced on its own (the rest of the frame is kept).
namespace hv::viewframe {

inline double x(const View& v) { return v.frame().x(); }
inline double y(const View& v) { return v.frame().y(); }
inline double width(const View& v) { return v.frame().width(); }
inline double height(const View& v) { return v.frame().height(); }
inline Point origin(const View& v) { return v.frame().origin; }

inline void setX(View& v, double x) { Rect f = v.frame(); f.origin.x = x; v.setFrame(f); }
inline void setY(View& v, double y) { Rect f = v.frame(); f.origin.y = y; v.setFrame(f); }
inline void setWidth(View& v, double w) { Rect f = v.frame(); f.size.width = w; v.setFrame(f); }
inline void setHeight(View& v, double h) { Rect f = v.frame(); f.size.height = h; v.setFrame(f); }
inline void setOrigin(View& v, Point p) { Rect f = v.frame(); f.origin = p; v.setFrame(f); }

}  // namespace hv::viewframe

/*
 * Answers text heights and the screen's width straight from the platform's metrics, keeping no
 * state of its own.
 */
#include "votes/records/PaperText.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

double PaperText::height(const std::string& text, double width, double size) {
    return hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(size), width).height;
}

double PaperText::screenWidth() { return hv::Screen::mainSize().width; }

#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace hv {

namespace {

// Advances in hundredths of the font size, so sums stay exact.
int advanceUnits(UChar32 c) {
    if (c == ' ') return 30;
    if (c < 0x80) return std::isalnum(static_cast<unsigned char>(c)) ? 55 : 60;
    int w = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    if (w == U_EA_WIDE || w == U_EA_FULLWIDTH) return 100;
    return 60;
}

bool isWide(UChar32 c) { return c >= 0x80 && advanceUnits(c) == 100; }

double ceilPoints(double v) { return std::ceil(v - 1e-9); }

struct Glyph {
    UChar32 c;
    std::size_t begin, end;  // byte range in the text
    int units;
};

std::vector<Glyph> glyphsOf(std::string_view text) {
    std::vector<Glyph> out;
    int32_t i = 0, n = static_cast<int32_t>(text.size());
    while (i < n) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(text.data(), i, n, c);
        if (c < 0) c = 0xFFFD;  // malformed byte: measured as one "other" character
        out.push_back({c, std::size_t(start), std::size_t(i), c == '\n' ? 0 : advanceUnits(c)});
    }
    return out;
}

}  // namespace

double Font::lineHeight() const { return ceilPoints(size * 1.2); }

double TextMetrics::widthOfLine(std::string_view text, const Font& font) {
    long units = 0;
    for (auto& g : glyphsOf(text)) units += g.units;
    return ceilPoints(units * font.size / 100.0);
}

std::vector<std::string> TextMetrics::wrap(std::string_view text, const Font& font, double maxWidth) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    auto glyphs = glyphsOf(text);
    // Limit in units; a tiny tolerance keeps exact fits on one line.
    const double limit = maxWidth > 0 ? maxWidth * 100.0 / font.size + 1e-6 : INFINITY;

    std::string line;
    long lineUnits = 0;
    auto flush = [&] {
        // Spaces left at the end of a wrapped line do not show.
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        line.clear();
        lineUnits = 0;
    };

    std::size_t i = 0;
    while (i < glyphs.size()) {
        const Glyph& g = glyphs[i];
        if (g.c == '\n') {
            flush();
            ++i;
            continue;
        }
        if (g.c == ' ') {
            if (lineUnits + g.units > limit) {
                flush();  // the space itself is the break
            } else {
                line.append(text.substr(g.begin, g.end - g.begin));
                lineUnits += g.units;
            }
            ++i;
            continue;
        }
        // A word: a run of narrow, non-space characters; a wide character stands alone.
        std::size_t j = i + 1;
        long wordUnits = g.units;
        if (!isWide(g.c))
            while (j < glyphs.size() && glyphs[j].c != ' ' && glyphs[j].c != '\n' && !isWide(glyphs[j].c))
                wordUnits += glyphs[j++].units;
        if (lineUnits + wordUnits <= limit) {
            line.append(text.substr(g.begin, glyphs[j - 1].end - g.begin));
            lineUnits += wordUnits;
            i = j;
            continue;
        }
        if (lineUnits > 0 && wordUnits <= limit) {
            flush();  // the word fits whole on the next line
            continue;
        }
        // Too wide for any line: break it by characters (at least one per line).
        for (std::size_t k = i; k < j; ++k) {
            if (lineUnits > 0 && lineUnits + glyphs[k].units > limit) flush();
            line.append(text.substr(glyphs[k].begin, glyphs[k].end - glyphs[k].begin));
            lineUnits += glyphs[k].units;
        }
        i = j;
    }
    // A trailing "\n" starts an empty last line, as text editors show it.
    if (!line.empty() || text.back() == '\n') flush();
    return lines;
}

std::size_t TextMetrics::lineCount(std::string_view text, const Font& font, double maxWidth) {
    return wrap(text, font, maxWidth).size();
}

Size TextMetrics::sizeOfText(std::string_view text, const Font& font, double maxWidth, std::size_t maxLines) {
    auto lines = wrap(text, font, maxWidth);
    if (maxLines > 0 && lines.size() > maxLines) lines.resize(maxLines);
    double width = 0;
    for (auto& l : lines) width = std::max(width, widthOfLine(l, font));
    if (maxWidth > 0) width = std::min(width, std::ceil(maxWidth));
    return {width, lines.size() * font.lineHeight()};
}

}  // namespace hv

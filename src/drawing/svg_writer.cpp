#include "drawing/svg_writer.h"

#include <cstdio>
#include <string>

#include "core/message_text.h"

namespace drawing {

namespace {

constexpr const char* bandFillColour = "#fff6cc";
constexpr const char* bandEdgeColour = "#000000";
constexpr const char* guardColour = "#c00000";
constexpr const char* guardFillColour = "#ffe0e0";
constexpr const char* gridColour = "#e6e6e6";
// Lines across a chart reach far beyond its frame, which clips them, so that they still cross
// it when the page zooms in.
constexpr double farLeft = -100000, farRight = 100000;

using G = PictureGeometry;

// The title over the charts: the baseline of its first line, and the spacing after that
// (larger) line and after each of the others.
constexpr int titleRow = 26;
constexpr int titleFirstSpacing = 20;
constexpr int titleSpacing = 17;

// Around a chart's frame, in pixels from it: ticks `tickLength` long outside it; the x axis's
// tick labels on the baseline `xTickRow` under it and its title on `xTitleRow`; the y axis's
// tick labels ending `yTickGap` left of it, their baseline `yTickDrop` under their tick (which
// meets the middle of the digits), and its title turned upright about the picture's column
// `yTitleColumn`.
constexpr int tickLength = 5;
constexpr int xTickRow = 18;
constexpr int xTitleRow = 38;
constexpr int yTickGap = 8;
constexpr int yTickDrop = 4;
constexpr int yTitleColumn = 18;
// The baseline of the note on a distance chart that is drawn, under the frame's top.
constexpr int noteRow = 18;

std::string px2(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Appends one command of a path's data and its point.
void addStep(std::string& d, char command, double x, double y) {
    d += command;
    d += pixelText(x);
    d += ' ';
    d += pixelText(y);
}

std::string pathOf(const std::vector<std::vector<Point>>& outlines) {
    std::string d;
    for (const auto& outline : outlines) {
        for (std::size_t i = 0; i < outline.size(); ++i) {
            addStep(d, i == 0 ? 'M' : 'L', outline[i].x, outline[i].y);
        }
        d += 'Z';
    }
    return d;
}

// A bar: the span as a line with a short cap at each end, so that a family inside another's
// span shows at least its caps.
std::string barsOf(const std::vector<Shape::Bar>& bars) {
    std::string d;
    for (const Shape::Bar& bar : bars) {
        addStep(d, 'M', bar.x, bar.top);
        d += 'V';
        d += pixelText(bar.bottom);
        for (const double y : {bar.top, bar.bottom}) {
            addStep(d, 'M', bar.x - capWidth / 2, y);
            d += 'h';
            d += pixelText(capWidth);
        }
    }
    return d;
}

// A dot: a path of no length, which a round cap draws as a disc.
std::string dotsOf(const std::vector<Point>& dots) {
    std::string d;
    for (const Point& dot : dots) {
        addStep(d, 'M', dot.x, dot.y);
        d += "h0";
    }
    return d;
}

class SvgWriter {
public:
    SvgWriter(std::ostream& out, const Drawing& drawing) : out_(out), d_(drawing) {}

    void write() {
        writeSvgStart(out_, d_.width, d_.height, G::fontSize);
        definitions();
        out_ << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
        title();
        if (!d_.hasHits) {
            out_ << "<text x=\"" << d_.width / 2 << "\" y=\"" << G::emptyNoteRow
                 << "\" text-anchor=\"middle\" font-size=\"" << G::largeFontSize << "\">"
                 << xmlText(d_.emptyNote) << ".</text>\n";
        } else {
            spurChart();
            distanceChart();
            legend();
        }
        out_ << "</svg>\n";
    }

private:
    void definitions() {
        out_ << "<defs>\n"
             << "<pattern id=\"wanted-hatch\" width=\"6\" height=\"6\" "
                "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
                "<rect width=\"6\" height=\"6\" fill=\"#000000\" fill-opacity=\"0.06\"/>"
                "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"#000000\" "
                "stroke-opacity=\"0.45\" stroke-width=\"1.2\"/></pattern>\n";
        if (d_.hasHits) {
            for (const auto& [name, plot] :
                 {std::pair{"spur", &d_.spur}, {"distance", &d_.distance}}) {
                const Rectangle& f = plot->frame;
                out_ << "<clipPath id=\"clip-" << name << "\"><rect x=\"" << f.left << "\" y=\""
                     << f.top << "\" width=\"" << f.width << "\" height=\"" << f.height
                     << "\"/></clipPath>\n";
            }
        }
        out_ << "</defs>\n";
    }

    void title() {
        int row = titleRow;
        for (std::size_t i = 0; i < d_.title.size(); ++i) {
            out_ << "<text x=\"" << G::plotLeft << "\" y=\"" << row << "\"";
            if (i == 0) out_ << " font-size=\"" << G::largeFontSize << "\" font-weight=\"bold\"";
            out_ << ">" << xmlText(d_.title[i]) << "</text>\n";
            row += i == 0 ? titleFirstSpacing : titleSpacing;
        }
    }

    // Grid lines, ticks and tick labels of one chart; the page redraws them when it zooms.
    void axes(const char* chart, const Plot& plot) {
        out_ << "<g class=\"axes\" data-chart=\"" << chart << "\">\n";
        writeAxisMarks(out_, plot);
        out_ << "</g>\n";
    }

    void frameAndTitles(const Plot& plot, const std::string& xTitle, const std::string& yTitle) {
        const Rectangle& f = plot.frame;
        const int middleY = f.top + f.height / 2;
        out_ << "<rect x=\"" << f.left << "\" y=\"" << f.top << "\" width=\"" << f.width
             << "\" height=\"" << f.height << "\" fill=\"none\" stroke=\"#000000\"/>\n"
             << "<text x=\"" << f.left + f.width / 2 << "\" y=\"" << f.top + f.height + xTitleRow
             << "\" text-anchor=\"middle\" font-size=\"" << G::headingFontSize << "\">"
             << xmlText(xTitle) << "</text>\n"
             << "<text x=\"" << yTitleColumn << "\" y=\"" << middleY
             << "\" text-anchor=\"middle\" font-size=\"" << G::headingFontSize
             << "\" transform=\"rotate(-90 " << yTitleColumn << ' ' << middleY << ")\">"
             << xmlText(yTitle) << "</text>\n";
    }

    // A group the page zooms, inside the chart's frame; close with two </g>.
    void openZoom(const char* chart) {
        out_ << "<g clip-path=\"url(#clip-" << chart << ")\"><g class=\"zoom\" data-chart=\""
             << chart << "\">\n";
    }

    void spurChart() {
        out_ << "<g class=\"chart\" data-chart=\"spur\">\n";
        openZoom("spur");
        if (d_.band) fill(d_.spur.yOf(d_.band->high), d_.spur.yOf(d_.band->low), bandFillColour);
        out_ << "</g></g>\n";
        axes("spur", d_.spur);
        openZoom("spur");
        // The band's edges under the families, which they must not hide.
        if (d_.band) {
            for (const double edge : {d_.band->low, d_.band->high}) {
                horizontalLine(d_.spur.yOf(edge), bandEdgeColour, "8 4");
            }
        }
        for (const FamilyDrawing& f : d_.families) family(f, d_.spurShape(f));
        out_ << "</g>\n";
        labels("spur", d_.spurLabels);
        out_ << "</g>\n";
        frameAndTitles(d_.spur, d_.acrossName + " (MHz)", "RF (MHz)");
        out_ << "</g>\n";
    }

    void distanceChart() {
        const Rectangle& f = d_.distance.frame;
        out_ << "<g class=\"chart\" data-chart=\"distance\">\n"
             << "<text x=\"" << f.left << "\" y=\"" << d_.geometry.distanceHeadingRow()
             << "\" font-size=\"" << G::headingFontSize << "\" font-weight=\"bold\">"
             << xmlText(d_.distanceHeading) << "</text>\n";
        const bool drawn = d_.distance.y.high > d_.distance.y.low;
        if (drawn) {
            openZoom("distance");
            if (d_.guard) {
                fill(d_.distance.yOf(*d_.guard), d_.distance.yOf(-*d_.guard), guardFillColour);
            }
            out_ << "</g></g>\n";
            axes("distance", d_.distance);
            openZoom("distance");
            referenceLines();
            // The wanted's line of distance 0 first: a spur that comes near it stays on top.
            for (const bool wanted : {true, false}) {
                for (const FamilyDrawing& f : d_.families) {
                    if (f.wanted() == wanted) family(f, d_.distanceShape(f));
                }
            }
            out_ << "</g>\n";
            labels("distance", d_.distanceLabels);
            out_ << "</g>\n";
        }
        if (!d_.distanceNote.empty()) {
            out_ << "<text x=\"" << f.left + f.width / 2 << "\" y=\""
                 << (drawn ? f.top + noteRow : f.top + f.height / 2) << "\" text-anchor=\"middle\" "
                 << "font-style=\"italic\">" << xmlText(d_.distanceNote) << "</text>\n";
        }
        frameAndTitles(d_.distance, "RF of the wanted (MHz)", "RF \u2212 wanted (MHz)");
        out_ << "</g>\n";
    }

    // A stripe across the chart from `top` to `bottom`.
    void fill(double top, double bottom, const char* colour) {
        out_ << "<rect x=\"" << pixelText(farLeft) << "\" y=\"" << pixelText(top) << "\" width=\""
             << pixelText(farRight - farLeft) << "\" height=\"" << pixelText(bottom - top)
             << "\" fill=\"" << colour << "\"/>\n";
    }

    // The guard's lines and the band's edges on the distance chart.
    void referenceLines() {
        if (d_.guard) {
            for (const double edge : {-*d_.guard, *d_.guard}) {
                horizontalLine(d_.distance.yOf(edge), guardColour, "5 3");
            }
        }
        if (!d_.band) return;
        for (const double edge : {d_.band->low, d_.band->high}) {
            const std::string x = pixelText(d_.distance.xOf(edge));
            out_ << "<line class=\"band\" x1=\"" << x << "\" y1=\"" << pixelText(farLeft)
                 << "\" x2=\"" << x << "\" y2=\"" << pixelText(farRight) << "\" stroke=\""
                 << bandEdgeColour << "\" stroke-width=\"1.5\" stroke-dasharray=\"8 4\"/>\n";
        }
    }

    void horizontalLine(double y, const char* colour, const char* dash) {
        out_ << "<line x1=\"" << pixelText(farLeft) << "\" y1=\"" << pixelText(y) << "\" x2=\""
             << pixelText(farRight) << "\" y2=\"" << pixelText(y) << "\" stroke=\"" << colour
             << "\" stroke-width=\"1.5\" stroke-dasharray=\"" << dash << "\"/>\n";
    }

    // The group's own attributes paint every shape in it: fill and outline in the family's
    // style, the wanted hatched under a black outline.
    void family(const FamilyDrawing& f, const Shape& shape) {
        if (shape.empty()) return;
        const FamilyStyle style = f.style();
        const std::string colour(style.colour);
        out_ << "<g data-family=\"" << d_.key(f) << "\" stroke=\"" << colour << "\" ";
        if (f.wanted()) {
            out_ << "fill=\"url(#wanted-hatch)\" stroke-width=\"2\"";
        } else {
            out_ << "fill=\"" << colour << "\" fill-opacity=\"" << px2(d_.fillOpacity)
                 << "\" stroke-width=\"1.5\"";
        }
        if (!style.dash.empty()) out_ << " stroke-dasharray=\"" << style.dash << "\"";
        out_ << " stroke-linejoin=\"round\">\n<title>" << xmlText(d_.label(f)) << " ("
             << xmlText(d_.details(f)) << ")</title>\n";
        if (!shape.outlines.empty()) out_ << "<path d=\"" << pathOf(shape.outlines) << "\"/>\n";
        if (!shape.bars.empty()) {
            out_ << "<path fill=\"none\" stroke-dasharray=\"none\" d=\"" << barsOf(shape.bars)
                 << "\"/>\n";
        }
        if (!shape.dots.empty()) {
            out_ << "<path stroke-width=\"" << pixelText(dotDiameter)
                 << "\" stroke-linecap=\"round\" stroke-dasharray=\"none\" d=\""
                 << dotsOf(shape.dots) << "\"/>\n";
        }
        out_ << "</g>\n";
    }

    void labels(const char* chart, const std::vector<FamilyLabel>& placed) {
        out_ << "<g class=\"labels\" data-chart=\"" << chart << "\" font-size=\"" << labelFontSize
             << "\" text-anchor=\"middle\" stroke=\"#ffffff\" stroke-width=\"2.5\" "
                "stroke-linejoin=\"round\" paint-order=\"stroke\">\n";
        for (const FamilyLabel& label : placed) {
            const FamilyDrawing& f = d_.families[label.drawing];
            const Box& box = label.place.box;
            const TextAnchor anchor = label.place.anchor;
            double x = box.left + box.width / 2;
            if (anchor == TextAnchor::start) x = box.left;
            if (anchor == TextAnchor::end) x = box.right();
            out_ << "<text data-label=\"" << d_.key(f) << "\" x=\"" << pixelText(x) << "\" y=\""
                 << pixelText(box.top + labelBaseline) << "\"";
            if (anchor != TextAnchor::middle) {
                out_ << " text-anchor=\"" << (anchor == TextAnchor::start ? "start" : "end")
                     << "\"";
            }
            out_ << " fill=\"" << f.style().colour << "\">" << xmlText(d_.label(f)) << "</text>\n";
        }
        out_ << "</g>\n";
    }

    void legend() {
        out_ << "<g class=\"legend\">\n";
        for (std::size_t r = 0; r < d_.legend.size; ++r) {
            const LegendEntry entry = d_.legendEntry(r);
            const double x = entry.marker.x, y = entry.marker.y;
            if (entry.kind == LegendEntry::Kind::family) {
                const FamilyDrawing& f = d_.families[entry.drawing];
                const FamilyStyle style = f.style();
                out_ << "<g class=\"legend-entry\" data-legend=\"" << d_.key(f) << "\">"
                     << "<rect" << swatchPlace(x, y) << " stroke=\"" << style.colour << "\" ";
                if (f.wanted()) {
                    out_ << "fill=\"url(#wanted-hatch)\" stroke-width=\"2\"";
                } else {
                    out_ << "fill=\"" << style.colour << "\" fill-opacity=\"" << px2(d_.fillOpacity)
                         << "\" stroke-width=\"1.5\"";
                }
                if (!style.dash.empty()) out_ << " stroke-dasharray=\"" << style.dash << "\"";
                out_ << "/>";
            } else {
                out_ << "<g>";
                legendSwatch(entry.kind, x, y);
            }
            out_ << "<text x=\"" << pixelText(x + G::legendTextIndent) << "\" y=\""
                 << pixelText(y + G::legendBaseline) << "\">" << xmlText(d_.legendText(entry))
                 << "</text></g>\n";
        }
        out_ << "</g>\n";
    }

    void legendSwatch(LegendEntry::Kind kind, double x, double y) {
        using Kind = LegendEntry::Kind;
        if (kind == Kind::absentWanted) {
            out_ << "<rect" << swatchPlace(x, y)
                 << " fill=\"none\" stroke=\"#000000\" stroke-dasharray=\"2 2\"/>";
            return;
        }
        const bool band = kind == Kind::band;
        const double middle = y + G::swatchHeight / 2.0;
        out_ << "<rect" << swatchPlace(x, y) << " fill=\""
             << (band ? bandFillColour : guardFillColour) << "\"/>"
             << "<line x1=\"" << pixelText(x) << "\" y1=\"" << pixelText(middle) << "\" x2=\""
             << pixelText(x + G::swatchWidth) << "\" y2=\"" << pixelText(middle) << "\" stroke=\""
             << (band ? bandEdgeColour : guardColour)
             << "\" stroke-width=\"1.5\" stroke-dasharray=\"" << (band ? "4 2" : "3 2") << "\"/>";
    }

    // The attributes that place a legend swatch with its top left at x, y.
    static std::string swatchPlace(double x, double y) {
        return " x=\"" + pixelText(x) + "\" y=\"" + pixelText(y) + "\" width=\"" +
               std::to_string(G::swatchWidth) + "\" height=\"" + std::to_string(G::swatchHeight) +
               "\"";
    }

    std::ostream& out_;
    const Drawing& d_;
};

}  // namespace

void writeSvgStart(std::ostream& out, int width, int height, int fontSize) {
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height
        << "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\" font-size=\""
        << fontSize << "\">\n";
}

void writeAxisMarks(std::ostream& out, const Plot& plot) {
    const Rectangle& f = plot.frame;
    const int right = f.left + f.width, bottom = f.top + f.height;
    for (const double value : plot.x.ticks) {
        const std::string x = pixelText(plot.xOf(value));
        out << "<line x1=\"" << x << "\" y1=\"" << f.top << "\" x2=\"" << x << "\" y2=\"" << bottom
            << "\" stroke=\"" << gridColour << "\"/>"
            << "<line x1=\"" << x << "\" y1=\"" << bottom << "\" x2=\"" << x << "\" y2=\""
            << bottom + tickLength << "\" stroke=\"#000000\"/>"
            << "<text x=\"" << x << "\" y=\"" << bottom + xTickRow << "\" text-anchor=\"middle\">"
            << tickText(value, plot.x.decimals) << "</text>\n";
    }
    for (const double value : plot.y.ticks) {
        const std::string y = pixelText(plot.yOf(value));
        out << "<line x1=\"" << f.left << "\" y1=\"" << y << "\" x2=\"" << right << "\" y2=\"" << y
            << "\" stroke=\"" << gridColour << "\"/>"
            << "<line x1=\"" << f.left - tickLength << "\" y1=\"" << y << "\" x2=\"" << f.left
            << "\" y2=\"" << y << "\" stroke=\"#000000\"/>"
            << "<text x=\"" << f.left - yTickGap << "\" y=\""
            << pixelText(plot.yOf(value) + yTickDrop) << "\" text-anchor=\"end\">"
            << tickText(value, plot.y.decimals) << "</text>\n";
    }
}

void writeSvgElement(std::ostream& out, const Drawing& drawing) { SvgWriter(out, drawing).write(); }

void writeSvg(std::ostream& out, const Drawing& drawing) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    writeSvgElement(out, drawing);
}

std::string xmlText(std::string_view text) {
    std::string out;
    for (const char c : core::visibleText(text)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string pixelText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string shown = text;
    if (shown.ends_with(".0")) shown.resize(shown.size() - 2);
    return shown == "-0" ? "0" : shown;
}

}  // namespace drawing

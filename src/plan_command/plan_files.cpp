/*
 * Writes the plan's answer as CSV or as JSON to the stream it is given. The CSV goes out row by
 * row while the zones, then the spurs' regions, are walked. The JSON is laid out by JsonObject,
 * which places commas and indentation; nested lists are first written to string streams and then
 * handed to the object around them as finished values. Both formats leave out the zones that
 * plan::isShown rejects.
 */
#include "plan_command/plan_files.h"

#include <sstream>
#include <string>
#include <vector>

#include "families/json_text.h"
#include "plan_command/text_escapes.h"

namespace plan_command {

namespace {

using plan::Exact;
using plan::Rounding;

std::string nearest(const Exact& value) { return plan::decimalText(value, Rounding::nearest); }

// The corners are joined by ';' and a corner's two figures by a blank, so a whole polygon stays
// within one CSV field: (350, 2400) and (360, 2410) give 350 2400;360 2410.
std::string cornersText(const std::vector<plan::Point>& corners) {
    std::string text;
    for (const plan::Point& p : corners) {
        if (!text.empty()) text += ';';
        text += nearest(p.intermediate) + " " + nearest(p.centre);
    }
    return text;
}

std::string conversionText(plan::Conversion c) { return c == plan::Conversion::up ? "up" : "down"; }
std::string criterionText(plan::Criterion c) {
    return c == plan::Criterion::band ? "band" : "channel";
}
std::string injectionText(plan::Injection i) { return i == plan::Injection::low ? "low" : "high"; }

}  // namespace

// Zones and regions share one header of fourteen columns, and a row leaves empty those that belong
// to the other kind. A change to the header must be matched in both rows below.
void writeCsv(std::ostream& out, const PlanRun& run) {
    out << "record,band,N,M,order,name,level,after,IF from,IF to,width,closed below by,"
           "closed above by,corners\n";
    for (const plan::Zone& zone : run.answer.zones) {
        if (!plan::isShown(zone)) continue;
        const Exact from = plan::shownFrom(zone), to = plan::shownTo(zone);
        // The eight commas pass over the seven columns from band to after, and the last comma
        // leaves corners empty.
        out << "zone,,,,,,,," << nearest(from) << ',' << nearest(to) << ',' << nearest(to - from)
            << ',' << plan::closingText(run.plan, run.answer, zone.closedBelow) << ','
            << plan::closingText(run.plan, run.answer, zone.closedAbove) << ",\n";
    }
    for (const plan::Spur& spur : run.answer.spurs) {
        for (const plan::Region& region : spur.regions) {
            // The region's IFs are rounded outward, from down and to up, so the printed range
            // covers the whole region. The four commas after them leave the width and the two
            // closing columns empty.
            out << "region," << csvField(run.plan.bands[spur.band].name) << ',' << spur.n << ','
                << spur.m << ',' << spur.order << ',' << plan::nameText(spur.name) << ','
                << nearest(spur.level) << ',' << nearest(region.worstAfter) << ','
                << plan::decimalText(region.intermediates.from, Rounding::down) << ','
                << plan::decimalText(region.intermediates.to, Rounding::up) << ",,,,"
                << cornersText(region.polygon) << '\n';
        }
    }
}

namespace {

// A JSON object written field by field.
class JsonObject {
public:
    // The brace is written on construction, so an object must be declared exactly where it belongs
    // in the stream. No destructor closes it: end() has to be called once after the last field.
    // The stream is held by reference and must outlive the object.
    JsonObject(std::ostream& out, std::string indent) : out_(out), indent_(std::move(indent)) {
        out_ << "{";
    }
    // The value is written as it stands, so it must already be JSON; only the name is quoted here.
    // The comma goes before each field but the first, so no caller needs to know whether another
    // field follows.
    void raw(std::string_view name, const std::string& value) {
        out_ << (first_ ? "\n" : ",\n") << indent_ << "  " << families::jsonText(name) << ": "
             << value;
        first_ = false;
    }
    void number(std::string_view name, const Exact& value) { raw(name, nearest(value)); }
    void text(std::string_view name, std::string_view value) {
        raw(name, families::jsonText(value));
    }
    void end() { out_ << "\n" << indent_ << "}"; }
    const std::string& indent() const { return indent_; }

private:
    std::ostream& out_;
    std::string indent_;
    bool first_ = true;
};

// "[a, b]", built by appending: GCC 12 at -O3 takes "[" + a temporary for an overlapping copy.
std::string pairText(const Exact& a, const Exact& b) {
    std::string text(1, '[');
    text += nearest(a);
    text += ", ";
    text += nearest(b);
    text += ']';
    return text;
}

// The items must be finished JSON. An empty vector gives [], which is what a zone's side with no
// closing spurs becomes.
std::string jsonList(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + items[i];
    return text + "]";
}

// The numbers are indices into the answer's spurs, so a zone can only be read together with the
// answer it belongs to.
std::string closingList(const PlanRun& run, const std::vector<std::size_t>& spurs) {
    std::vector<std::string> names;
    for (const std::size_t spur : spurs)
        names.push_back(families::jsonText(plan::spurLabel(run.plan, run.answer.spurs[spur])));
    return jsonList(names);
}

std::string linearText(const plan::Linear& f) {
    return "{\"centre\": " + nearest(f.centre) + ", \"intermediate\": " + nearest(f.intermediate) +
           ", \"constant\": " + nearest(f.constant) + "}";
}

void writeBands(std::ostream& out, const PlanRun& run) {
    out << "[";
    for (std::size_t i = 0; i < run.plan.bands.size(); ++i) {
        const plan::Band& band = run.plan.bands[i];
        out << (i ? ",\n    " : "\n    ");
        JsonObject o(out, "    ");
        o.text("name", band.name);
        o.text("injection", injectionText(band.injection));
        o.number("from", band.from);
        o.number("to", band.to);
        o.number("bandwidth", band.bandwidth);
        o.number("guard", band.guard);
        const auto [low, high] = plan::passbandOf(band);
        o.raw("passband", pairText(low, high));
        // Null keeps a band without a limit distinct from one whose limit is 0 dBc. For levels and
        // filter only their presence is written, not their contents.
        o.raw("limit", band.limit ? nearest(*band.limit) : "null");
        o.raw("levels", band.levels ? "true" : "false");
        o.raw("filter", band.filter ? "true" : "false");
        o.end();
    }
    out << "\n  ]";
}

void writeZones(std::ostream& out, const PlanRun& run) {
    out << "[";
    // A flag and not the index, because the first zones may be skipped and must not leave a comma
    // at the head of the list.
    bool first = true;
    for (const plan::Zone& zone : run.answer.zones) {
        if (!plan::isShown(zone)) continue;
        out << (first ? "\n    " : ",\n    ");
        first = false;
        const Exact from = plan::shownFrom(zone), to = plan::shownTo(zone);
        JsonObject o(out, "    ");
        o.number("from", from);
        o.number("to", to);
        o.number("width", to - from);
        // False tells a reader that the printed bound is the shown one and differs from the zone's
        // own exact bound.
        o.raw("exact_from", from == zone.from ? "true" : "false");
        o.raw("exact_to", to == zone.to ? "true" : "false");
        o.raw("closed_below", closingList(run, zone.closedBelow));
        o.raw("closed_above", closingList(run, zone.closedAbove));
        o.end();
    }
    out << (first ? "]" : "\n  ]");
}

void writeRegions(std::ostream& out, const plan::Spur& spur) {
    out << "[";
    for (std::size_t i = 0; i < spur.regions.size(); ++i) {
        const plan::Region& region = spur.regions[i];
        out << (i ? ",\n        " : "\n        ");
        JsonObject o(out, "        ");
        // These two go through raw() because number() would round them to nearest, while a
        // region's IFs must round outward.
        o.raw("if_from", plan::decimalText(region.intermediates.from, Rounding::down));
        o.raw("if_to", plan::decimalText(region.intermediates.to, Rounding::up));
        o.number("worst_after", region.worstAfter);
        std::vector<std::string> corners;
        for (const plan::Point& p : region.polygon) {
            corners.push_back(pairText(p.intermediate, p.centre));
        }
        o.raw("corners", jsonList(corners));
        o.end();
    }
    out << "\n      ]";
}

void writeSpurs(std::ostream& out, const PlanRun& run) {
    out << "[";
    for (std::size_t i = 0; i < run.answer.spurs.size(); ++i) {
        const plan::Spur& spur = run.answer.spurs[i];
        out << (i ? ",\n    " : "\n    ");
        JsonObject o(out, "    ");
        o.text("band", run.plan.bands[spur.band].name);
        o.raw("n", std::to_string(spur.n));
        o.raw("m", std::to_string(spur.m));
        o.raw("order", std::to_string(spur.order));
        o.text("name", plan::nameText(spur.name));
        o.number("level", spur.level);
        o.raw("frequency", linearText(spur.frequency));
        o.number("half_width", spur.halfWidth);
        // raw() takes a finished string, so the regions are written to a stream of their own
        // first. writeRegions() indents for this depth by itself.
        std::ostringstream regions;
        writeRegions(regions, spur);
        o.raw("regions", regions.str());
        o.end();
    }
    // Without spurs the list closes on its opening line, as [].
    out << (run.answer.spurs.empty() ? "]" : "\n  ]");
}

}  // namespace

// The fields appear in the order of these calls. The three lists are held in memory as whole
// strings until their turn comes.
void writeJson(std::ostream& out, const PlanRun& run) {
    JsonObject o(out, "");
    o.text("plan", run.title);
    o.text("conversion", conversionText(run.plan.conversion));
    o.text("criterion", criterionText(run.plan.criterion));
    o.number("if_from", run.plan.intermediateFrom);
    o.number("if_to", run.plan.intermediateTo);
    o.number("if_bandwidth", run.plan.intermediateBandwidth);
    o.raw("lo_harmonics", std::to_string(run.plan.loHarmonics));
    o.raw("if_harmonics", std::to_string(run.plan.ifHarmonics));
    o.raw("max_order", std::to_string(run.plan.maxOrder));
    std::ostringstream bands, zones, spurs;
    writeBands(bands, run);
    writeZones(zones, run);
    writeSpurs(spurs, run);
    o.raw("bands", bands.str());
    o.raw("zones", zones.str());
    o.raw("spurs", spurs.str());
    o.end();
    out << "\n";
}

}  // namespace plan_command

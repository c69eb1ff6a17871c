// What spurchart must print for a search, worked out here from the hits themselves by brute
// force: the family table with its order, nearest and level columns, and the CSV, in the
// shortest texts or the file's own.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "number_text/number_text.h"
#include "sweep/sweep_records.h"

namespace e2e {

// The shortest text that reads back as the Single, "0" for either zero; or the file's own.
inline std::string shortestText(float value) {
    char text[32];
    // Adding 0.0f turns a negative zero into a positive one, which would otherwise print as "-0".
    // The text has no terminator, so the string is built from the two ends of the range.
    return std::string(text, std::to_chars(text, text + sizeof text, value + 0.0f).ptr);
}

// Takes formatNumber()'s text without its padding: the last character goes in every case, and a
// space in front goes too. So " 2.5 " gives "2.5" and "-3 " gives "-3". The value must be one
// formatNumber() has a text for, as its result is used unchecked.
inline std::string fileText(float value) {
    const std::string text(number_text::formatNumber(value)->view());
    return text.substr(text[0] == ' ' ? 1 : 0, text.size() - (text[0] == ' ' ? 2 : 1));
}

// One run's options, shared by the table and the CSV so that both filter and spell alike. The
// defaults stand for a run without filters or levels, whose wanted product is N 1, M 1.
struct Expectations {
    float wantedN = 1, wantedM = 1;
    std::optional<double> maxOrder;
    // The level of a family by N and M, when the spur table gives one.
    std::function<std::optional<double>(float, float)> levelOf;
    bool fileDigits = false;

    std::string text(float value) const {
        return fileDigits ? fileText(value) : shortestText(value);
    }
    // A difference of two Singles, exact in a double.
    std::string difference(double value) const {
        // Narrowing to a Single first shortens the text: 433.05 less 433, as Singles, prints as
        // "0.049987793" here, but as "0.04998779296875" with the file's digits, where the double
        // is spelt in full.
        if (!fileDigits) return shortestText(static_cast<float>(value));
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, value + 0.0).ptr);
    }
    // An unknown level is an empty text, so its column stays in place with nothing in it.
    std::string level(float n, float m) const {
        if (!levelOf) return "";
        const auto level = levelOf(n, m);
        if (!level) return "";
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, *level).ptr);
    }
    // With levelOf: keep the families at or above this level, and those of no level.
    std::optional<double> below;
    bool kept(float n, float m) const {
        // Tested before both filters, so neither can remove the wanted family.
        if (n == wantedN && m == wantedM) return true;
        // The order ignores signs and the limit itself is kept: with a limit of 4, N 2 and M -2
        // stay, while N 3 and M -2 go.
        if (maxOrder && std::abs(n) + std::abs(m) > *maxOrder) return false;
        // A level is looked up only when `below` is set, so the last line never reads an empty
        // `below`.
        const std::optional<double> level = levelOf && below ? levelOf(n, m) : std::nullopt;
        return !level || *level >= *below;
    }
};

// The wanted product's RF at each LO and IF where it is a hit.
inline std::map<std::pair<float, float>, float> wantedRf(const std::vector<sweep::SweepState>& hits,
                                                         const Expectations& e) {
    // Keyed by the exact Singles of the hits; lookups must use a hit's own LO and IF, not
    // recomputed ones. Should a tuning state repeat, its last wanted hit counts.
    std::map<std::pair<float, float>, float> rf;
    for (const auto& hit : hits) {
        if (hit.loHarmonic == e.wantedN && hit.ifHarmonic == e.wantedM) {
            rf[{hit.loFrequency, hit.ifFrequency}] = hit.rfFrequency;
        }
    }
    return rf;
}

inline std::string expectedTable(const std::vector<sweep::SweepState>& hits,
                                 const Expectations& e = {}) {
    struct Family {
        float n, m;
        std::size_t hits = 0;
        float loLow, loHigh, ifLow, ifHigh, rfLow, rfHigh;
        std::optional<double> nearest;
        float atLo = 0, atIf = 0;
    };
    const auto wanted = wantedRf(hits, e);
    std::vector<Family> families;
    for (const sweep::SweepState& hit : hits) {
        // Families stand in the order of their first hits, which is also the order of the table's
        // rows.
        auto f = std::find_if(families.begin(), families.end(), [&](const Family& family) {
            return family.n == hit.loHarmonic && family.m == hit.ifHarmonic;
        });
        if (f == families.end()) {
            // The count starts at 0 because the code below counts this hit too; each range starts
            // as this hit's own value.
            families.push_back({hit.loHarmonic,
                                hit.ifHarmonic,
                                0,
                                hit.loFrequency,
                                hit.loFrequency,
                                hit.ifFrequency,
                                hit.ifFrequency,
                                hit.rfFrequency,
                                hit.rfFrequency,
                                {}});
            f = families.end() - 1;
        }
        ++f->hits;
        f->loLow = std::min(f->loLow, hit.loFrequency);
        f->loHigh = std::max(f->loHigh, hit.loFrequency);
        f->ifLow = std::min(f->ifLow, hit.ifFrequency);
        f->ifHigh = std::max(f->ifHigh, hit.ifFrequency);
        f->rfLow = std::min(f->rfLow, hit.rfFrequency);
        f->rfHigh = std::max(f->rfHigh, hit.rfFrequency);
        const bool isWanted = hit.loHarmonic == e.wantedN && hit.ifHarmonic == e.wantedM;
        const auto w = wanted.find({hit.loFrequency, hit.ifFrequency});
        // The wanted has no distance to itself, and a spur has none where the wanted is no hit. A
        // family with only such hits keeps `nearest` empty.
        if (isWanted || w == wanted.end()) continue;
        const double distance = std::abs(double{hit.rfFrequency} - double{w->second});
        // Strictly less, so among equal distances the first hit gives the LO and IF shown.
        if (!f->nearest || distance < *f->nearest) {
            f->nearest = distance;
            f->atLo = hit.loFrequency;
            f->atIf = hit.ifFrequency;
        }
    }
    std::string table =
        "N\tM\thits\tLO from\tLO to\tIF from\tIF to\tRF from\tRF to\torder\tnearest\tat LO\tat IF";
    table += e.levelOf ? "\tlevel\n" : "\n";
    for (const Family& f : families) {
        if (!e.kept(f.n, f.m)) continue;
        table += e.text(f.n) + "\t" + e.text(f.m) + "\t" + std::to_string(f.hits);
        for (const float value : {f.loLow, f.loHigh, f.ifLow, f.ifHigh, f.rfLow, f.rfHigh}) {
            table.append("\t").append(e.text(value));
        }
        table += "\t" + e.text(std::abs(f.n) + std::abs(f.m));
        if (f.nearest) {
            table +=
                "\t" + e.difference(*f.nearest) + "\t" + e.text(f.atLo) + "\t" + e.text(f.atIf);
        } else {
            // Three empty columns stand for nearest, at LO and at IF, so that a level still falls
            // under its heading.
            table += "\t\t\t";
        }
        if (e.levelOf) table += "\t" + e.level(f.n, f.m);
        table += "\n";
    }
    return table;
}

// Gives one line for each kept hit, in the order of the hits. Unlike the table's nearest, delta
// keeps its sign: an RF of 990 where the wanted's is 1010 gives -20 here and a distance of 20
// there.
inline std::string expectedCsv(const std::vector<sweep::SweepState>& hits,
                               const Expectations& e = {}) {
    const auto wanted = wantedRf(hits, e);
    std::string csv = e.levelOf ? "N,M,order,LO,IF,RF,level,delta\n" : "N,M,order,LO,IF,RF,delta\n";
    for (const sweep::SweepState& hit : hits) {
        if (!e.kept(hit.loHarmonic, hit.ifHarmonic)) continue;
        csv += e.text(hit.loHarmonic) + "," + e.text(hit.ifHarmonic) + "," +
               e.text(std::abs(hit.loHarmonic) + std::abs(hit.ifHarmonic));
        for (const float value : {hit.loFrequency, hit.ifFrequency, hit.rfFrequency}) {
            csv.append(",").append(e.text(value));
        }
        csv += ",";
        if (e.levelOf) csv += e.level(hit.loHarmonic, hit.ifHarmonic) + ",";
        const bool isWanted = hit.loHarmonic == e.wantedN && hit.ifHarmonic == e.wantedM;
        const auto w = wanted.find({hit.loFrequency, hit.ifFrequency});
        // Otherwise delta stays empty, after the comma already written.
        if (!isWanted && w != wanted.end()) {
            csv += e.difference(double{hit.rfFrequency} - double{w->second});
        }
        csv += "\n";
    }
    return csv;
}

}  // namespace e2e

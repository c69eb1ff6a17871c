/*
 * Builds a plan from an optional TOML file and a list of KEY=VALUE words, or returns one sentence
 * on what is wrong. The words' keys are checked first; the file is then flattened into entries by
 * dotted key, each with its place, and the words overwrite entries of the same key. From that
 * merged map PlanReader takes exact figures, checks them against each other, and reads the spur
 * tables and filters last. The merge must be complete before a figure is read, since a band's key
 * may fall back on the plan's. Problems travel as a thrown Refused, which readPlan() turns into
 * the result.
 */
#include "plan_command/plan_reading.h"

#include <toml++/toml.h>

#include <algorithm>
#include <map>

#include "core/message_text.h"
#include "families/levels.h"
#include "plan_command/filter_file.h"
#include "plan_command/plan_keys.h"
#include "plan_command/text_escapes.h"

namespace plan_command {

namespace {

using plan::Exact;

// A refusal on its way up to readPlan().
struct Refused {
    std::string message;
};

enum class ValueType { string, integer, floating, boolean, other };

// One key's value as the plan file or a --set word gives it.
struct Entry {
    std::string key;
    ValueType type = ValueType::other;
    std::string text;      // a string's value, a number's source text
    std::string where;     // "plan.toml: line 3, column 8" or "--set rf.from=2400"
    std::string keyWhere;  // the same for the key
    // Handed on with a file's name, so that the input's reader can tell a name in the plan file
    // from one given by --set.
    bool inPlanFile = true;
    // The value's place in the text it was parsed from, by which fileEntries() sorts; 0 where a
    // --set word was taken as plain text.
    std::size_t line = 0, column = 0;
};

// Gives the words after "found" in a refusal. A string is quoted and a number stands as it was
// written; for the other types entryOf() has already stored a phrase such as "an array".
std::string foundText(const Entry& entry) {
    switch (entry.type) {
        case ValueType::string: return "the text " + quotedForMessage(entry.text);
        case ValueType::integer:
        case ValueType::floating: return entry.text;
        case ValueType::boolean: return entry.text;
        case ValueType::other: break;
    }
    return entry.text;
}

// The bytes of a one-line node's source, from its columns (characters, the end excluded).
std::string sourceText(const std::vector<std::string_view>& lines, const toml::source_region& at) {
    // Lines count from 1, so 0 and a number past the last line have no source here, and would
    // index outside the vector below.
    if (at.begin.line == 0 || at.begin.line > lines.size()) return {};
    const std::string_view line = lines[at.begin.line - 1];
    // Both ends start at the line's end: a begin column that is not met gives an empty text, and a
    // node that ends on a later line is cut at the end of this one.
    std::size_t column = 1, from = line.size(), to = line.size();
    for (std::size_t i = 0; i <= line.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and take no column of their own.
        // In "é = 5" the figure is the sixth byte but stands in column 5.
        if (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xc0) == 0x80) continue;
        if (column == at.begin.column) from = i;
        if (at.end.line == at.begin.line && column == at.end.column) to = i;
        ++column;
    }
    return std::string(line.substr(from, to > from ? to - from : 0));
}

// The views point into the given text, which must outlive them. An empty text gives one empty
// line, and a final newline adds an empty last line, so that line n is always at index n - 1. A
// carriage return before the newline is dropped.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

// entryOf() comes here only for nodes that are neither strings nor numbers, which is why whatever
// remains at the end can be called a date or time.
std::string typeName(const toml::node& node) {
    if (node.is_array()) return "an array";
    if (node.is_table()) return "a table";
    if (node.is_boolean()) return node.as_boolean()->get() ? "true" : "false";
    return "a date or time";
}

// `lines` must come from the very text that the node was parsed from, as a number's characters are
// looked up there by position.
Entry entryOf(std::string key, const toml::node& node, const std::vector<std::string_view>& lines,
              std::string where, std::string keyWhere, bool inPlanFile) {
    Entry entry{std::move(key),           ValueType::other,          {},
                std::move(where),         std::move(keyWhere),       inPlanFile,
                node.source().begin.line, node.source().begin.column};
    if (const auto* text = node.as_string()) {
        entry.type = ValueType::string;
        entry.text = text->get();
    } else if (node.is_integer() || node.is_floating_point()) {
        entry.type = node.is_integer() ? ValueType::integer : ValueType::floating;
        // The number's source text is kept instead of the parsed value, so that 2400.1 is later
        // read as that exact decimal and not as the nearest double.
        entry.text = sourceText(lines, node.source());
    } else {
        entry.type = node.is_boolean() ? ValueType::boolean : ValueType::other;
        entry.text = typeName(node);
    }
    return entry;
}

std::string placeIn(const std::string& file, const toml::source_position& at) {
    return core::shownInMessage(file) + ": line " + std::to_string(at.line) + ", column " +
           std::to_string(at.column);
}

// True for a name that a dot follows in some plan key: "rf" is one because of "rf.from", while "r"
// and "rf.from" are not. The size is compared first so that the index after it is valid.
bool isTableName(std::string_view name) {
    return std::any_of(planKeys.begin(), planKeys.end(), [&](const PlanKey& key) {
        return key.name.size() > name.size() && key.name.starts_with(name) &&
               key.name[name.size()] == '.';
    });
}

// A band as the plan gives it: its name and where its table (or its first --set word) is.
struct BandSource {
    std::string name;
    std::string where;
};

// What a plan file holds: its keys, a band's as band.NAME.KEY, and its [[band]] tables in order.
struct FileEntries {
    std::vector<Entry> entries;
    std::vector<BandSource> bands;
};

// "name, from, to, ...": a [[band]]'s keys, but its name for those that --set can set.
std::string bandKeysText(bool withName) {
    std::string names;
    for (const PlanKey& key : bandKeys) {
        if (key.name == "name" && !withName) continue;
        names += (names.empty() ? "" : ", ") + std::string(key.name);
    }
    return names;
}

// One [[band]] table: its name first, as its other keys are known by it.
void addBand(const toml::table& table, std::size_t number,
             const std::vector<std::string_view>& lines, const std::string& file,
             FileEntries& read) {
    const std::string bandWhere = placeIn(file, table.source().begin);
    const toml::node* nameNode = table.get("name");
    if (!nameNode) {
        throw Refused{bandWhere + ": [[band]] " + std::to_string(number) +
                      ": the key name is missing (" + std::string(bandKeys[0].meaning) + ")"};
    }
    const Entry name = entryOf("band.name", *nameNode, lines,
                               placeIn(file, nameNode->source().begin), bandWhere, true);
    if (name.type != ValueType::string) {
        throw Refused{name.where + ": [[band]] " + std::to_string(number) +
                      ": name: expected the band's name in quotes, found " + foundText(name)};
    }
    if (const auto problem = bandNameProblem(name.text)) {
        throw Refused{name.where + ": [[band]] " + std::to_string(number) + ": name: expected " +
                      std::string(*problem) + ", found " + foundText(name)};
    }
    // Two tables of one name would fill the same band.NAME.KEY entries and mix their values, so
    // the second is refused and the first one's place given.
    for (const BandSource& band : read.bands) {
        if (band.name == name.text) {
            throw Refused{name.where + ": [[band]] " + std::to_string(number) +
                          ": name: the band " + quotedForMessage(name.text) +
                          " is already the band at " + band.where +
                          " (each band's name is its own)"};
        }
    }
    read.bands.push_back({name.text, bandWhere});
    // The name may hold dots itself. band.a.b.from still splits into the band a.b and the key
    // from, because bandKeyName() cuts at the last dot and no band key contains one.
    const std::string prefix = "band." + name.text + ".";
    for (auto&& [key, node] : table) {
        const std::string shortKey(key.str());
        // The name is kept in read.bands alone and gets no entry.
        if (shortKey == "name") continue;
        if (!bandKeyNamed(shortKey)) {
            throw Refused{placeIn(file, key.source().begin) + ": band " +
                          quotedForMessage(name.text) + ": unknown key " +
                          quotedForMessage(shortKey) + " (the keys of a [[band]] are " +
                          bandKeysText(true) + ")"};
        }
        read.entries.push_back(entryOf(prefix + shortKey, node, lines,
                                       placeIn(file, node.source().begin),
                                       placeIn(file, key.source().begin), true));
    }
}

void addBands(const toml::node& node, const std::vector<std::string_view>& lines,
              const std::string& file, FileEntries& read) {
    const std::string where = placeIn(file, node.source().begin);
    const auto* array = node.as_array();
    // The message tells three wrong shapes apart: a single [band] table, an array holding
    // something other than tables, and a plain value such as band = 5. Past this check as_table()
    // gives a table for each element below.
    if (!array || !array->is_array_of_tables()) {
        const std::string found = node.is_table() ? "the table [band]"
                                  : array
                                      ? "an array that is not of tables"
                                      : foundText(entryOf("band", node, lines, where, where, true));
        throw Refused{where + ": band: expected [[band]] tables, one a band, found " + found};
    }
    // Counted from 1 in the file's order, so that a table whose own name is absent or refused can
    // still be identified.
    std::size_t number = 0;
    for (const toml::node& element : *array)
        addBand(*element.as_table(), ++number, lines, file, read);
}

// Descends into tables and joins their names with dots, so from under [rf] becomes rf.from. Places
// are those of the source, kept separately for the key and for its value.
void flatten(const toml::table& table, const std::string& prefix,
             const std::vector<std::string_view>& lines, const std::string& file,
             FileEntries& read) {
    for (auto&& [key, node] : table) {
        const std::string name = prefix + std::string(key.str());
        // Matches at the top level only, since a nested band would carry its table's prefix.
        if (name == "band") {
            addBands(node, lines, file, read);
            continue;
        }
        if (const auto* inner = node.as_table()) {
            flatten(*inner, name + ".", lines, file, read);
            continue;
        }
        read.entries.push_back(entryOf(name, node, lines, placeIn(file, node.source().begin),
                                       placeIn(file, key.source().begin), true));
    }
}

// Lists the keys without their table's name: "if" gives "from, to, bandwidth".
std::string keysOfTable(std::string_view table) {
    std::string names;
    for (const PlanKey& key : planKeys) {
        if (key.name.starts_with(table) && key.name.size() > table.size() &&
            key.name[table.size()] == '.') {
            names += (names.empty() ? "" : ", ") + std::string(key.name.substr(table.size() + 1));
        }
    }
    return names;
}

// Every entry of the file must be a key of the table.
void refuseUnknown(const Entry& entry) {
    if (planKeyNamed(entry.key)) return;
    // A table's name used for a plain value, as in rf = 5, is a known word in the wrong shape and
    // gets a message of its own.
    if (isTableName(entry.key)) {
        throw Refused{entry.where + ": " + entry.key + ": expected the table [" + entry.key +
                      "], found " + foundText(entry)};
    }
    // An unknown key inside a known table is answered with that table's keys, so rf.width lists
    // from, to, bandwidth and guard. With no such table, only the key itself is named.
    const auto dot = entry.key.rfind('.');
    if (dot != std::string::npos && isTableName(entry.key.substr(0, dot))) {
        const std::string table = entry.key.substr(0, dot);
        throw Refused{entry.keyWhere + ": unknown key " + quotedForMessage(entry.key) +
                      " (the keys of [" + table + "] are " + keysOfTable(table) + ")"};
    }
    throw Refused{entry.keyWhere + ": unknown key " + quotedForMessage(entry.key)};
}

FileEntries fileEntries(const PlanText& file) {
    const std::vector<std::string_view> lines = linesOf(file.text);
    toml::table table;
    try {
        table = toml::parse(std::string_view(file.text), std::string_view(file.name));
    } catch (const toml::parse_error& error) {
        throw Refused{placeIn(file.name, error.source().begin) +
                      ": not a TOML plan: " + std::string(error.description())};
    }
    FileEntries read;
    flatten(table, "", lines, file.name, read);
    // A toml++ table is walked in the order of its keys, not of the file. Sorting by place makes
    // the unknown plan key refused below the first one in the file. The keys inside [[band]]
    // tables were already checked by addBand().
    std::sort(read.entries.begin(), read.entries.end(), [](const Entry& a, const Entry& b) {
        return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    });
    for (const Entry& entry : read.entries) refuseUnknown(entry);
    return read;
}

// A --set word's value: a TOML value where it reads as one ("2400", "\"up\""), else its text.
Entry settingEntry(const std::string& word) {
    // The word must contain '=', which readPlan() makes sure of through settingProblem(). The
    // split is at the first one, so the value may contain more of them.
    const auto equals = word.find('=');
    const std::string key = word.substr(0, equals), value = word.substr(equals + 1);
    const std::string where = "--set " + quotedForMessage(word);
    // A document of one key lets toml++ decide the type: 2400 becomes an integer and "up" in
    // quotes a string, while a bare up does not parse and is taken as text below.
    const std::string document = "v = " + value;
    try {
        const toml::table table = toml::parse(std::string_view(document));
        // A value with a line break in it could bring further keys into the document; it counts as
        // TOML only if v is alone.
        if (const toml::node* node = table.get("v"); node && table.size() == 1) {
            return entryOf(key, *node, linesOf(document), where, where, false);
        }
    } catch (const toml::parse_error&) {}
    // This is what lets conversion=up or a bare file name be given without TOML's quotes. The
    // whole text after '=' is the value.
    return Entry{key, ValueType::string, value, where, where, false, 0, 0};
}

// The constructor merges the file and the settings, and read() draws the plan from the result.
// `readInput` is held by reference and must live until read() returns. BandKeys objects point into
// bands_ and singleBand_, so neither may change while they are in use.
class PlanReader {
public:
    PlanReader(const std::optional<PlanText>& file, const std::vector<std::string>& settings,
               const InputReader& readInput)
        : fileName_(file ? core::shownInMessage(file->name) : "--set"), readInput_(readInput) {
        if (file) {
            FileEntries read = fileEntries(*file);
            for (Entry& entry : read.entries) entries_[entry.key] = std::move(entry);
            bands_ = std::move(read.bands);
        }
        for (const std::string& word : settings) {
            Entry entry = settingEntry(word);
            // Must come before the move below, because the band's name is a view into entry.key.
            if (const auto parts = bandKeyName(entry.key)) addSetBand(parts->band, entry.where);
            // The last value for a key wins: a --set word replaces the file's entry, and a later
            // word an earlier one.
            entries_[entry.key] = std::move(entry);
        }
        // Waits until both sources are in, as the rf keys may come from the file and the band from
        // --set, or the other way round.
        refuseSingleBandBeside();
    }

    // In the order of the single-band plan's checks, each stage over every band, so that a plan
    // with two faults is refused for the same one whatever its bands.
    PlanReading read() {
        PlanReading reading;
        plan::Plan& p = reading.plan;
        // choice() returns only words from the key's own list, so whatever is not "up" here is
        // "down". The comparisons for the criterion and the injection rest on the same rule.
        p.conversion = choice("conversion") == "up" ? plan::Conversion::up : plan::Conversion::down;
        p.criterion =
            choice("criterion") == "channel" ? plan::Criterion::channel : plan::Criterion::band;
        std::vector<BandKeys> keys;
        // A plan without bands gets one finder for its own rf keys. singleBand_ is a member and
        // not a temporary because the finder keeps a pointer to it.
        if (bands_.empty()) keys.emplace_back(*this, singleBand_, false);
        for (const BandSource& source : bands_) keys.emplace_back(*this, source, true);
        // From here on keys and p.bands run in step: keys[b] finds the keys of p.bands[b] in each
        // loop below.
        for (const BandKeys& key : keys) p.bands.push_back(bandFigures(key));
        p.intermediateFrom = number("if.from");
        p.intermediateTo = number("if.to");
        p.intermediateBandwidth = number("if.bandwidth");
        p.loHarmonics = harmonic("mixer.lo_harmonics");
        p.ifHarmonics = harmonic("mixer.if_harmonics");
        p.maxOrder = harmonic("mixer.max_order");
        for (std::size_t b = 0; b < keys.size(); ++b) {
            // With no limit in the band or the plan the optional stays empty, which readFiles()
            // must be able to tell from a limit of 0.
            if (has(keys[b]("limit"))) p.bands[b].limit = number(keys[b]("limit"));
        }
        // The plan's own injection and limit are checked even where every band gives its own.
        if (has("injection")) choice("injection");
        if (has("mixer.limit")) number("mixer.limit");
        // The figures are compared only once all of them are read, since checkPassband() needs the
        // highest IF beside the band's own values.
        for (std::size_t b = 0; b < keys.size(); ++b) checkTuning(p.bands[b], keys[b]);
        checkIntermediates(p);
        for (std::size_t b = 0; b < keys.size(); ++b) checkPassband(p, p.bands[b], keys[b]);
        // The files come last, so none is asked for when a figure is refused. levels() also needs
        // the plan's harmonics, which are set by now.
        for (std::size_t b = 0; b < keys.size(); ++b) {
            readFiles(p, p.bands[b], keys[b], reading.inputs);
        }
        return reading;
    }

private:
    // Where a band finds a key of its own: band.NAME.KEY in a [[band]] plan, falling back on the
    // plan's key when the band does not give it; the plan's own keys for its one band [rf].
    class BandKeys {
    public:
        BandKeys(const PlanReader& reader, const BandSource& source, bool ofTable)
            : reader_(&reader), source_(&source), ofTable_(ofTable) {}

        // The key must be one of bandKeys, as the result is dereferenced unchecked. For a [[band]]
        // wlan5, "limit" gives band.wlan5.limit if that is set, otherwise mixer.limit if that is,
        // and otherwise band.wlan5.limit again, so a refusal names the band's own key. For the
        // plan's single band "from" gives rf.from and "filter" gives filters.rf.
        std::string operator()(std::string_view key) const {
            const PlanKey bandKey = *bandKeyNamed(key);
            if (!ofTable_) {
                if (bandKey.fallback.empty()) return "rf." + std::string(key);
                return std::string(bandKey.fallback);
            }
            const std::string own = "band." + source_->name + "." + std::string(key);
            if (reader_->has(own) || bandKey.fallback.empty()) return own;
            const std::string fallback(bandKey.fallback);
            return reader_->has(fallback) ? fallback : own;
        }

        const std::string& name() const { return source_->name; }
        bool ofTable() const { return ofTable_; }

    private:
        const PlanReader* reader_;
        const BandSource* source_;
        bool ofTable_;
    };

    // Fills only the figures that need no other; the limit, levels and filter stay empty until
    // read() comes to them. The bandwidth and the guard are 0 when not given.
    plan::Band bandFigures(const BandKeys& key) const {
        plan::Band band;
        band.name = key.name();
        band.injection =
            choice(key("injection")) == "low" ? plan::Injection::low : plan::Injection::high;
        band.from = number(key("from"));
        band.to = number(key("to"));
        band.bandwidth = number(key("bandwidth"));
        band.guard = number(key("guard"));
        return band;
    }

    void readFiles(const plan::Plan& p, plan::Band& band, const BandKeys& key,
                   std::vector<NamedInput>& inputs) const {
        // The input is asked for once for each band, so a table shared through mixer.levels is
        // listed in `inputs` as many times as there are bands using it.
        if (has(key("levels"))) band.levels = levels(key("levels"), p, inputs);
        if (has(key("filter"))) band.filter = filter(key("filter"), inputs);
        // Comes after the filter has been read, so a filter that cannot be read or parsed is
        // refused for that first.
        if (band.filter && !band.limit) {
            const std::string limit =
                key.ofTable() ? "band." + key.name() + ".limit or mixer.limit" : "mixer.limit";
            throw Refused{entries_.at(key("filter")).where + ": " + key("filter") +
                          ": a filter needs " + limit +
                          ", the level in dBc a spur must pass after it to count"};
        }
    }

    // A --set word for a band the file has not is a band of its own, after the file's.
    void addSetBand(std::string_view name, const std::string& where) {
        // A name already known keeps its position and place, so a band made of several --set words
        // is listed once, at the first of them.
        for (const BandSource& band : bands_) {
            if (band.name == name) return;
        }
        bands_.push_back({std::string(name), where});
    }

    // A plan's bands are its [[band]] tables, or its [rf] alone.
    void refuseSingleBandBeside() const {
        if (bands_.empty()) return;
        // The map is ordered by key, so with several rf keys present the alphabetically first is
        // the one named: rf.bandwidth before rf.from, wherever they stand.
        for (const auto& [name, e] : entries_) {
            if (!name.starts_with("rf.")) continue;
            throw Refused{e.keyWhere + ": " + name + ": [rf] beside [[band]]: a plan's bands are " +
                          "its [[band]] tables (the first, " + quotedForMessage(bands_[0].name) +
                          ", at " + bands_[0].where + ") or its [rf] alone"};
        }
    }

    bool has(const std::string& key) const { return entries_.count(key) != 0; }

    // The name must be one that planKeyNamed() knows, as its result is dereferenced unchecked. Any
    // absent key is refused here, so choice() and number() deal with the optional ones before they
    // call it. The reference points into entries_.
    const Entry& entry(std::string_view name) const {
        const PlanKey key = *planKeyNamed(name);
        const auto found = entries_.find(std::string(name));
        if (found == entries_.end()) {
            throw Refused{placeOfMissing(name) + ": the key " + std::string(name) +
                          " is missing (" + std::string(key.meaning) + ")"};
        }
        return found->second;
    }

    // A band's missing key is missing from its table.
    std::string placeOfMissing(std::string_view name) const {
        if (const auto parts = bandKeyName(name)) {
            for (const BandSource& band : bands_) {
                if (band.name == parts->band) return band.where;
            }
        }
        // For a key outside the bands this is the plan file's name, or "--set" when there is no
        // file.
        return fileName_;
    }

    // The attribute lets choice() end in a call to this without a return after it.
    [[noreturn]] void refuse(const Entry& e, const std::string& expected) const {
        throw Refused{e.where + ": " + e.key + ": expected " + expected + ", found " +
                      foundText(e)};
    }

    std::string choice(std::string_view name) const {
        const PlanKey key = *planKeyNamed(name);
        const std::string_view choices = key.choices;
        if (!key.required && !has(std::string(name))) {
            // The first word of the list is the default, so a criterion that is not given is
            // "band".
            return std::string(choices.substr(0, choices.find(' ')));
        }
        const Entry& e = entry(name);
        std::string expected;
        // Tries each word and collects the quoted list for the refusal on the way. For "up down"
        // the words lie at 0 to 2 and 3 to 7; the end is capped at the size, 7, so `at` then
        // becomes 8 and the loop stops.
        for (std::size_t at = 0; at < choices.size();) {
            const std::size_t end = std::min(choices.find(' ', at), choices.size());
            const std::string_view word = choices.substr(at, end - at);
            if (e.type == ValueType::string && e.text == word) return e.text;
            // Appended piece by piece: GCC 12 at -O3 takes "\"" + a temporary for an
            // overlapping copy.
            if (!expected.empty()) expected += " or ";
            expected += '"';
            expected += word;
            expected += '"';
            at = end + 1;
        }
        refuse(e, expected + " (" + std::string(key.meaning) + ")");
    }

    Exact number(std::string_view name) const {
        const PlanKey key = *planKeyNamed(name);
        // An optional number that is absent reads as 0. Where absence means something else, as for
        // a limit, the caller must ask has() first.
        if (!key.required && !has(std::string(name))) return 0;
        const Entry& e = entry(name);
        const std::string meaning = " (" + std::string(key.meaning) + ")";
        // A number in quotes is a string to TOML and is refused, even if its text would read as a
        // decimal.
        if (e.type != ValueType::integer && e.type != ValueType::floating) {
            refuse(e, "a number" + meaning);
        }
        const auto value = plan::decimalOf(e.text);
        if (const auto* problem = std::get_if<std::string>(&value)) refuse(e, *problem);
        const Exact& exact = std::get<Exact>(value);
        // Only widths are bounded here. A level may have either sign, and frequencies are held to
        // their limits later by the check methods.
        if (key.kind == KeyKind::width && exact < 0) refuse(e, "0 or more" + meaning);
        return exact;
    }

    int harmonic(std::string_view name) const {
        const PlanKey key = *planKeyNamed(name);
        const Entry& e = entry(name);
        const std::string expected = "a whole number from 1 to " + std::to_string(mostHarmonics) +
                                     " (" + std::string(key.meaning) + ")";
        // The type decides before the value does, so 3.0 is refused although it is whole.
        if (e.type != ValueType::integer) refuse(e, expected);
        const auto value = plan::decimalOf(e.text);
        // The range is tested on the exact value, so a figure too large for an int is refused
        // before the conversion below.
        if (value.index() != 0 || std::get<Exact>(value) < 1 ||
            std::get<Exact>(value) > mostHarmonics) {
            refuse(e, expected);
        }
        return std::get<Exact>(value).convert_to<int>();
    }

    static std::string text(const Exact& v) {
        return plan::decimalText(v, plan::Rounding::nearest);
    }

    // A figure that another bounds: refused at the place of the later one.
    void checkIntermediates(const plan::Plan& p) const {
        if (p.intermediateFrom <= 0) refuse(entry("if.from"), "an IF above 0 MHz");
        // Together with the line above this keeps the whole IF range over 0 MHz. Equal ends pass,
        // as a range of one IF.
        if (p.intermediateTo < p.intermediateFrom) {
            refuse(entry("if.to"), "at least if.from, " + text(p.intermediateFrom));
        }
    }

    void checkTuning(const plan::Band& band, const BandKeys& key) const {
        // Equal ends pass, as a band of one channel centre.
        if (band.to < band.from) {
            refuse(entry(key("to")), "at least " + key("from") + ", " + text(band.from));
        }
    }

    void checkPassband(const plan::Plan& p, const plan::Band& band, const BandKeys& key) const {
        if (plan::passbandOf(band).first <= 0) {
            refuse(entry(key("from")), "a passband above 0 MHz: " + key("from") + " less half of " +
                                           key("bandwidth") + " and " + key("guard") +
                                           " is not above 0");
        }
        // A low-side LO is the channel less the IF, so it is lowest at the lowest channel and the
        // highest IF: from 2400 with if.to 2500 would put it at -100 MHz. On the high side the IF
        // is added, so this difference does not arise.
        if (band.injection == plan::Injection::low && band.from - p.intermediateTo <= 0) {
            const Entry& e = entry(key("injection"));
            throw Refused{e.where + ": " + e.key + ": a low-side LO at " + key("from") +
                          " less if.to, " + text(band.from - p.intermediateTo) +
                          " MHz, is not above 0"};
        }
    }

    // Gives the file's bytes and notes the file in `inputs`, but only once it has been read. A
    // failure is reported at the plan's entry, with the reader's own words for the cause.
    std::string contentOf(const Entry& e, std::vector<NamedInput>& inputs) const {
        if (e.type != ValueType::string) refuse(e, "a file's name in quotes");
        const NamedInput input{e.text, e.inPlanFile};
        InputBytes read = readInput_(input);
        if (!read.bytes) {
            throw Refused{e.where + ": " + e.key + ": cannot read " + quotedForMessage(e.text) +
                          ": " + read.problem};
        }
        inputs.push_back(input);
        return std::move(*read.bytes);
    }

    // The spur table's cells that the plan's harmonics reach, and the wanted's.
    plan::SpurTable levels(std::string_view name, const plan::Plan& p,
                           std::vector<NamedInput>& inputs) const {
        const Entry& e = entry(name);
        const auto parsed = families::parseLevels(contentOf(e, inputs));
        if (const auto* problem = std::get_if<families::LevelsError>(&parsed)) {
            // Once the bytes are there, the place in a refusal is that in the table's own file,
            // and the plan's key is added to tell which use was meant.
            throw Refused{quotedForMessage(e.text) + ": line " + std::to_string(problem->line) +
                          ", column " + std::to_string(problem->column) + ": not a spur table (" +
                          e.key + "): " + problem->message};
        }
        const auto& table = std::get<families::LevelTable>(parsed);
        plan::SpurTable cells;
        // With 2 LO harmonics and 3 IF harmonics this visits n from 0 to 2 and m from 0 to 3,
        // twelve cells. A cell for which the table has no level gets no entry, which keeps it
        // distinct from a level of 0.
        for (int n = 0; n <= std::max(p.loHarmonics, 1); ++n) {
            for (int m = 0; m <= std::max(p.ifHarmonics, 1); ++m) {
                if (const auto level = table.levelOf(n, m)) {
                    cells[{n, m}] = plan::exactOfDouble(*level);
                }
            }
        }
        return cells;
    }

    plan::Rejection filter(std::string_view name, std::vector<NamedInput>& inputs) const {
        const Entry& e = entry(name);
        // Not const, unlike its counterpart in levels(), so that the list of points can be moved
        // out at the end.
        auto parsed = parseFilter(contentOf(e, inputs));
        if (const auto* problem = std::get_if<FilterError>(&parsed)) {
            throw Refused{quotedForMessage(e.text) + ": line " + std::to_string(problem->line) +
                          ", column " + std::to_string(problem->column) +
                          ": not a filter's rejection (" + e.key + "): " + problem->message};
        }
        return std::get<plan::Rejection>(std::move(parsed));
    }

    // Must stay declared before singleBand_, whose place is copied from it while the members are
    // initialised in this order.
    std::string fileName_;
    const InputReader& readInput_;
    std::map<std::string, Entry> entries_;
    std::vector<BandSource> bands_;  // none: the plan's one band is its [rf]
    BandSource singleBand_{"rf", fileName_};
};

}  // namespace

// Judges the form of the word and its key, and leaves the value for the reading of the plan. It
// needs no file, so a word can be checked before a plan is at hand.
std::optional<std::string> settingProblem(const std::string& word) {
    const auto equals = word.find('=');
    if (equals == std::string::npos) {
        return "--set " + quotedForMessage(word) + ": expected KEY=VALUE";
    }
    const std::string key = word.substr(0, equals);
    // Tried before the plan's keys so that a fault in a band's key gets the fuller message.
    // band.from has no part between two dots, so it is not split and is refused below as an
    // unknown key.
    if (const auto parts = bandKeyName(key)) {
        if (const auto problem = bandNameProblem(parts->band)) {
            return "--set " + quotedForMessage(word) + ": band.NAME.KEY: expected " +
                   std::string(*problem) + ", found " + quotedForMessage(parts->band);
        }
        if (parts->key == "name") {
            return "--set " + quotedForMessage(word) +
                   ": a band is named by the NAME of band.NAME.KEY; its name is not a key to set";
        }
        if (!bandKeyNamed(parts->key)) {
            return "--set " + quotedForMessage(word) + ": band " + quotedForMessage(parts->band) +
                   ": no such key " + quotedForMessage(parts->key) + " (the keys of a band are " +
                   bandKeysText(false) + ")";
        }
        return std::nullopt;
    }
    if (!planKeyNamed(key)) {
        return "--set " + quotedForMessage(word) + ": no such key " + quotedForMessage(key);
    }
    return std::nullopt;
}

std::variant<PlanReading, PlanRefusal> readPlan(const std::optional<PlanText>& file,
                                                const std::vector<std::string>& settings,
                                                const InputReader& readInput) {
    try {
        // The words are checked before the file is parsed, so a wrong word is refused ahead of a
        // fault in the file, and settingEntry() can count on its '='.
        for (const std::string& word : settings) {
            if (auto problem = settingProblem(word)) return PlanRefusal{std::move(*problem)};
        }
        // The constructor throws Refused as well as read(), so both must stand inside the try.
        // Exceptions of other types pass on to the caller.
        return PlanReader(file, settings, readInput).read();
    } catch (const Refused& refused) {
        return PlanRefusal{refused.message};
    }
}

}  // namespace plan_command

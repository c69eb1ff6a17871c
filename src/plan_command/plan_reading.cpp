#include "plan_command/plan_reading.h"

#include <toml++/toml.h>

#include <algorithm>
#include <map>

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
    bool inPlanFile = true;
    std::size_t line = 0, column = 0;
};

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
    if (at.begin.line == 0 || at.begin.line > lines.size()) return {};
    const std::string_view line = lines[at.begin.line - 1];
    std::size_t column = 1, from = line.size(), to = line.size();
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xc0) == 0x80) continue;
        if (column == at.begin.column) from = i;
        if (at.end.line == at.begin.line && column == at.end.column) to = i;
        ++column;
    }
    return std::string(line.substr(from, to > from ? to - from : 0));
}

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

std::string typeName(const toml::node& node) {
    if (node.is_array()) return "an array";
    if (node.is_table()) return "a table";
    if (node.is_boolean()) return node.as_boolean()->get() ? "true" : "false";
    return "a date or time";
}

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
        entry.text = sourceText(lines, node.source());
    } else {
        entry.type = node.is_boolean() ? ValueType::boolean : ValueType::other;
        entry.text = typeName(node);
    }
    return entry;
}

std::string placeIn(const std::string& file, const toml::source_position& at) {
    return messageText(file) + ": line " + std::to_string(at.line) + ", column " +
           std::to_string(at.column);
}

bool isTableName(std::string_view name) {
    return std::any_of(planKeys.begin(), planKeys.end(), [&](const PlanKey& key) {
        return key.name.size() > name.size() && key.name.starts_with(name) &&
               key.name[name.size()] == '.';
    });
}

void flatten(const toml::table& table, const std::string& prefix,
             const std::vector<std::string_view>& lines, const std::string& file,
             std::vector<Entry>& entries) {
    for (auto&& [key, node] : table) {
        const std::string name = prefix + std::string(key.str());
        if (const auto* inner = node.as_table()) {
            flatten(*inner, name + ".", lines, file, entries);
            continue;
        }
        entries.push_back(entryOf(name, node, lines, placeIn(file, node.source().begin),
                                  placeIn(file, key.source().begin), true));
    }
}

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
    if (isTableName(entry.key)) {
        throw Refused{entry.where + ": " + entry.key + ": expected the table [" + entry.key +
                      "], found " + foundText(entry)};
    }
    const auto dot = entry.key.rfind('.');
    if (dot != std::string::npos && isTableName(entry.key.substr(0, dot))) {
        const std::string table = entry.key.substr(0, dot);
        throw Refused{entry.keyWhere + ": unknown key " + quotedForMessage(entry.key) +
                      " (the keys of [" + table + "] are " + keysOfTable(table) + ")"};
    }
    throw Refused{entry.keyWhere + ": unknown key " + quotedForMessage(entry.key)};
}

std::vector<Entry> fileEntries(const PlanText& file) {
    const std::vector<std::string_view> lines = linesOf(file.text);
    toml::table table;
    try {
        table = toml::parse(std::string_view(file.text), std::string_view(file.name));
    } catch (const toml::parse_error& error) {
        throw Refused{placeIn(file.name, error.source().begin) +
                      ": not a TOML plan: " + std::string(error.description())};
    }
    std::vector<Entry> entries;
    flatten(table, "", lines, file.name, entries);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    });
    for (const Entry& entry : entries) refuseUnknown(entry);
    return entries;
}

// A --set word's value: a TOML value where it reads as one ("2400", "\"up\""), else its text.
Entry settingEntry(const std::string& word) {
    const auto equals = word.find('=');
    const std::string key = word.substr(0, equals), value = word.substr(equals + 1);
    const std::string where = "--set " + quotedForMessage(word);
    const std::string document = "v = " + value;
    try {
        const toml::table table = toml::parse(std::string_view(document));
        if (const toml::node* node = table.get("v"); node && table.size() == 1) {
            return entryOf(key, *node, linesOf(document), where, where, false);
        }
    } catch (const toml::parse_error&) {}
    return Entry{key, ValueType::string, value, where, where, false, 0, 0};
}

class PlanReader {
public:
    PlanReader(const std::optional<PlanText>& file, const std::vector<std::string>& settings,
               const InputReader& readInput)
        : fileName_(file ? messageText(file->name) : "--set"), readInput_(readInput) {
        if (file) {
            for (Entry& entry : fileEntries(*file)) entries_[entry.key] = std::move(entry);
        }
        for (const std::string& word : settings) {
            Entry entry = settingEntry(word);
            entries_[entry.key] = std::move(entry);
        }
    }

    PlanReading read() {
        PlanReading reading;
        plan::Plan& p = reading.plan;
        p.conversion = choice("conversion") == "up" ? plan::Conversion::up : plan::Conversion::down;
        p.criterion =
            choice("criterion") == "channel" ? plan::Criterion::channel : plan::Criterion::band;
        plan::Band band;
        band.name = "rf";
        band.injection =
            choice("injection") == "low" ? plan::Injection::low : plan::Injection::high;
        band.from = number("rf.from");
        band.to = number("rf.to");
        band.bandwidth = number("rf.bandwidth");
        band.guard = number("rf.guard");
        p.intermediateFrom = number("if.from");
        p.intermediateTo = number("if.to");
        p.intermediateBandwidth = number("if.bandwidth");
        p.loHarmonics = harmonic("mixer.lo_harmonics");
        p.ifHarmonics = harmonic("mixer.if_harmonics");
        p.maxOrder = harmonic("mixer.max_order");
        if (has("mixer.limit")) band.limit = number("mixer.limit");
        checkRanges(p, band);
        if (has("mixer.levels")) band.levels = levels("mixer.levels", p, reading.inputs);
        if (has("filters.rf")) band.filter = filter("filters.rf", reading.inputs);
        if (band.filter && !band.limit) {
            throw Refused{entries_.at("filters.rf").where +
                          ": filters.rf: a filter needs mixer.limit, the level in dBc a spur "
                          "must pass after it to count"};
        }
        p.bands.push_back(std::move(band));
        return reading;
    }

private:
    bool has(const std::string& key) const { return entries_.count(key) != 0; }

    const Entry& entry(std::string_view name) const {
        const PlanKey key = *planKeyNamed(name);
        const auto found = entries_.find(std::string(name));
        if (found == entries_.end()) {
            throw Refused{fileName_ + ": the key " + std::string(name) + " is missing (" +
                          std::string(key.meaning) + ")"};
        }
        return found->second;
    }

    [[noreturn]] void refuse(const Entry& e, const std::string& expected) const {
        throw Refused{e.where + ": " + e.key + ": expected " + expected + ", found " +
                      foundText(e)};
    }

    std::string choice(std::string_view name) const {
        const PlanKey key = *planKeyNamed(name);
        const std::string_view choices = key.choices;
        if (!key.required && !has(std::string(name))) {
            return std::string(choices.substr(0, choices.find(' ')));
        }
        const Entry& e = entry(name);
        std::string expected;
        for (std::size_t at = 0; at < choices.size();) {
            const std::size_t end = std::min(choices.find(' ', at), choices.size());
            const std::string_view word = choices.substr(at, end - at);
            if (e.type == ValueType::string && e.text == word) return e.text;
            expected += (expected.empty() ? "" : " or ") + ("\"" + std::string(word) + "\"");
            at = end + 1;
        }
        refuse(e, expected + " (" + std::string(key.meaning) + ")");
    }

    Exact number(std::string_view name) const {
        const PlanKey key = *planKeyNamed(name);
        if (!key.required && !has(std::string(name))) return 0;
        const Entry& e = entry(name);
        const std::string meaning = " (" + std::string(key.meaning) + ")";
        if (e.type != ValueType::integer && e.type != ValueType::floating) {
            refuse(e, "a number" + meaning);
        }
        const auto value = plan::decimalOf(e.text);
        if (const auto* problem = std::get_if<std::string>(&value)) refuse(e, *problem);
        const Exact& exact = std::get<Exact>(value);
        if (key.kind == KeyKind::width && exact < 0) refuse(e, "0 or more" + meaning);
        return exact;
    }

    int harmonic(std::string_view name) const {
        const PlanKey key = *planKeyNamed(name);
        const Entry& e = entry(name);
        const std::string expected = "a whole number from 1 to " + std::to_string(mostHarmonics) +
                                     " (" + std::string(key.meaning) + ")";
        if (e.type != ValueType::integer) refuse(e, expected);
        const auto value = plan::decimalOf(e.text);
        if (value.index() != 0 || std::get<Exact>(value) < 1 ||
            std::get<Exact>(value) > mostHarmonics) {
            refuse(e, expected);
        }
        return std::get<Exact>(value).convert_to<int>();
    }

    // A figure that another bounds: refused at the place of the later one.
    void checkRanges(const plan::Plan& p, const plan::Band& band) const {
        const auto text = [](const Exact& v) {
            return plan::decimalText(v, plan::Rounding::nearest);
        };
        if (band.to < band.from) refuse(entry("rf.to"), "at least rf.from, " + text(band.from));
        if (p.intermediateFrom <= 0) refuse(entry("if.from"), "an IF above 0 MHz");
        if (p.intermediateTo < p.intermediateFrom) {
            refuse(entry("if.to"), "at least if.from, " + text(p.intermediateFrom));
        }
        if (plan::passbandOf(band).first <= 0) {
            refuse(entry("rf.from"),
                   "a passband above 0 MHz: rf.from less half of rf.bandwidth "
                   "and rf.guard is not above 0");
        }
        if (band.injection == plan::Injection::low && band.from - p.intermediateTo <= 0) {
            const Entry& e = entry("injection");
            throw Refused{e.where + ": injection: a low-side LO at rf.from less if.to, " +
                          text(band.from - p.intermediateTo) + " MHz, is not above 0"};
        }
    }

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
            throw Refused{quotedForMessage(e.text) + ": line " + std::to_string(problem->line) +
                          ", column " + std::to_string(problem->column) + ": not a spur table (" +
                          e.key + "): " + problem->message};
        }
        const auto& table = std::get<families::LevelTable>(parsed);
        plan::SpurTable cells;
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
        auto parsed = parseFilter(contentOf(e, inputs));
        if (const auto* problem = std::get_if<FilterError>(&parsed)) {
            throw Refused{quotedForMessage(e.text) + ": line " + std::to_string(problem->line) +
                          ", column " + std::to_string(problem->column) +
                          ": not a filter's rejection (" + e.key + "): " + problem->message};
        }
        return std::get<plan::Rejection>(std::move(parsed));
    }

    std::string fileName_;
    const InputReader& readInput_;
    std::map<std::string, Entry> entries_;
};

}  // namespace

std::optional<std::string> settingProblem(const std::string& word) {
    const auto equals = word.find('=');
    if (equals == std::string::npos) {
        return "--set " + quotedForMessage(word) + ": expected KEY=VALUE";
    }
    const std::string key = word.substr(0, equals);
    if (!planKeyNamed(key)) {
        return "--set " + quotedForMessage(word) + ": no such key " + quotedForMessage(key);
    }
    return std::nullopt;
}

std::variant<PlanReading, PlanRefusal> readPlan(const std::optional<PlanText>& file,
                                                const std::vector<std::string>& settings,
                                                const InputReader& readInput) {
    try {
        for (const std::string& word : settings) {
            if (auto problem = settingProblem(word)) return PlanRefusal{std::move(*problem)};
        }
        return PlanReader(file, settings, readInput).read();
    } catch (const Refused& refused) {
        return PlanRefusal{refused.message};
    }
}

}  // namespace plan_command

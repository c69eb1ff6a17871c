// The keys of a plan file, two tables: the plan's, each by its dotted name, and a [[band]]'s,
// each with the plan's key it falls back on; the kind of value each takes, whether it must be
// given, and what it means (for the messages). The plan's reading and --set read them.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace plan_command {

enum class KeyKind {
    choice,     // one of a few words
    frequency,  // MHz, a decimal
    width,      // MHz, a decimal at or above 0
    level,      // dBc, a decimal of either sign
    harmonic,   // a whole number from 1 to mostHarmonics
    path,       // a file's name, relative to the plan file
    name,       // a band's name: letters, digits, '.', '_' and '-'
};

inline constexpr int mostHarmonics = 100;

struct PlanKey {
    std::string_view name;  // as the plan file writes it: "rf.from"
    KeyKind kind;
    bool required;
    std::string_view meaning;
    std::string_view choices = {};   // of a choice, separated by blanks, the default first
    std::string_view fallback = {};  // of a band's key: the plan's key it takes when not given
};

inline constexpr std::array<PlanKey, 16> planKeys = {{
    {"conversion", KeyKind::choice, true, "up (IF in, RF out) or down (RF in, IF out)", "up down"},
    {"injection", KeyKind::choice, true, "the LO's side of the channel", "low high"},
    {"criterion", KeyKind::choice, false, "where a spur counts", "band channel"},
    {"rf.from", KeyKind::frequency, true, "the lowest channel centre, MHz"},
    {"rf.to", KeyKind::frequency, true, "the highest channel centre, MHz"},
    {"rf.bandwidth", KeyKind::width, false, "the channel's bandwidth, MHz"},
    {"rf.guard", KeyKind::width, false, "the guard on either side of the channel, MHz"},
    {"if.from", KeyKind::frequency, true, "the lowest candidate IF, MHz"},
    {"if.to", KeyKind::frequency, true, "the highest candidate IF, MHz"},
    {"if.bandwidth", KeyKind::width, false, "the IF signal's bandwidth, MHz"},
    {"mixer.lo_harmonics", KeyKind::harmonic, true, "the highest LO harmonic |N|"},
    {"mixer.if_harmonics", KeyKind::harmonic, true, "the highest IF (down: RF) harmonic |M|"},
    {"mixer.max_order", KeyKind::harmonic, true, "the highest order |N| + |M|"},
    {"mixer.levels", KeyKind::path, false, "the mixer's spur table, dBc by |N| and |M|"},
    {"mixer.limit", KeyKind::level, false, "the level a spur must pass to count, dBc"},
    {"filters.rf", KeyKind::path, false, "the RF filter's rejection, dB against MHz"},
}};

// A [[band]] table's keys, each named in --set and the messages as band.NAME.KEY. A band that
// gives no injection, levels, limit or filter takes the plan's.
inline constexpr std::array<PlanKey, 9> bandKeys = {{
    {"name", KeyKind::name, true, "the band's name in the output"},
    {"from", KeyKind::frequency, true, "the band's lowest channel centre, MHz"},
    {"to", KeyKind::frequency, true, "the band's highest channel centre, MHz"},
    {"bandwidth", KeyKind::width, false, "the band's channel bandwidth, MHz"},
    {"guard", KeyKind::width, false, "the guard on either side of the band's channel, MHz"},
    {"injection", KeyKind::choice, true, "the LO's side of the band's channel", "low high",
     "injection"},
    {"levels",
     KeyKind::path,
     false,
     "the band's mixer's spur table, dBc by |N| and |M|",
     {},
     "mixer.levels"},
    {"limit",
     KeyKind::level,
     false,
     "the level a spur of the band must pass to count, dBc",
     {},
     "mixer.limit"},
    {"filter",
     KeyKind::path,
     false,
     "the band's RF filter's rejection, dB against MHz",
     {},
     "filters.rf"},
}};

// band.NAME.KEY split at its first and last dots; none for another name.
struct BandKeyName {
    std::string_view band, key;
};

inline std::optional<BandKeyName> bandKeyName(std::string_view name) {
    constexpr std::string_view prefix = "band.";
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::size_t last = name.rfind('.');
    if (last < prefix.size() + 1) return std::nullopt;
    return BandKeyName{name.substr(prefix.size(), last - prefix.size()), name.substr(last + 1)};
}

inline std::optional<PlanKey> bandKeyNamed(std::string_view key) {
    for (const PlanKey& bandKey : bandKeys) {
        if (bandKey.name == key) return bandKey;
    }
    return std::nullopt;
}

// A plan's key, or a band's as band.NAME.KEY.
inline std::optional<PlanKey> planKeyNamed(std::string_view name) {
    for (const PlanKey& key : planKeys) {
        if (key.name == name) return key;
    }
    if (const auto parts = bandKeyName(name)) return bandKeyNamed(parts->key);
    return std::nullopt;
}

// What a band's name must be, to follow "expected " in a refusal, where `name` cannot be one (it
// is used in the outputs, NAME:N,M, and in band.NAME.KEY); none where it can.
inline std::optional<std::string_view> bandNameProblem(std::string_view name) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    };
    if (!name.empty() && std::all_of(name.begin(), name.end(), allowed)) return std::nullopt;
    return "a band's name of one or more letters, digits, '.', '_' or '-'";
}

}  // namespace plan_command

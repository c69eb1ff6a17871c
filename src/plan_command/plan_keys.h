// The keys of a plan file, one table: each key's dotted name, the kind of value it takes, whether
// a plan must give it, and what it means (for the messages and the help). The plan's reading,
// --set and the manual's list all read it.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace plan_command {

enum class KeyKind {
    choice,     // one of a few words
    frequency,  // MHz, a decimal
    width,      // MHz, a decimal at or above 0
    level,      // dBc, a decimal of either sign
    harmonic,   // a whole number from 1 to mostHarmonics
    path,       // a file's name, relative to the plan file
};

inline constexpr int mostHarmonics = 100;

struct PlanKey {
    std::string_view name;  // as the plan file writes it: "rf.from"
    KeyKind kind;
    bool required;
    std::string_view meaning;
    std::string_view choices = {};  // of a choice, separated by blanks, the default first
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

inline std::optional<PlanKey> planKeyNamed(std::string_view name) {
    for (const PlanKey& key : planKeys) {
        if (key.name == name) return key;
    }
    return std::nullopt;
}

}  // namespace plan_command

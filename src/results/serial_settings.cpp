/*
 * Reads a comma-separated settings text in one pass from left to right, starting from the defaults
 * of SerialSettings. Each field is tried as an option first and, failing that, taken as the next
 * positional value. The first field that fits neither rejects the whole text, so a partly filled
 * result never reaches the caller. For example "9600,,8,,CS" gives speed 9600, even parity, 8 data
 * bits, 1 stop bit and the CTS handshake.
 */
#include "results/serial_settings.h"

#include <algorithm>

#include "core/ascii.h"

namespace results {

using core::upperCase;

namespace {

bool sameLetters(std::string_view field, std::string_view upperName) {
    // The sizes are compared first because std::equal reads as many characters of upperName as
    // field has. Only field is folded, so upperName must already be in upper case.
    return field.size() == upperName.size() &&
           std::equal(field.begin(), field.end(), upperName.begin(),
                      [](char a, char b) { return upperCase(a) == b; });
}

// Applies the option the field names; false when the field is no option.
bool applyOption(std::string_view field, SerialSettings& settings) {
    struct Option {
        std::string_view name;
        bool SerialSettings::*flag;
    };
    static constexpr Option options[] = {
        {"RS", &SerialSettings::suppressRts}, {"CS", &SerialSettings::ctsHandshake},
        {"DS", &SerialSettings::requireDsr},  {"CD", &SerialSettings::requireCarrier},
        {"LF", &SerialSettings::lineFeed},    {"PE", &SerialSettings::parityCheck},
    };
    for (const Option& option : options) {
        if (sameLetters(field, option.name)) {
            settings.*option.flag = true;
            return true;
        }
    }
    return false;
}

// A small decimal number: digits only, at most six of them (no speed has more).
std::optional<std::uint32_t> smallNumber(std::string_view field) {
    // Six digits give at most 999999, so the sum below cannot overflow. Leading zeros count
    // towards the six.
    if (field.empty() || field.size() > 6) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

std::optional<Parity> parityOf(std::string_view field) {
    if (field.size() != 1) return std::nullopt;
    switch (upperCase(field[0])) {
        case 'N': return Parity::none;
        case 'E': return Parity::even;
        case 'O': return Parity::odd;
        case 'S': return Parity::space;
        case 'M': return Parity::mark;
        default: return std::nullopt;
    }
}

// Field `position` (0 speed, 1 parity, 2 data bits, 3 stop bits), not empty.
bool applyPositional(int position, std::string_view field, SerialSettings& settings) {
    if (position == 1) {
        const auto parity = parityOf(field);
        if (parity) settings.parity = *parity;
        return parity.has_value();
    }
    const auto value = smallNumber(field);
    if (!value) return false;
    switch (position) {
        case 0: settings.speed = *value; return offersSerialSpeed(*value);
        case 2:
            // The range test uses the full value, not the narrowed one: 263 would be stored as 7
            // but is still refused.
            settings.dataBits = static_cast<std::uint8_t>(*value);
            return *value >= 5 && *value <= 8;
        default:
            settings.stopBits = static_cast<std::uint8_t>(*value);
            return *value == 1 || *value == 2;
    }
}

}  // namespace

std::optional<SerialSettings> parseSerialSettings(std::string_view text) {
    constexpr int positionalCount = 4;
    SerialSettings settings;
    int position = 0;
    bool inOptions = false;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view field = text.substr(0, comma);
        if (applyOption(field, settings)) {
            inOptions = true;
        } else if (inOptions || position == positionalCount) {
            // After the first option even an empty field is refused, so "RS," fails, as does a
            // fifth positional field.
            return std::nullopt;
        } else if (!field.empty() && !applyPositional(position, field, settings)) {
            return std::nullopt;
        } else {
            // An empty field also uses up its position, which leaves that setting at its default;
            // an empty text therefore yields all defaults.
            ++position;
        }
        if (comma == std::string_view::npos) return settings;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace results

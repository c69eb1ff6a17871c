#include "plan_command/text_escapes.h"

#include "core/message_text.h"

namespace plan_command {

std::string quotedForMessage(std::string_view text) {
    // Built by appending: GCC 12 at -O3 takes "'" + a temporary for an overlapping copy.
    std::string quoted(1, '\'');
    quoted += core::shownInMessage(text);
    quoted += '\'';
    return quoted;
}

std::string csvField(std::string_view text) {
    const std::string field = core::shownInMessage(text);
    const bool quote =
        field.find_first_of(",\"") != std::string::npos || (!field.empty() && field.front() == ' ');
    if (!quote) return field;
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace plan_command

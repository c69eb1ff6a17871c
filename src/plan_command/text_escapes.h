// Text that quotes what a user or a file gave, whatever its bytes: in a message (control bytes
// and bytes that are not UTF-8 as \xNN), in CSV (a field quoted when it needs it) and in JSON
// (a string with every control byte escaped and every byte that is not UTF-8 as U+FFFD).
#pragma once

#include <string>
#include <string_view>

namespace plan_command {

// The text with its control bytes and stray bytes written \xNN.
std::string messageText(std::string_view text);

// The same in single quotes.
std::string quotedForMessage(std::string_view text);

// A CSV field: as it is, or in double quotes (doubled inside) where it holds a comma, a quote,
// a line end or a leading blank; control bytes and stray bytes as in a message.
std::string csvField(std::string_view text);

// A JSON string, quotes included.
std::string jsonString(std::string_view text);

}  // namespace plan_command

// Text that quotes what a user or a file gave, whatever its bytes, in spurplan's messages and its
// CSV: on the shared rules of core's message text, so that a control byte or a byte that is no
// UTF-8 is written out as every program writes it ("<byte 0x1B>"); JSON strings are the
// families' JSON text.
#pragma once

#include <string>
#include <string_view>

namespace plan_command {

// The text in single quotes, its control bytes and stray bytes written out.
std::string quotedForMessage(std::string_view text);

// A CSV field: as it is, or in double quotes (doubled inside) where it holds a comma, a quote or
// a leading blank; control bytes and stray bytes as in a message.
std::string csvField(std::string_view text);

}  // namespace plan_command

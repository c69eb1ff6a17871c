// JSON text as the companions and the planner write it: a string of any bytes, valid JSON
// whatever they are, and a number of a decimal text; every page's data and every --json use it.
#pragma once

#include <string>
#include <string_view>

namespace families {

// A JSON string of `text`, quotation marks included: UTF-8 kept as it is; a quotation mark, a
// backslash and every control character (C0, DEL, C1) escaped, "/" as "\/" and "<" as "\u003c"
// so that no "</script>" or "<!--" ends or bends a page's data; each byte that is no part of a
// UTF-8 character stands as U+FFFD, so that the reader sees where one was. Every program's JSON,
// and the data of every page, is written with it.
std::string jsonText(std::string_view text);

// The JSON number a decimal text stands for, as it is written, made to JSON's grammar: ".5" as
// "0.5", "-.5" as "-0.5", "5." as "5", "+5" as "5". The text is a finite decimal number.
std::string jsonNumber(std::string_view decimal);

}  // namespace families

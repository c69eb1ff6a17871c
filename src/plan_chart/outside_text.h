// Texts from outside the program (a plan file's path, a spur's name) made safe for the chart's
// files whatever bytes they hold: valid UTF-8 with no control character and no noncharacter
// (each such byte or code point shown as U+FFFD), then escaped for XML or for a JSON string.
#pragma once

#include <string>
#include <string_view>

namespace plan_chart {

// The text as valid UTF-8 that XML 1.0 and HTML both accept as characters.
std::string cleanText(std::string_view text);

// Clean, with & < > " ' escaped: for an element's text and an attribute's value alike.
std::string xmlText(std::string_view text);

// Clean, as a JSON string literal that no "</script>" or "<!--" can end early inside a page.
std::string jsonString(std::string_view text);

}  // namespace plan_chart

// The colours and outline dashes the families are drawn in, strongest first: twelve colours at
// least ΔE76 37 apart from each other and well apart from the wanted product's black and the
// white ground; beyond twelve the colours come round again with another dash of the outline.
#pragma once

#include <string_view>

namespace drawing {

struct FamilyStyle {
    std::string_view colour;  // "#rrggbb"
    std::string_view dash;    // an SVG stroke-dasharray; empty for a solid outline
};

inline constexpr int distinctColours = 12;

// The style of the family at `rank` among the kept spurs, 0 the strongest.
FamilyStyle familyStyle(int rank);

inline constexpr std::string_view wantedColour = "#000000";

}  // namespace drawing

// The families' colours are told apart: the first twelve at least ΔE76 37 from each other (CIE
// 1976 L*a*b* under D65, from sRGB), well apart from the wanted's black and the white ground;
// beyond twelve, colour and dash together stay distinct.
#include "drawing/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

namespace drawing {
namespace {

using Lab = std::array<double, 3>;

// Takes a colour as #rrggbb: the channels start at offsets 1, 3 and 5, and a shorter string would
// make substr or stoi throw. White comes to x, y and z of about 1, so L is 116 - 16 = 100 with a
// and b near 0.
Lab labOf(std::string_view hex) {
    const auto linear = [&](int at) {
        const double c = std::stoi(std::string(hex.substr(at, 2)), nullptr, 16) / 255.0;
        // sRGB is straight near black and a power curve above it, so each channel must be made
        // linear before the matrix mixes them.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(1), g = linear(3), b = linear(5);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The straight part takes over for small values; at 0 it gives 16/116, which makes black's L
    // exactly 0.
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deltaE(std::string_view a, std::string_view b) {
    const Lab p = labOf(a), q = labOf(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TEST(Palette, TheFirstTwelveColoursAreToldApartFromEachOtherTheWantedAndTheGround) {
    ASSERT_NEAR(deltaE("#ffffff", "#000000"), 100, 0.01) << "the Lab conversion itself";
    for (int i = 0; i < distinctColours; ++i) {
        // The style is a temporary, so the view holds only if the colour's text lives outside it.
        const std::string_view colour = familyStyle(i).colour;
        EXPECT_TRUE(familyStyle(i).dash.empty()) << i;
        EXPECT_GE(deltaE(colour, "#ffffff"), 45) << colour;
        EXPECT_GE(deltaE(colour, wantedColour), 25) << colour;
        // Starting from the ranks below i checks each pair once and never a colour against itself.
        for (int j = 0; j < i; ++j) {
            EXPECT_GE(deltaE(colour, familyStyle(j).colour), 37)
                << colour << " and " << familyStyle(j).colour;
        }
    }
}

TEST(Palette, BeyondTwelveColourAndDashTogetherStayDistinct) {
    std::set<std::pair<std::string_view, std::string_view>> styles;
    for (int rank = 0; rank < 6 * distinctColours; ++rank) {
        const FamilyStyle style = familyStyle(rank);
        // The insertion fails if an earlier rank already had the same colour and dash.
        EXPECT_TRUE(styles.insert({style.colour, style.dash}).second) << rank;
    }
    EXPECT_EQ(familyStyle(distinctColours).colour, familyStyle(0).colour);
    EXPECT_NE(familyStyle(distinctColours).dash, familyStyle(0).dash);
}

}  // namespace
}  // namespace drawing

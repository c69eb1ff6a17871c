#include "drawing/palette.h"

#include <iterator>

namespace drawing {

namespace {

// Chosen for the largest smallest CIE76 distance between any two, among colours of lightness at
// most 68 (legible as outlines and labels on white).
constexpr std::string_view colours[distinctColours] = {
    "#1f78b4", "#e31a1c", "#3cb44b", "#ff7f00", "#f032e6", "#000080",
    "#b15928", "#469990", "#808000", "#ff1493", "#4363d8", "#cc79a7",
};

constexpr std::string_view dashes[] = {"", "7 3", "2 2", "9 3 2 3", "4 4", "1 3"};

}  // namespace

FamilyStyle familyStyle(int rank) {
    constexpr int dashCount = static_cast<int>(std::size(dashes));
    return {colours[rank % distinctColours], dashes[(rank / distinctColours) % dashCount]};
}

}  // namespace drawing

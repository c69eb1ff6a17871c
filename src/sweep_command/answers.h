// The nine answers of a search as a command line gives them: their names, the order in which
// the prompts ask them, and each read as the prompt reads a typed answer.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/request_sites.h"
#include "core/single.h"
#include "sweep/sweep_records.h"

namespace sweep_command {

struct AnswerField {
    std::string_view name;  // as the usage shows it
    std::string_view meaning;
    core::Single sweep::SearchParameters::*field;
    core::Site site;  // of the store, which an answer too large for a Single fails at
};

inline constexpr std::size_t answerCount = 9;

inline constexpr std::array<AnswerField, answerCount> answerFields = {{
    {"RF_LOW", "RF lower frequency (MHz)", &sweep::SearchParameters::rfLower,
     core::Site::rfLowerStore},
    {"RF_HIGH", "RF upper frequency (MHz)", &sweep::SearchParameters::rfUpper,
     core::Site::rfUpperStore},
    {"LO_LOW", "LO lower frequency (MHz)", &sweep::SearchParameters::loLower,
     core::Site::loLowerStore},
    {"LO_HIGH", "LO upper frequency (MHz)", &sweep::SearchParameters::loUpper,
     core::Site::loUpperStore},
    {"IF_LOW", "IF lower frequency (MHz)", &sweep::SearchParameters::ifLower,
     core::Site::ifLowerStore},
    {"IF_HIGH", "IF upper frequency (MHz)", &sweep::SearchParameters::ifUpper,
     core::Site::ifUpperStore},
    {"LO_HARMONICS", "Max number of LO harmonics", &sweep::SearchParameters::maxLoHarmonics,
     core::Site::maxLoHarmonicsStore},
    {"IF_HARMONICS", "Max number of IF harmonics", &sweep::SearchParameters::maxIfHarmonics,
     core::Site::maxIfHarmonicsStore},
    {"STEP", "Frequency step value (MHz)", &sweep::SearchParameters::frequencyStep,
     core::Site::frequencyStepStore},
}};

using AnswerTexts = std::array<std::string, answerCount>;

// The search the answers describe, each read as a typed line: the number after any leading
// blanks, 0 for text that is not one. The first answer too large for a Single, in the order the
// prompts ask them, is ErrorNumber::overflow at its site.
sweep::SearchParameters readAnswers(const AnswerTexts& texts);

// The name of the answer stored at `site`; empty for any other site.
std::string_view answerNameAt(core::Site site);

}  // namespace sweep_command

// The nine answers of a search, one table in the order the dialogue asks them: each answer's
// question, its name on a command line, the name a scan varies it by, the field of the search's
// parameters it sets and the site of its store. The dialogue's prompts, spursweep's arguments and
// help, and the scan's names are all read from it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/request_sites.h"
#include "core/single.h"
#include "sweep/sweep_records.h"

namespace sweep {

struct SearchAnswer {
    std::string_view question;  // the prompt without the blank before its "? "
    std::string_view key;       // on a command line, as spursweep's usage shows it
    std::string_view scanName;  // for spursweep --vary
    core::Single SearchParameters::*field;
    core::Site site;  // of the store, which an answer too large for a Single fails at
};

inline constexpr std::array<SearchAnswer, 9> searchAnswers = {{
    {"RF lower frequency (MHz)", "RF_LOW", "rf-low", &SearchParameters::rfLower,
     core::Site::rfLowerStore},
    {"RF upper frequency (MHz)", "RF_HIGH", "rf-high", &SearchParameters::rfUpper,
     core::Site::rfUpperStore},
    {"LO lower frequency (MHz)", "LO_LOW", "lo-low", &SearchParameters::loLower,
     core::Site::loLowerStore},
    {"LO upper frequency (MHz)", "LO_HIGH", "lo-high", &SearchParameters::loUpper,
     core::Site::loUpperStore},
    {"IF lower frequency (MHz)", "IF_LOW", "if-low", &SearchParameters::ifLower,
     core::Site::ifLowerStore},
    {"IF upper frequency (MHz)", "IF_HIGH", "if-high", &SearchParameters::ifUpper,
     core::Site::ifUpperStore},
    {"Max number of LO harmonics", "LO_HARMONICS", "lo-harmonics",
     &SearchParameters::maxLoHarmonics, core::Site::maxLoHarmonicsStore},
    {"Max number of IF harmonics", "IF_HARMONICS", "if-harmonics",
     &SearchParameters::maxIfHarmonics, core::Site::maxIfHarmonicsStore},
    {"Frequency step value (MHz)", "STEP", "step", &SearchParameters::frequencyStep,
     core::Site::frequencyStepStore},
}};

// The place in searchAnswers of the answer named `key`; searchAnswers.size() for none.
constexpr std::size_t answerIndexOf(std::string_view key) {
    std::size_t i = 0;
    while (i < searchAnswers.size() && searchAnswers[i].key != key) ++i;
    return i;
}

}  // namespace sweep

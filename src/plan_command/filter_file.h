// A filter's rejection file: two columns a line, the frequency in MHz and the rejection in dB, in
// increasing frequency; '#' starts a comment, blank lines are skipped. Read exactly, each number
// as the decimal written; every refusal named by its line and column.
//
//   # a SAW filter, from its data sheet
//   2300     45
//   2400      1.5
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "plan/plan.h"

namespace plan_command {

struct FilterError {
    std::size_t line = 0, column = 0;  // from 1
    std::string message;
};

std::variant<plan::Rejection, FilterError> parseFilter(std::string_view text);

}  // namespace plan_command

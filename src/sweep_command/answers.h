// The nine answers of a search as a command line gives them, in the order of
// sweep::searchAnswers, each read as the prompt reads a typed answer.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/request_sites.h"
#include "sweep/search_answers.h"
#include "sweep/sweep_records.h"

namespace sweep_command {

inline constexpr std::size_t answerCount = sweep::searchAnswers.size();

using AnswerTexts = std::array<std::string, answerCount>;

// The search the answers describe, each read as a typed line: the number after any leading
// blanks, 0 for text that is not one. The first answer too large for a Single, in the order the
// prompts ask them, is ErrorNumber::overflow at its site.
sweep::SearchParameters readAnswers(const AnswerTexts& texts);

// The name of the answer stored at `site`; empty for any other site.
std::string_view answerNameAt(core::Site site);

}  // namespace sweep_command

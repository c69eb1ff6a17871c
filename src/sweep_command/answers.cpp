/*
 * Turns answer texts into search parameters through one shared table, which also leads from a site
 * back to its answer's key.
 */
#include "sweep_command/answers.h"

#include "number_text/number_syntax.h"

namespace sweep_command {

sweep::SearchParameters readAnswers(const AnswerTexts& texts) {
    sweep::SearchParameters parameters;
    for (std::size_t i = 0; i < answerCount; ++i) {
        const sweep::SearchAnswer& answer = sweep::searchAnswers[i];
        // Only the index pairs a text with its field, so texts must keep the table's order.
        parameters.*answer.field =
            number_text::roundEnteredNumber(number_text::takeNumberItem(texts[i]), answer.site);
    }
    return parameters;
}

std::string_view answerNameAt(core::Site site) {
    for (const sweep::SearchAnswer& answer : sweep::searchAnswers) {
        if (answer.site == site) return answer.key;
    }
    return {};
}

}  // namespace sweep_command

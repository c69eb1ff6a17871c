#include "sweep_command/answers.h"

#include "number_text/number_syntax.h"

namespace sweep_command {

sweep::SearchParameters readAnswers(const AnswerTexts& texts) {
    sweep::SearchParameters parameters;
    for (std::size_t i = 0; i < answerCount; ++i) {
        const AnswerField& answer = answerFields[i];
        parameters.*answer.field =
            number_text::roundEnteredNumber(number_text::takeNumberItem(texts[i]), answer.site);
    }
    return parameters;
}

std::string_view answerNameAt(core::Site site) {
    for (const AnswerField& answer : answerFields) {
        if (answer.site == site) return answer.name;
    }
    return {};
}

}  // namespace sweep_command

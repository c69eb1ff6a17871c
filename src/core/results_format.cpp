#include "core/results_format.h"

namespace core {

const std::string& headingLine() {
    static const std::string line = [] {
        std::string text;
        for (const std::string_view heading : columnHeadings) {
            text += fieldSeparator;
            text += heading;
        }
        return text;
    }();
    return line;
}

}  // namespace core

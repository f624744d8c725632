/*
 * Deletes each run from "<" to the next ">", so "<b>Hi</b>" reads "Hi".
 */
#include "engine/ui/Text.hpp"

#include <regex>

namespace engine {

std::string Text::PlainText() const {
    if (!supportRichText) return text_;
    static const std::regex tag("<[^>]*>");
    return std::regex_replace(text_, tag, "");
}

}  // namespace engine

#include "engine/text/RichText.hpp"

namespace engine {

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
            // No '>' anywhere after this '<', so no later '<' can open a tag either.
            out.append(text.substr(i));
            break;
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

}  // namespace engine

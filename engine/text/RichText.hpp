// Rich-text helpers: removing markup tags from a text.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class RichText {
public:
    /// The text with every match of the pattern "<[^>]*>" removed: a '<', anything but '>' (line
    /// breaks included), then '>'. A '<' without a later '>' stays, as does a lone '>'.
    static std::string StripTags(std::string_view text);
};

}  // namespace engine

// Text helpers of the support commands.
#pragma once
#include <string>
#include <string_view>

namespace vindrel {

// `text` kept on one line of tab-separated output: backslash, tab, CR and LF escaped.
std::string OneLineField(std::string_view text);

}  // namespace vindrel

/*
 * Escapes the characters that would split a line or a column of tab-separated output; doubling the
 * backslash keeps a written \t distinct from a real tab.
 */
#include "app/tool_text.h"

namespace vindrel {

std::string OneLineField(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace vindrel

// Where tests find the baked files of the build tree.
#pragma once
#include <string>

namespace vindrel::test {

inline const std::string ASSETS = std::string(VINDREL_BINARY_DIR) + "/assets";
inline const std::string FONT_ATLAS = ASSETS + "/fonts/ui_font.json";

}  // namespace vindrel::test

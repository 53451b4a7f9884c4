// Line centring for text files of a fixed line width.
#include "text/centre.h"

namespace candela {

std::string CentreText(const std::string& text, int width) {
  if (width <= 0) return "";  // a negative width is taken as 0
  std::size_t field = static_cast<std::size_t>(width);
  if (text.size() >= field) return text.substr(0, field);
  std::size_t before = (field - text.size()) / 2;  // the odd blank goes after
  std::string line(field, ' ');
  line.replace(before, text.size(), text);
  return line;
}

}  // namespace candela

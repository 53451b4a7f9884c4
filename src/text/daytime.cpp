// Placeholder: replaced by the real implementation.
#include "text/daytime.h"
namespace candela {
std::string LongDate(int, int, int) { return ""; }
std::uint32_t DaysBetween(const std::string&, const std::string&) { return 0; }
}

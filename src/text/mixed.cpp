// Placeholder: replaced by the real implementation.
#include "text/mixed.h"
namespace candela {
std::string ProperCase(const std::string& t) { return t; }
int FindPattern(int, const std::string&, const std::string&) { return 0; }
}

// Placeholder: replaced by the real implementation.
#include "text/centre.h"
namespace candela {
std::string CentreText(const std::string& t, int) { return t; }
}

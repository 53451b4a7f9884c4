// Placeholder: replaced by the real implementation.
#include "birthdays/scan.h"
namespace candela {
MessageDateText MessageDate() { return {}; }
void ScanBirthdays(RunSettings&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&) {}
std::string AgeText(const std::string&, const std::string&) { return ""; }
}

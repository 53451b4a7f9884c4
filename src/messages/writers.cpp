// Placeholder: replaced by the real implementation.
#include "messages/writers.h"
namespace candela {
NewMessage AddMessageHeader(RunSettings&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, char, char) { return {}; }
void WriteGreetingMessage(const RunSettings&, const std::string&, const NewMessage&, const std::string&) {}
void WriteListingMessage(const RunSettings&, const std::string&, const NewMessage&, const std::string&) {}
}

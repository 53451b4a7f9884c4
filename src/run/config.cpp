// Placeholder: replaced by the real implementation.
#include "run/config.h"
namespace candela {
void ReadHostSettings(RunSettings&) {}
void ReadConfiguration(RunSettings&) {}
}

// Placeholder: replaced by the real implementation.
#include "run/bulletins.h"
namespace candela {
void WriteBulletins(const RunSettings&) {}
}

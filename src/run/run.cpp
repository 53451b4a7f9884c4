#include "run/candela.h"
namespace candela {
void SetDateValues(RunSettings&) {}
int RunCandela() { return 0; }
}  // namespace candela

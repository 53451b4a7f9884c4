// candela: the birthday bulletin maker. It takes no arguments.
#include "platform/console.h"
#include "run/candela.h"

int main() {
  platform::ChooseConsoleMode();
  return candela::RunCandela();
}

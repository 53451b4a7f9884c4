/*
 * Masks control bytes; the cast keeps bytes from 80h up intact.
 */
#include "text/printable.h"

namespace candela {

std::string Printable(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return text;
}

}  // namespace candela

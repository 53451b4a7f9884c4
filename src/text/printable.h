// Outside text made safe for the message base and the bulletins.
#pragma once

#include <string>

namespace candela {

// The text with every byte below 20h written as "?", so that a name from a
// file that others write (the user file, the node list) cannot break a line,
// end a file early (1Ah) or forge a message's opening line (18h "SOM").
std::string Printable(std::string text);

}  // namespace candela

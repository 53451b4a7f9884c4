// Posting messages: the header record, the greeting text, the listing text.
#pragma once

#include <string>

#include "run/candela.h"

namespace candela {

struct NewMessage {
  std::string textFileName;  // "00005.MES"
  std::string openingLine;   // 18h "SOM" and the slot digit
};

// Appends the header record of a new message to area + "\MESSAGE.CTL" and sets
// settings.messageNumber to its number.
NewMessage AddMessageHeader(RunSettings& settings, const std::string& recipient,
                            const std::string& area, const std::string& sender,
                            const std::string& subject, const std::string& dateText,
                            const std::string& addressText, char weekdayCode, char flag);

// Appends the greeting text of a new message.
void WriteGreetingMessage(const RunSettings& settings, const std::string& area,
                          const NewMessage& message, const std::string& versionText);
// Appends the listing text of a new message, with the birthday table.
void WriteListingMessage(const RunSettings& settings, const std::string& area,
                         const NewMessage& message, const std::string& versionText);

}  // namespace candela

// Posting messages: the header record, the greeting text, the listing text.
//
// A message is posted whole or not at all. AddMessageHeader locks the area's
// control file, adds the header record and hands the locked area on in the
// NewMessage; the text writer then appends the text and ends the post, which
// releases the lock (open_areas.h says when it may be kept for the next
// post). Holding the lock until the text is written keeps two runs posting
// into one area at the same time from sharing a number, and keeps their texts
// in number order. If the text cannot be written, the text file and the control
// file are put back as they were and the error goes on. Before its first
// write a post records in the run's journal what it will change, and clears
// the record once it is whole, so that a run killed half-way leaves nothing
// that the next run cannot put back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "messages/next_place.h"
#include "messages/open_areas.h"
#include "platform/files.h"

namespace candela {

struct NewMessage {
  std::string textFileName;  // "00005.MES"
  std::string openingLine;   // 18h "SOM" and the slot digit
  int number = 0;

  // While the text is still to be written: the area, its control file
  // locked, and what the header record and the text write over.
  OpenArea* area = nullptr;
  PostPlaces places;
  std::int64_t textEnd = 0;  // the end of what the post wrote in the text file
  bool written = false;      // the header's write has begun

  NewMessage() = default;
  NewMessage(NewMessage&& other) noexcept;
  NewMessage& operator=(NewMessage&& other) noexcept;
  // A header whose text was never written is taken out again.
  ~NewMessage();
};

// Appends the header record of a new message to area + "\MESSAGE.CTL" and
// sets messageNumber, the number of the message last posted, to its number.
// The address text is "NNN/NNN" (net and node number) or empty. Throws
// platform::FatalError, with nothing changed, when the control file is
// missing or has no record, the text directory is missing, the text file
// cannot be opened, or the new number would not fit.
NewMessage AddMessageHeader(float& messageNumber, const std::string& recipient,
                            const std::string& area, const std::string& sender,
                            const std::string& subject, const std::string& dateText,
                            const std::string& addressText, char weekdayCode, char flag);

// Appends the greeting text of a new message and ends its post.
void WriteGreetingMessage(const std::string& area, NewMessage& message,
                          const std::string& versionText, const std::string& todayLong,
                          const std::string& boardName);
// Appends the listing text of a new message, with the birthday table's
// lines, and ends its post.
void WriteListingMessage(const std::string& area, NewMessage& message,
                         const std::string& versionText,
                         const std::vector<std::string>& tableLines);

}  // namespace candela

// The message areas a run posts into, kept open from one post to the next,
// so that a post costs a handful of system calls.
//
// Each area's control file and its current text file are opened once, with
// one descriptor each for the whole run however the area's path is spelt: a
// record lock belongs to the process, and closing any second descriptor of
// the file would let it go. The control file's lock is taken for each post;
// within a burst of posts with no pause between them it may be kept from one
// post to the next for at most about 50 ms, and then what those posts wrote
// is known without reading it again. Under each fresh lock the files are
// checked to be the ones their paths name, and their lengths read again.
// One post at a time: opening another area lets every kept lock go first.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace candela {

struct OpenArea {
  std::string controlPath;  // the DOS path, as first asked for
  platform::File control;   // its hostPath: what controlPath named when it was opened
  bool locked = false;
  std::int64_t lockedAtMs = 0;
  // While locked: the control file's length, and once read or written under
  // this lock the number of its last record.
  std::int64_t controlLength = 0;
  bool lastNumberKnown = false;
  int lastNumber = 0;

  // The current text file, that of textFileNumber (0: none open).
  int textFileNumber = 0;
  platform::File text;
  // While locked: once the text file is checked under this lock, its length;
  // once a text went into it under this lock, where the next one begins.
  bool textChecked = false;
  std::int64_t textLength = 0;
  bool textPlaceKnown = false;
  std::int64_t textAppendOffset = 0;
};

// The area's entry, its control file open and locked. A lock kept from the
// last post is used as it is; under a fresh one the file is checked to be
// the one its path names (else it is opened again) and its length is read.
OpenArea& LockArea(const std::string& area);

// Under the lock: whether the open text file is still the one its path
// names, its length read; one that is not is closed.
bool CheckTextFile(OpenArea& open);

// Makes the text file of fileNumber the area's current one, opened (and
// made when missing, as created tells) unless it is already.
void OpenTextFile(OpenArea& open, const std::string& dosPath, int fileNumber, bool& created);

// The end of a post: the lock goes, unless a burst of posts is on, no pause
// can come before the next post, and the lock was taken less than about
// 50 ms ago.
void EndPost(OpenArea& open);

// Whether the area's lock was taken about 50 ms ago or more: too long ago
// to keep it for another post.
bool LockIsOld(const OpenArea& open);

// Lets the area's lock go at once.
void ReleaseArea(OpenArea& open) noexcept;

// After a failed post: the area's files are closed, which lets the lock go;
// a later post opens them again.
void CloseArea(OpenArea& open) noexcept;
// Closes the area's text file alone (one that a failed post made goes again).
void CloseTextFile(OpenArea& open) noexcept;

// Lets every kept lock go.
void ReleaseAreas() noexcept;

// While one is alive, posts that follow one another may keep an area's lock
// (the scan's greetings). Its end lets every lock go, so none is held
// through the bulletins or on any way out of the scan.
struct PostingBurst {
  PostingBurst();
  ~PostingBurst();
  PostingBurst(const PostingBurst&) = delete;
  PostingBurst& operator=(const PostingBurst&) = delete;
  // Called now and then between posts: a lock kept for too long goes.
  void KeepFresh();
};

}  // namespace candela

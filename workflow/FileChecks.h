#pragma once

#include "FormatConstants.h"

#include "JobState.h"
#include "MessageIds.h"

#include <cstdint>
#include <string>

namespace velmoran {

// The checks the pages make on the files a user names, before any job runs. Each
// returns the message to show, or msg::kNone when the check passes, so the wizard's
// pages and the command-line tool refuse the same things with the same words. Anything
// that is not a regular file (a directory, a FIFO, a device) is refused by looking at it
// before it is opened, so that no check ever blocks.

// True when `a` and `b` name one file: equal without regard to letter case, or two
// names of the same file (a link, a "./" prefix, a second hard link).
bool sameFile(const std::string& a, const std::string& b);

// True when `path` names a regular file (links followed).
bool isRegularFile(const std::string& path);

// The data file to hide or encrypt: empty name 140; not a regular file or unreadable
// 138; empty 139; longer than `largest` (format 1.1's size field: below 4 GiB), 1102.
// `size` receives the file's length whenever it could be read.
MessageId checkDataFile(const std::string& path, std::int64_t& size, std::uint64_t largest = kMaxDataFileSize);

// The longest data file that frame format `format` (1 for 1.1, or 2) can carry.
std::uint64_t largestDataFile(int format);

// The carrier to hide in: empty name 151; not a regular file or not writable 147.
MessageId checkCarrierFile(const std::string& path);

// The carrier against the data file: the same file 148.
MessageId checkCarrierAgainstData(const std::string& carrierPath, const std::string& dataPath);

// The ".vef" to write against the data file: empty name 130; the same file 131.
MessageId checkEncryptedFileName(const std::string& encryptedPath, const std::string& dataPath);

// The carrier or ".vef" to unhide from: empty name 1058; not a regular file or
// unreadable 1059.
MessageId checkUnhideSource(const std::string& path);

// The name to restore to: empty 190; a folder, FIFO or device in its place, or a file
// that cannot be created there, 191. A file that does not exist yet is created and
// removed at once to learn that; an existing regular file is left alone (whether to
// overwrite it is the caller's question).
MessageId checkRestoreName(const std::string& path);

// The restored file against the carrier or ".vef" it comes from: the same file 195 for
// a ".vef" (isEncryptedFile set), 196 for a carrier.
MessageId checkRestoreAgainstSource(const JobState& state);

} // namespace velmoran

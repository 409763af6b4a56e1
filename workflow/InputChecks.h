#pragma once

#include "HeaderReader.h"
#include "VefFormat.h"
#include "JobState.h"
#include "MessageIds.h"

#include <cstdint>
#include <string>

namespace velmoran {

// The checks of the pages' other inputs, in the same style as FileChecks.h: each returns
// the message to show, or msg::kNone when the input passes.

// A new password and its repetition: different (byte by byte) 144, before shorter than
// five bytes 143.
MessageId checkNewPassword(const std::string& password, const std::string& confirmation);

// The password to unhide with: empty while the source needs one (doEncrypt) 1062.
MessageId checkUnhidePassword(const JobState& state, const std::string& password);

// The header size of an unsupported carrier: below 0 or not below the carrier's length 189.
MessageId checkHeaderSize(std::int64_t headerSize, std::int64_t carrierSize);

// The ".vef" header of a source to unhide: unreadable 1059, not a ".vef" 122, another
// version 121 (its text needs the numbers: vefHeaderMessageText).
MessageId vefHeaderMessage(const VefHeaderCheck& check);
std::string vefHeaderMessageText(const VefHeaderCheck& check);

// Reads the plain check value of the carrier in the state and sets doEncrypt: clear only
// for 42, data written without a password, and only when that frame opens without one
// (a format-2 frame's first bits can read as 42 by chance). The carrier cannot be read 124.
MessageId probePasswordNeed(JobState& state);

// The message of a readHiddenHeader outcome: 1063 unreadable, 1064 wrong password,
// 1105 a first block that does not decompress (a wrong password or damaged data).
MessageId hiddenHeaderMessage(HiddenHeaderOutcome outcome);

// The password page's step on both front ends: keys the cipher with `password`, checks it,
// reads the recorded name and size and decompresses the first block, all before any file
// is created. msg::kNone when the hidden file can be restored (dataPath then holds the
// recorded name, made safe, and the cipher stands where the job begins); else the message
// of hiddenHeaderMessage.
MessageId openHiddenFile(JobState& state, const std::string& password);

} // namespace velmoran

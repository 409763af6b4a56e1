#pragma once

#include "JobResult.h"
#include "JobState.h"
#include "QuietServices.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmoran::fuzz {

// The engine reads files, so every fuzz input goes through a file of its own. These helpers
// give each process one private folder (removed when the process ends) and keep the
// targets themselves down to the reader they drive.

// The password the reading targets try. The seed frames were written with it; a mutated
// check value that no longer matches it exercises the refusal.
inline constexpr const char* kPassword = "Secret5";

// Writes the input to `name` in the private folder and returns its path.
std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size);

// A path in the private folder for a file a job writes.
std::string pathFor(const std::string& name);

// The length of the file at `path`, -1 when there is none.
std::int64_t fileLength(const std::string& path);

// Ends the process with a report when a property every input must keep is broken, so that
// libFuzzer (or the corpus replay) records the input.
void require(bool holds, const char* what);

// A name readHiddenHeader recorded must be a bare, harmless file name.
void requireSafeName(const std::string& name);

class QuietServices;
// An unhide job's result must match what it left: on success the restored file has the
// recorded length and nothing was reported; on failure nothing is under the restore's
// name, and exactly one message said why (and one more where a part was kept). What was
// restored or kept is then removed, so that the next input starts clean.
void requireUnhideOutcome(JobResult result, const QuietServices& ui, const JobState& state);

// Quiet services that also hold every job to its promise of progress within 0..100.
class QuietServices : public test::QuietServices {
public:
    void setProgress(int percent, std::uint64_t) override { require(percent >= 0 && percent <= 100, "progress"); }
};

} // namespace velmoran::fuzz

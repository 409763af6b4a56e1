#pragma once

#include "Services.h"
#include "JobState.h"

#include <string>

namespace velmoran {

enum class BackupResult {
    NotRequested, // the user did not ask for a backup; nothing was done
    Created,      // the backup was written, new or over an older one after a Yes
    Declined,     // an older backup exists and the user kept it (message 221 shown)
    Failed,       // no backup could be made (message 220 shown); the job goes on without one
};

// "Copy of " followed by the carrier's name, in the carrier's own folder.
std::string backupPathFor(const std::string& carrierPath);

// Copies state.carrierPath to its backup when state.doBackup is set, asking before an older
// backup is replaced. The older backup is never lost: a replacement is written in full
// before it takes the old one's place. Permission bits are copied.
BackupResult backupCarrier(const JobState& state, Services& ui);

} // namespace velmoran

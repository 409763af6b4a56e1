#pragma once

#include <string>

namespace velmoran {

// The path of the file that `path` names once every symbolic link is followed; empty
// when it cannot be resolved (errno set: ENOENT for a new name or a dangling link).
// Files are replaced or deleted under this name, so a link keeps pointing at its file.
std::string realPathOf(const std::string& path);

// True when the folder holds an entry of that name (a dangling link counts: its name is taken).
bool fileExists(const std::string& name);

// Pushes a folder's entries to the disk, so that a rename in it survives a power
// failure. A file system that cannot flush a folder (EINVAL) counts as done.
bool syncFolder(const std::string& folder);

// The permission bits a newly created file gets under the process's umask.
unsigned newFileMode();

// The text of the last system error, for messages.
std::string lastErrorText();

} // namespace velmoran

#pragma once

#include <map>
#include <string>
#include <vector>

namespace velmoran::test {

// Everything under a folder: each entry's path relative to it, with its kind, size and a
// digest of its content, so that a test can tell exactly which files a run added,
// changed or removed.
using FolderSnapshot = std::map<std::string, std::string>;

FolderSnapshot snapshotOf(const std::string& root);

// The relative paths added, removed or changed from `before` to `after`, sorted.
std::vector<std::string> changedPaths(const FolderSnapshot& before, const FolderSnapshot& after);

} // namespace velmoran::test

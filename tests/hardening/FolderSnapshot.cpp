/*
 * Records every entry under a folder as its relative path mapped to a one-line description, and
 * compares two such records. snapshotOf walks the tree recursively and stores what describe
 * returns for each entry. describe gives the entry's kind, and for regular files the size and
 * permission bits, followed by either a hash of the content or, above the digest limit, the
 * modification time. changedPaths lists any path that appears, disappears or gets a different
 * description.
 */
#include "FolderSnapshot.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace velmoran::test {
namespace {

// Files up to this size are compared by content; larger ones (sparse test files of
// hundreds of megabytes) by size and modification time.
constexpr std::uintmax_t kDigestLimit = 64 * 1024 * 1024;

std::string describe(const std::filesystem::directory_entry& entry)
{
    struct stat st {};
    // lstat rather than stat, so a symbolic link is recorded with its target and never followed;
    // an entry gone since it was listed reads "vanished".
    if (::lstat(entry.path().c_str(), &st) != 0)
        return "vanished";
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (S_ISLNK(st.st_mode))
        return "link " + std::filesystem::read_symlink(entry.path()).string();
    if (!S_ISREG(st.st_mode))
        return "special";
    // Masking with 07777 keeps the permission bits, so a changed mode alone shows up as a change.
    const std::string size = "file " + std::to_string(st.st_size) + " mode " + std::to_string(st.st_mode & 07777);
    if (static_cast<std::uintmax_t>(st.st_size) > kDigestLimit)
        return size + " mtime " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    return size + " digest " + std::to_string(std::hash<std::string>{}(content));
}

} // namespace

FolderSnapshot snapshotOf(const std::string& root)
{
    FolderSnapshot snapshot;
    std::error_code ec;
    // Iteration stops at the first error, so a root that cannot be opened gives an empty snapshot.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        snapshot[std::filesystem::relative(it->path(), root).string()] = describe(*it);
    return snapshot;
}

std::vector<std::string> changedPaths(const FolderSnapshot& before, const FolderSnapshot& after)
{
    std::vector<std::string> changed;
    for (const auto& [path, what] : after) {
        const auto old = before.find(path);
        if (old == before.end() || old->second != what)
            changed.push_back(path);
    }
    // Removed paths are appended after the added and changed ones, and the sort merges both into
    // one ordered list.
    for (const auto& [path, what] : before)
        if (!after.contains(path))
            changed.push_back(path);
    std::sort(changed.begin(), changed.end());
    return changed;
}

} // namespace velmoran::test

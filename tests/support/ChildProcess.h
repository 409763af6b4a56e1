#pragma once

#include <functional>

namespace velmoran::test {

// The unprivileged user and group that root tests switch to (nobody / nogroup).
inline constexpr unsigned kNobody = 65534;

// In a child process that is about to run what is tested: when it runs as root, it becomes
// the unprivileged user, because permission bits do not stop root. False when that fails.
bool becomeUnprivileged();

// In a child process: its files may not grow beyond `maxFileSize` bytes, and a write beyond
// fails (EFBIG) instead of killing the process. False when the limit cannot be set.
bool limitFileSize(long maxFileSize);

// Runs `work` in a child process and returns its result (0..255), or -1 when the child
// did not end normally. When the tests run as root, the child first becomes the
// unprivileged user, because permission bits do not stop root.
int runUnprivileged(const std::function<int()>& work);

// Runs `work` in a child process whose files may not grow beyond `maxFileSize` bytes,
// so that a write fails part-way for any user. Returns work's result, or -1.
int runWithFileSizeLimit(long maxFileSize, const std::function<int()>& work);

} // namespace velmoran::test

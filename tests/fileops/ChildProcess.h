#pragma once

#include <functional>

namespace velmoran::test {

// The unprivileged user and group that root tests switch to (nobody / nogroup).
inline constexpr unsigned kNobody = 65534;

// Runs `work` in a child process and returns its result (0..255), or -1 when the child
// did not end normally. When the tests run as root, the child first becomes the
// unprivileged user, because permission bits do not stop root.
int runUnprivileged(const std::function<int()>& work);

// Runs `work` in a child process whose files may not grow beyond `maxFileSize` bytes,
// so that a write fails part-way for any user. Returns work's result, or -1.
int runWithFileSizeLimit(long maxFileSize, const std::function<int()>& work);

} // namespace velmoran::test

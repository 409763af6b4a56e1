/*
 * Reads one line a byte at a time from a descriptor, and wraps that read with echo turned off for
 * hidden entry.
 */
#include "LineInput.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace velmoran::cli {

LineRead readLine(int fd, std::string& line, std::size_t limit)
{
    line.clear();
    // Room for the longest line up front: a growing string would leave copies of a
    // password behind in the memory it gives up.
    line.reserve(limit);
    // Tells an input that ends before any byte (End) from a last line that has no line break
    // (Done).
    bool any = false;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LineRead::Failed;
        if (n == 0)
            return any ? LineRead::Done : LineRead::End;
        any = true;
        if (c == '\n')
            break;
        // Checked before appending, so exactly `limit` bytes fit; e.g. with limit 3, the line abc
        // followed by \r\n is TooLong, because the \r counts.
        if (line.size() == limit)
            return LineRead::TooLong;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return LineRead::Done;
}

LineRead readHiddenLine(std::string& line, std::size_t limit)
{
    termios saved{};
    const bool canHide = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (canHide) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // ECHONL still echoes the newline, so the cursor leaves the prompt line while the typed
        // characters stay hidden.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const LineRead result = readLine(STDIN_FILENO, line, limit);
    if (canHide)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return result;
}

} // namespace velmoran::cli

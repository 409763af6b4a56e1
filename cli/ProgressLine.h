#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace velmoran::cli {

// The progress bar of a running job, redrawn in place on one line of a terminal:
// percent, a bar, the bytes done and the rate since the job started.
class ProgressLine {
public:
    explicit ProgressLine(std::FILE* out) : out_(out) {}

    void start();
    void update(int percent, std::uint64_t bytesDone);
    // Ends the line, when one was drawn, so the next text starts on its own line.
    void end();

private:
    using Clock = std::chrono::steady_clock;
    std::FILE* out_;
    Clock::time_point started_{};
    Clock::time_point lastDrawn_{};
    int lastPercent_ = -1;
    bool drawn_ = false;
};

} // namespace velmoran::cli

// Proves that the progress line fits an 80-column terminal whatever the figures: every
// redraw, from the first to one with sizes and rates of exabytes, stays within 79 columns.

#include "ProgressLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace velmoran::test {
namespace {

// The lines drawn, split at the carriage returns that start each redraw.
std::vector<std::string> linesOf(const std::string& drawn)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while ((at = drawn.find('\r', at)) != std::string::npos) {
        const std::size_t next = drawn.find_first_of("\r\n", at + 1);
        lines.push_back(drawn.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next == std::string::npos ? drawn.size() : next;
    }
    return lines;
}

TEST(ProgressLine, FitsEightyColumns)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&buffer, &size);
    ASSERT_NE(out, nullptr);
    {
        cli::ProgressLine line(out);
        line.start();
        // Each percentage differs, so every update is drawn at once.
        const std::pair<int, std::uint64_t> updates[] = {
            {0, 0}, {1, 1023}, {37, 1048575}, {64, 123456789012ull}, {99, 1ull << 50}, {100, UINT64_MAX},
        };
        for (const auto& [percent, bytes] : updates)
            line.update(percent, bytes);
        line.end();
    }
    std::fclose(out);
    const std::string drawn(buffer, size);
    std::free(buffer);
    const auto lines = linesOf(drawn);
    ASSERT_EQ(lines.size(), 6u) << drawn;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 79u) << l;
        EXPECT_EQ(l.find('\n'), std::string::npos);
    }
    EXPECT_NE(lines[5].find("100% [##############################]"), std::string::npos) << lines[5];
}

} // namespace
} // namespace velmoran::test

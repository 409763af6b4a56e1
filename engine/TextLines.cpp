#include "TextLines.h"

#include <cstring>

namespace velmoran {
namespace {
constexpr std::size_t kTextBufferSize = 64 * 1024;
}

LineReader::LineReader(File& file) : file_(file), buffer_(kTextBufferSize) {}

bool LineReader::fill()
{
    if (atEnd_ || failed_)
        return false;
    bufferStart_ += static_cast<std::int64_t>(begin_);
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (end_ == buffer_.size())
        return false;
    const std::int64_t r = file_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (r < 0) {
        failed_ = true;
        return false;
    }
    if (r == 0) {
        atEnd_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(r);
    return true;
}

bool LineReader::next(std::string& line)
{
    line.clear();
    bool any = false;
    for (;;) {
        if (begin_ == end_ && !fill())
            break;
        any = true;
        const char* start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
        if (lf == nullptr) {
            line.append(start, available);
            begin_ = end_;
            continue;
        }
        line.append(start, static_cast<std::size_t>(lf - start));
        begin_ += static_cast<std::size_t>(lf - start) + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }
    if (failed_)
        line.clear();
    return any && !failed_;
}

bool LineReader::seek(std::int64_t offset)
{
    if (!file_.seek(offset)) {
        failed_ = true;
        return false;
    }
    bufferStart_ = offset;
    begin_ = end_ = 0;
    atEnd_ = false;
    return true;
}

LineWriter::LineWriter(File& file) : file_(file), buffer_(kTextBufferSize) {}

bool LineWriter::put(const char* data, std::size_t n)
{
    if (failed_)
        return false;
    if (used_ + n > buffer_.size()) {
        if (!flush())
            return false;
        if (n > buffer_.size()) {
            failed_ = !file_.write(data, n);
            return !failed_;
        }
    }
    std::memcpy(buffer_.data() + used_, data, n);
    used_ += n;
    return true;
}

bool LineWriter::writeLine(std::string_view line)
{
    return put(line.data(), line.size()) && put("\r\n", 2);
}

bool LineWriter::flush()
{
    if (failed_)
        return false;
    if (used_ > 0 && !file_.write(buffer_.data(), used_))
        failed_ = true;
    used_ = 0;
    return !failed_;
}

} // namespace velmoran

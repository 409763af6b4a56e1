#include "TextLines.h"

#include <algorithm>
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
    lineEnded_ = true;
    bool any = false;
    for (;;) {
        if (begin_ == end_ && !fill())
            break;
        any = true;
        const char* start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const std::size_t room = kLinePiece - line.size();
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
        if (lf != nullptr && static_cast<std::size_t>(lf - start) <= room) {
            line.append(start, static_cast<std::size_t>(lf - start));
            begin_ += static_cast<std::size_t>(lf - start) + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        const std::size_t take = std::min(available, room);
        line.append(start, take);
        begin_ += take;
        if (line.size() < kLinePiece)
            continue;
        // A piece of a longer line. A CR at its end stays in the buffer, so that it meets
        // the LF that may follow it and the pair is still taken as the line end.
        if (line.back() == '\r') {
            line.pop_back();
            --begin_;
        }
        lineEnded_ = false;
        return true;
    }
    if (failed_)
        line.clear();
    return any && !failed_;
}

bool LineReader::nextTail(std::string& tail, std::size_t n)
{
    const auto keepLast = [&] {
        if (tail.size() > n)
            tail.erase(0, tail.size() - n);
    };
    if (!next(tail))
        return false;
    keepLast();
    std::string piece;
    while (!lineEnded_ && next(piece)) {
        tail += piece;
        keepLast();
    }
    return !failed_;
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
            failed_ = !file_.writeAll(data, n);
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

bool LineWriter::writePart(std::string_view part)
{
    return put(part.data(), part.size());
}

bool LineWriter::flush()
{
    if (failed_)
        return false;
    if (used_ > 0 && !file_.writeAll(buffer_.data(), used_))
        failed_ = true;
    used_ = 0;
    return !failed_;
}

} // namespace velmoran

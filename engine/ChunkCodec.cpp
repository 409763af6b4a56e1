/*
 * Wraps one zlib deflate stream and one inflate stream. Each is set up once in its constructor and
 * reset before every chunk, so each chunk becomes, or comes from, exactly one complete zlib
 * stream.
 */
#include "ChunkCodec.h"

namespace velmoran {

Deflater::Deflater()
{
    ready_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK;
}

Deflater::~Deflater()
{
    if (ready_)
        deflateEnd(&stream_);
}

std::int64_t Deflater::compress(const std::uint8_t* in, std::size_t inLength, std::uint8_t* out,
                                std::size_t capacity)
{
    // If the constructor failed, ready_ stays false and every call returns -1.
    if (!ready_ || deflateReset(&stream_) != Z_OK)
        return -1;
    stream_.next_in = const_cast<Bytef*>(in);
    stream_.avail_in = static_cast<uInt>(inLength);
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(capacity);
    // A single Z_FINISH call must end the stream. Output that does not fit in capacity stops short
    // of Z_STREAM_END and gives -1.
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END)
        return -1;
    return static_cast<std::int64_t>(stream_.total_out);
}

Inflater::Inflater()
{
    ready_ = inflateInit(&stream_) == Z_OK;
}

Inflater::~Inflater()
{
    if (ready_)
        inflateEnd(&stream_);
}

std::int64_t Inflater::decompress(const std::uint8_t* in, std::size_t inLength, std::uint8_t* out,
                                  std::size_t capacity)
{
    if (!ready_ || inflateReset(&stream_) != Z_OK)
        return -1;
    stream_.next_in = const_cast<Bytef*>(in);
    stream_.avail_in = static_cast<uInt>(inLength);
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(capacity);
    if (inflate(&stream_, Z_FINISH) != Z_STREAM_END)
        return -1;
    return static_cast<std::int64_t>(stream_.total_out);
}

} // namespace velmoran

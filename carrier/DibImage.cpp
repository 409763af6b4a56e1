#include "DibImage.h"

#include "DibFormat.h"
#include "FileSystem.h"
#include "ReplacementFile.h"
#include "SecureMemory.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace velmoran {

using namespace dib;

namespace {

constexpr std::size_t kConvertedHeadersSize = kFileHeaderSize + kInfoHeaderSize;
constexpr std::size_t kBytesPerPixel24 = 3;
constexpr std::size_t kPaletteSize = std::size_t{1} << kMaxPaletteBits;
// The new picture is written through a buffer of this size, whatever the row length.
constexpr std::size_t kWriteBuffer = 64 * 1024;

// Collects output bytes and writes them in large pieces; a failed write is remembered and
// ends all further writing.
class BufferedWriter {
public:
    explicit BufferedWriter(File& file) : file_(file) {}

    // Room for `size` bytes (at most the buffer's size) that the caller fills at once.
    std::uint8_t* reserve(std::size_t size)
    {
        if (used_ + size > buffer_.size())
            flush();
        std::uint8_t* at = buffer_.data() + used_;
        used_ += size;
        return at;
    }
    bool flush()
    {
        ok_ = ok_ && file_.writeAll(buffer_.data(), used_);
        used_ = 0;
        return ok_;
    }

private:
    File& file_;
    std::array<std::uint8_t, kWriteBuffer> buffer_{};
    std::size_t used_ = 0;
    bool ok_ = true;
};

// Pixel x of a stored row: a whole byte at 8 bits; at 4 bits the high nibble for even x.
template <unsigned Bits> unsigned pixelIndex(const std::uint8_t* row, std::uint64_t x)
{
    if constexpr (Bits == 8)
        return row[x];
    else
        return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0Fu;
}

// Writes one row's blue, green, red bytes, in pieces that fit the writer's buffer.
template <unsigned Bits>
void writeRow(BufferedWriter& writer, const std::uint8_t* row, std::uint64_t width, const std::uint8_t* lookup)
{
    constexpr std::uint64_t kPixelsPerPiece = kWriteBuffer / kBytesPerPixel24;
    for (std::uint64_t x = 0; x < width;) {
        const std::uint64_t end = std::min(width, x + kPixelsPerPiece);
        std::uint8_t* out = writer.reserve(static_cast<std::size_t>((end - x) * kBytesPerPixel24));
        for (; x < end; ++x, out += kBytesPerPixel24) {
            const std::uint8_t* color = lookup + pixelIndex<Bits>(row, x) * kBytesPerPixel24;
            out[0] = color[0];
            out[1] = color[1];
            out[2] = color[2];
        }
    }
}

} // namespace

std::int32_t DibImage::width() const
{
    return loaded_ && block_ ? static_cast<std::int32_t>(readLe32(header() + kWidthField)) : 0;
}

std::int32_t DibImage::height() const
{
    return loaded_ && block_ ? static_cast<std::int32_t>(readLe32(header() + kHeightField)) : 0;
}

std::uint16_t DibImage::bitCount() const
{
    return readLe16(header() + kBitCountField);
}

std::uint32_t DibImage::compression() const
{
    return readLe32(header() + kCompressionField);
}

std::uint64_t DibImage::rowCount() const
{
    return static_cast<std::uint64_t>(std::llabs(static_cast<long long>(height())));
}

const std::uint8_t* DibImage::colorTable() const
{
    return header() + kInfoHeaderSize;
}

const std::uint8_t* DibImage::pixels() const
{
    return colorTable() + std::size_t{colorCount_} * kColorEntrySize;
}

bool DibImage::readDibHeader(File& file)
{
    block_.reset();
    colorCount_ = 0;
    imageSize_ = 0;
    pixelBytes_ = 0;

    const std::int64_t start = file.position();
    const std::int64_t fileSize = file.size();
    if (start < 0 || fileSize < 0)
        return false;
    std::array<std::uint8_t, kFileHeaderSize> fileHeader{};
    if (file.read(fileHeader.data(), fileHeader.size()) != static_cast<std::int64_t>(fileHeader.size()))
        return false;
    std::uint32_t pixelOffset = 0;
    std::int64_t infoStart = start + static_cast<std::int64_t>(kFileHeaderSize);
    if (fileHeader[0] != kMagic0 || fileHeader[1] != kMagic1) {
        // A bare DIB: the info header comes first.
        infoStart = start;
        if (!file.seek(start))
            return false;
    } else {
        pixelOffset = readLe32(fileHeader.data() + kPixelOffsetField);
    }

    std::array<std::uint8_t, kInfoHeaderSize> info{};
    const std::int64_t got = file.read(info.data(), info.size());
    const std::uint32_t headerSize = got >= 4 ? readLe32(info.data() + kHeaderSizeField) : 0;
    std::size_t entrySize = kColorEntrySize;
    if (headerSize == kCoreHeaderSize && got >= static_cast<std::int64_t>(kCoreHeaderSize)) {
        // The older core header: 16-bit fields, 3-byte colour entries. It becomes a 40-byte
        // header whose later fields are 0.
        std::array<std::uint8_t, kInfoHeaderSize> converted{};
        writeLe32(converted.data() + kHeaderSizeField, kInfoHeaderSize);
        writeLe32(converted.data() + kWidthField, readLe16(info.data() + kCoreWidthField));
        writeLe32(converted.data() + kHeightField, readLe16(info.data() + kCoreHeightField));
        writeLe16(converted.data() + kPlanesField, readLe16(info.data() + kCorePlanesField));
        writeLe16(converted.data() + kBitCountField, readLe16(info.data() + kCoreBitCountField));
        info = converted;
        entrySize = kCoreColorEntrySize;
    } else if (headerSize < kInfoHeaderSize || got < static_cast<std::int64_t>(kInfoHeaderSize)) {
        return false;
    }

    const auto width = static_cast<std::int32_t>(readLe32(info.data() + kWidthField));
    if (width < 0)
        return false;
    const auto height = static_cast<std::int32_t>(readLe32(info.data() + kHeightField));
    const unsigned bits = readLe16(info.data() + kBitCountField);
    const std::uint32_t colorsUsed = readLe32(info.data() + kColorsUsedField);
    const std::uint32_t colorCount = colorsUsed != 0 ? colorsUsed : (bits <= kMaxPaletteBits ? 1u << bits : 0u);

    imageSize_ = readLe32(info.data() + kImageSizeField);
    if (imageSize_ == 0) {
        imageSize_ = rowStride(static_cast<std::uint64_t>(width), bits) *
                     static_cast<std::uint64_t>(std::llabs(static_cast<long long>(height)));
        if (imageSize_ <= UINT32_MAX)
            writeLe32(info.data() + kImageSizeField, static_cast<std::uint32_t>(imageSize_));
    }
    if (colorsUsed == 0)
        writeLe32(info.data() + kColorsUsedField, colorCount);

    // The colour table lies right behind the info header, whatever that header's size
    // (newer headers are longer than 40 bytes); a table longer than the file is a lie.
    const std::int64_t tableStart = infoStart + static_cast<std::int64_t>(headerSize);
    const std::uint64_t tableBytes = std::uint64_t{colorCount} * entrySize;
    if (tableStart > fileSize || tableBytes > static_cast<std::uint64_t>(fileSize - tableStart))
        return false;
    const std::size_t blockSize = kInfoHeaderSize + std::size_t{colorCount} * kColorEntrySize;
    block_.reset(new (std::nothrow) std::uint8_t[blockSize]);
    if (!block_)
        return false;
    std::memcpy(block_.get(), info.data(), info.size());
    std::uint8_t* table = block_.get() + kInfoHeaderSize;
    if (!file.seek(tableStart) ||
        file.read(table, static_cast<std::size_t>(tableBytes)) != static_cast<std::int64_t>(tableBytes)) {
        block_.reset();
        return false;
    }
    if (entrySize == kCoreColorEntrySize) {
        // Widen 3-byte entries to 4 in place, from the last one back, so no entry is
        // overwritten before it has been moved.
        for (std::size_t i = colorCount; i-- > 0;) {
            table[i * 4 + 3] = 0;
            for (std::size_t j = 3; j-- > 0;)
                table[i * 4 + j] = table[i * 3 + j];
        }
    }
    colorCount_ = colorCount;
    if (pixelOffset != 0 && !file.seek(start + pixelOffset)) {
        block_.reset();
        return false;
    }
    return true;
}

void DibImage::LoadDib(const std::string& path)
{
    loaded_ = false;
    block_.reset();
    File file = File::openForReading(path);
    if (!file.isOpen() || !readDibHeader(file))
        return;
    loaded_ = true;

    // Never more than the file still holds, whatever the header claims.
    const std::int64_t position = file.position();
    const std::int64_t remaining = std::max<std::int64_t>(0, file.size() - position);
    const std::uint64_t wanted = std::min<std::uint64_t>(imageSize_, static_cast<std::uint64_t>(remaining));
    const std::size_t tableEnd = kInfoHeaderSize + std::size_t{colorCount_} * kColorEntrySize;
    std::unique_ptr<std::uint8_t[]> grown(new (std::nothrow) std::uint8_t[tableEnd + wanted]);
    if (position < 0 || !grown) {
        block_.reset();
        return;
    }
    std::memcpy(grown.get(), block_.get(), tableEnd);
    block_ = std::move(grown);
    const std::int64_t got = file.read(block_.get() + tableEnd, static_cast<std::size_t>(wanted));
    pixelBytes_ = got < 0 ? 0 : static_cast<std::uint64_t>(got);
}

bool DibImage::hasAllRows() const
{
    const std::uint64_t rows = rowCount();
    const auto w = static_cast<std::uint64_t>(width());
    if (rows == 0 || w == 0)
        return true;
    // The last row's padding may be missing; its pixels may not.
    const std::uint64_t lastRowBytes = (w * bitCount() + 7) / 8;
    return (rows - 1) * rowStride(w, bitCount()) + lastRowBytes <= pixelBytes_;
}

bool DibImage::writePicture(File& out) const
{
    const auto w = static_cast<std::uint64_t>(width());
    // Rows without pixels have no bytes, in the file and in the output alike: a height of
    // two billion over a width of 0 is written as the headers alone, not row by empty row.
    const std::uint64_t rows = w == 0 ? 0 : rowCount();
    const unsigned bits = bitCount();
    const std::uint64_t inStride = rowStride(w, bits);
    const std::uint64_t outStride = rowStride(w, 24);
    const std::uint64_t padding = outStride - w * kBytesPerPixel24;

    std::array<std::uint8_t, kConvertedHeadersSize> headers{};
    headers[0] = kMagic0;
    headers[1] = kMagic1;
    writeLe32(headers.data() + kFileSizeField, static_cast<std::uint32_t>(kConvertedHeadersSize + outStride * rows));
    writeLe32(headers.data() + kPixelOffsetField, kConvertedHeadersSize);
    std::uint8_t* info = headers.data() + kFileHeaderSize;
    writeLe32(info + kHeaderSizeField, kInfoHeaderSize);
    writeLe32(info + kWidthField, static_cast<std::uint32_t>(width()));
    writeLe32(info + kHeightField, static_cast<std::uint32_t>(height())); // negative stays negative: top down
    writeLe16(info + kPlanesField, 1);
    writeLe16(info + kBitCountField, kBitCount24);

    // Blue, green, red of every possible index. An index beyond the colour table takes
    // colour 0 rather than bytes from behind the table.
    std::array<std::uint8_t, kPaletteSize * kBytesPerPixel24> lookup{};
    for (std::size_t i = 0; i < kPaletteSize && colorCount_ != 0; ++i)
        std::memcpy(&lookup[i * kBytesPerPixel24], colorTable() + (i < colorCount_ ? i : 0) * kColorEntrySize,
                    kBytesPerPixel24);

    BufferedWriter writer(out);
    std::memcpy(writer.reserve(headers.size()), headers.data(), headers.size());
    for (std::uint64_t r = 0; r < rows; ++r) {
        const std::uint8_t* row = pixels() + r * inStride;
        if (bits == 8)
            writeRow<8>(writer, row, w, lookup.data());
        else
            writeRow<4>(writer, row, w, lookup.data());
        std::memset(writer.reserve(static_cast<std::size_t>(padding)), 0, static_cast<std::size_t>(padding));
    }
    return writer.flush();
}

ConvertResult DibImage::ConvertTo24Bit(const std::string& path)
{
    if (!loaded_ || !block_)
        return ConvertResult::NotLoaded;
    if (compression() != 0)
        return ConvertResult::Compressed;
    if (bitCount() != 8 && bitCount() != 4)
        return ConvertResult::UnsupportedBitCount;
    if (!hasAllRows())
        return ConvertResult::PixelDataShort;
    const std::uint64_t outSize =
        kConvertedHeadersSize + rowStride(static_cast<std::uint64_t>(width()), 24) * rowCount();
    if (outSize > UINT32_MAX)
        return ConvertResult::TooLarge;

    // The new picture is written beside the file it replaces and takes its place only
    // when complete: until then the original is untouched.
    std::string target = realPathOf(path);
    StringWiper wipeTarget(target);
    struct stat st {};
    if (target.empty() || ::stat(target.c_str(), &st) != 0)
        return ConvertResult::OpenFailed;
    ReplacementFile out;
    if (!out.create(target))
        return ConvertResult::OpenFailed;
    out.setMode(st.st_mode);
    if (!writePicture(out.file()) || !out.commit())
        return ConvertResult::WriteFailed;
    return ConvertResult::Done;
}

} // namespace velmoran

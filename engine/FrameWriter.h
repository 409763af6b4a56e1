#pragma once

#include "CipherState.h"
#include "File.h"
#include "FormatConstants.h"
#include "SecureMemory.h"
#include "Services.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmoran {

// Where the frame bytes go: raw into a ".vef", into carrier samples, or into text lines.
// A sink reports its own failures through the services and then returns false.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual bool put(const std::uint8_t* bytes, std::size_t count) = 0;
    // After each block, with the count of data-file bytes consumed so far.
    virtual void blockDone(std::uint64_t dataBytesDone) = 0;
};

// How the block series ends. A ".vef" stops with the block that reaches the end of the
// data; carriers stop after the first chunk shorter than kChunkSize, so a data length
// that is a multiple of it ends with an empty block (a text reader relies on it).
enum class SeriesEnd { AtEndOfData, AfterShortChunk };

// The buffers of a hide job. The chunk buffer starts zeroed and keeps the bytes of the
// last chunk after the frame, which the sample carrier's filler is made from.
struct HideBuffers {
    SecureBuffer chunk{kChunkSize};
    SecureBuffer block{kBlockBufferSize};
};

// An opened data file whose length was checked against the size chosen on the pages.
struct DataFile {
    File file;
    std::uint64_t length = 0;
};

// Opens the data file of a hide job. Reports `openFailedMessage`, a file too large for
// the frame's size field, or a file whose length is no longer `expectedSize`.
bool openDataFile(const std::string& path, std::int64_t expectedSize, MessageId openFailedMessage, Services& ui,
                  DataFile& out);

struct FrameContent {
    std::string_view password;
    bool doEncrypt = false;
    std::string_view recordedName;
    DataFile& data;
    const std::string& dataPath; // for messages
};

// Writes the whole frame: setKey, check value, name, size and the block series.
// False after a reported failure.
bool writeFrame(FrameSink& sink, CipherState& cipher, Services& ui, const FrameContent& content, SeriesEnd end,
                HideBuffers& buffers);

} // namespace velmoran

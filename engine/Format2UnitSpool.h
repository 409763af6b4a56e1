#pragma once

#include "File.h"
#include "Format2Key.h"
#include "Format2Units.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmoran::format2 {

// The units of a decoded carrier (PNG, FLAC), counted in one pass and kept meanwhile in an
// unnamed file in `folder`, so that the hide's later reading takes them from there instead
// of decoding the carrier a second time, which costs many times more. They are the
// carrier's own samples, but an earlier copy of them is what shows where a hide changed
// them: the file is enciphered under a throwaway key (ChaCha20) and vanishes when closed.
class UnitSpool {
public:
    UnitSpool();
    UnitSpool(const UnitSpool&) = delete;
    UnitSpool& operator=(const UnitSpool&) = delete;

    enum class Fill { Done, ReadFailed, SpoolFailed };
    // Counts the source's units into `count` and keeps them.
    Fill fill(UnitSource& source, UnitCount& count, const std::string& folder);
    // A pass over the kept units from the first, with fill() done.
    std::unique_ptr<UnitSource> open();

private:
    friend class SpooledUnits;

    File file_;
    Key key_;
    std::uint64_t length_ = 0;
};

} // namespace velmoran::format2

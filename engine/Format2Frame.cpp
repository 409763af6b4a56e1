/*
 * Creates the keys of a new format 2 frame and lays out its prefix; makeKeys must succeed before
 * writePrefix, which takes its salt from the same FrameKeys.
 */
#include "Format2Frame.h"

#include "Messages.h"
#include "MessageIds.h"
#include "SecureMemory.h"

#include <cstring>

namespace velmoran::format2 {

FrameKeys::~FrameKeys()
{
    secureZero(salt, sizeof salt);
}

bool makeKeys(std::string_view password, FrameKeys& keys, Services& ui)
{
    if (!cryptoReady()) {
        showMessage(ui, msg::kStrongFormatUnavailable);
        return false;
    }
    // A fresh salt per frame, so the same password gives different keys each time.
    randombytes_buf(keys.salt, sizeof keys.salt);
    Key master;
    if (!deriveMasterKey(password, keys.salt, master)) {
        showMessage(ui, msg::kStrongFormatUnavailable);
        return false;
    }
    deriveSubkey(master, kStreamKeyId, keys.stream);
    deriveSubkey(master, kBodyPlacesKeyId, keys.bodyPlaces);
    deriveSubkey(master, kStepKeyId, keys.step);
    return true;
}

void writePrefix(const FrameKeys& keys, Sealer& sealer, const Head& head, std::uint8_t* prefix)
{
    // prefix must hold kPrefixBytes: salt, then stream header, then the sealed head.
    std::memcpy(prefix, keys.salt, kSaltBytes);
    std::memcpy(prefix + kSaltBytes, sealer.header(), kStreamHeaderBytes);
    sealer.sealHead(head, prefix + kSaltBytes + kStreamHeaderBytes);
}

} // namespace velmoran::format2

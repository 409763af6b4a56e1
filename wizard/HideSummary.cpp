/*
 * Builds the hide summary from a JobState. The compression percentage picks the compressed or
 * uncompressed message form. A hide then adds the carrier description and the carrier name, and an
 * encrypt-only job passes the carrier name as the message's last argument. Warnings follow in a
 * fixed order, then the closing text, all taken from the string table.
 */
#include "HideSummary.h"

#include "MessageIds.h"
#include "Messages.h"
#include "StringTable.h"

namespace velmoran {
namespace {

// Below this the data is reported as not compressed.
constexpr std::int64_t kLeastPercent = 1;

std::string carrierDescription(const JobState& s)
{
    // Each carrier kind except Text puts the bit count between its own string and the bits string.
    const std::string bits = std::to_string(s.carrierBits);
    switch (s.carrierKind) {
    case CarrierKind::Voc:
        return loadString(msg::kSummaryVocCarrier) + bits + loadString(msg::kSummaryBits);
    case CarrierKind::Wav:
        return loadString(msg::kSummaryWavCarrier) + bits + loadString(msg::kSummaryBits);
    case CarrierKind::Bitmap:
        return loadString(msg::kSummaryBitmapCarrier) + bits + loadString(msg::kSummaryBits);
    case CarrierKind::Png:
        return loadString(msg::kSummaryPngCarrier) + bits + loadString(msg::kSummaryBits);
    case CarrierKind::Flac:
        return loadString(msg::kSummaryFlacCarrier) + bits + loadString(msg::kSummaryBits);
    case CarrierKind::Text:
        return loadString(msg::kSummaryTextCarrier);
    case CarrierKind::Unsupported: {
        // One parenthesis around both facts: " Bits)" loses its ")" and leads on to the header size.
        std::string bitsText = loadString(msg::kSummaryBits);
        // An empty bits string, or one not ending in ')', is kept as it is.
        if (!bitsText.empty() && bitsText.back() == ')')
            bitsText.pop_back();
        return loadString(msg::kSummaryUnsupportedCarrier) + bits + bitsText + ", " +
               std::to_string(s.carrierHeaderSize) + loadString(msg::kSummaryHeaderBytes);
    }
    // Any other kind gives an empty description, and the summary goes on with the name.
    default:
        return {};
    }
}

} // namespace

std::int64_t compressionPercent(std::int64_t originalSize, std::optional<std::int64_t> compressedSize)
{
    // Example: an original of 1000 compressed to 400 gives ratio 1000*100/400 = 250, then
    // 10000/250 = 40, so the result is 60.
    if (!compressedSize || *compressedSize <= 0)
        return 0;
    // Sizes stay far below 2^56, so the product cannot overflow.
    const std::int64_t ratio = originalSize * 100 / *compressedSize;
    // The ratio is 0 when the compressed size is more than 100 times the original; returning 0
    // here avoids dividing by zero below.
    if (ratio <= 0)
        return 0;
    // Data that grew gives a negative result: 1000 to 1200 gives ratio 83, then 10000/83 = 120, so
    // -20.
    return 100 - 10000 / ratio;
}

std::string composeHideSummary(const JobState& s)
{
    const std::int64_t pct = compressionPercent(s.originalSize, s.compressedSize);
    // Both tests are needed: pct can be 0 or negative, and *s.compressedSize is read below only
    // when it holds a value.
    const bool compressed = s.compressedSize && pct >= kLeastPercent;
    std::string text;
    // A job that neither hides nor encrypts gets no first sentence, only the warnings and the
    // closing.
    if (s.doHide) {
        text = compressed
                   ? formatMessage(msg::kSummaryHideCompressed, s.dataFileName, s.originalSize, *s.compressedSize, pct)
                   : formatMessage(msg::kSummaryHideUncompressed, s.dataFileName, s.originalSize);
        text += carrierDescription(s);
        text += loadString(msg::kSummaryNameOpen) + s.carrierFileName + loadString(msg::kSummaryNameClose);
    } else if (s.doEncrypt) {
        text = compressed
                   ? formatMessage(msg::kSummaryEncryptCompressed, s.dataFileName, s.originalSize, *s.compressedSize,
                                   pct, s.carrierFileName)
                   : formatMessage(msg::kSummaryEncryptUncompressed, s.dataFileName, s.originalSize, s.carrierFileName);
    }
    if (s.doHide && s.carrierKind == CarrierKind::Text)
        text += loadString(msg::kWarnTextDetectable);
    if (!s.doEncrypt)
        text += loadString(msg::kWarnNoEncryption);
    if (!s.doWipe)
        text += loadString(msg::kWarnDataNotWiped);
    if (s.doHide)
        text += loadString(s.doBackup ? msg::kWarnBackup : msg::kWarnNoBackup);
    text += loadString(msg::kSummaryClosing);
    return text;
}

} // namespace velmoran

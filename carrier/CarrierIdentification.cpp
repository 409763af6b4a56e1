#include "CarrierIdentification.h"

#include "CarrierAnalysis.h"
#include "DibImage.h"
#include "File.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PngCarrier.h"
#include "TextCarrier.h"

namespace velmoran {
namespace {

// Hiding refuses a text whose longest measured line is longer than this, leaving room in
// the 240-byte window that reads the lines back for the 8 tabs and spaces each line gets.
constexpr std::int64_t kMaxTextLineForHiding = 230;

constexpr MessageStyle kConvertQuestion{MessageCaption::AppName, MessageIcon::Exclamation};

void store(JobState& state, const CarrierDescriptor& d)
{
    state.carrierBits = d.bitsPerSample;
    state.carrierKind = d.kind;
    state.carrierHeaderSize = d.headerSize;
    state.carrierSize = d.size;
    state.carrierSamples = d.samples;
    state.textLinesEndAt = d.textLinesEndAt;
}

bool refuse(Services& ui, MessageId id)
{
    showMessage(ui, id);
    return false;
}

// Runs the hide side's steps on a picture about to be converted. The size of the converted
// picture is known from the width and height alone, so a picture that would still be too
// small is refused while it is as the user had it.
bool settleBeforeConversion(const std::string& path, ConversionSteps& steps)
{
    DibImage headers;
    File file = File::openForReading(path);
    // A picture whose headers cannot be read is left to the conversion, which reports it.
    if (!file.isOpen() || !headers.readDibHeader(file))
        return steps.beforeConversion();
    return steps.convertedPictureFits(convertedPictureCapacity(headers.width(), headers.height())) &&
           steps.beforeConversion();
}

bool convertAndIdentifyAgain(JobState& state, Services& ui, bool unhiding, ConversionSteps* steps)
{
    if (steps && !settleBeforeConversion(state.carrierPath, *steps))
        return false;
    ConvertResult result = ConvertResult::NotLoaded;
    {
        WaitCursor wait(ui);
        PleaseWait box(ui, loadString(msg::kConvertingBitmap));
        DibImage image;
        image.LoadDib(state.carrierPath);
        result = image.ConvertTo24Bit(state.carrierPath);
    }
    if (result != ConvertResult::Done)
        return refuse(ui, msg::kBitmapConversionFailed);
    // The file is now a 24-bit picture, which identification accepts as it is.
    return identifyAndHandleCarrierFile(state, ui, unhiding, steps);
}

bool refuseWith(Services& ui, MessageId id, const std::string& problem)
{
    ui.showMessage(id, formatMessage(id, problem), kJobMessage);
    return false;
}

// A palette or low-depth PNG carries only after a conversion that the user agreed to; the
// hide side's steps (the backup of the picture as the user had it) run before it is rewritten.
bool convertPngAndIdentifyAgain(JobState& state, Services& ui, bool unhiding, ConversionSteps* steps)
{
    if (!ui.askYesNo(msg::kAskConvertPng, loadString(msg::kAskConvertPng), kConvertQuestion))
        return false;
    if (steps && !steps->beforeConversion())
        return false;
    std::string problem;
    bool converted = false;
    {
        WaitCursor wait(ui);
        PleaseWait box(ui, loadString(msg::kConvertingPng));
        converted = convertPngFile(state.carrierPath, problem);
    }
    if (!converted)
        return refuseWith(ui, msg::kPngConversionFailed, problem);
    return identifyAndHandleCarrierFile(state, ui, unhiding, steps);
}

} // namespace

bool identifyAndHandleCarrierFile(JobState& state, Services& ui, bool unhiding, ConversionSteps* steps)
{
    WaitCursor wait(ui);
    CarrierDescriptor d;
    CarrierVerdict verdict = CarrierVerdict::OpenFailed;
    if (isTextFile(state.carrierPath)) {
        // Scanning the lines of a long text takes a while.
        PleaseWait box(ui, loadString(msg::kAnalyzingCarrier));
        verdict = analyzeCarrierFile(state.carrierPath, d);
    } else {
        verdict = analyzeCarrierFile(state.carrierPath, d);
    }

    switch (verdict) {
    case CarrierVerdict::Accepted:
        store(state, d);
        if (d.kind == CarrierKind::Text && !unhiding && d.longestLine > kMaxTextLineForHiding)
            return refuse(ui, msg::kTextLineTooLong);
        return true;
    case CarrierVerdict::NotRecognized:
        d.kind = CarrierKind::Unsupported;
        d.bitsPerSample = 0;
        d.headerSize = 0;
        d.samples = {};
        store(state, d);
        return true;
    case CarrierVerdict::BadVoc:
        return refuse(ui, msg::kInvalidVocFile);
    case CarrierVerdict::BadWav:
        return refuse(ui, msg::kInvalidWavFile);
    case CarrierVerdict::BadBitmap:
        return refuse(ui, msg::kInvalidBitmapFile);
    case CarrierVerdict::CompressedBitmap:
        return refuse(ui, msg::kCompressedBitmap);
    case CarrierVerdict::BitmapTooFewBits:
        return refuse(ui, msg::kBitmapTooFewBits);
    case CarrierVerdict::OpenFailed:
        return refuse(ui, msg::kIdentifyFailed);
    case CarrierVerdict::SamplesNotFound:
        // Earlier programs hid from the fixed offset to the end of the file, over headers
        // too: such a carrier is still read from there.
        if (unhiding) {
            d.samples = {};
            store(state, d);
            return true;
        }
        return refuse(ui, msg::kCarrierSamplesNotFound);
    case CarrierVerdict::BadPng:
        return refuseWith(ui, msg::kInvalidPngFile, d.problem);
    case CarrierVerdict::BadFlac:
        return refuseWith(ui, msg::kInvalidFlacFile, d.problem);
    case CarrierVerdict::PngNeedsConversion:
        store(state, d);
        if (unhiding)
            return refuse(ui, msg::kPngCannotCarry);
        return convertPngAndIdentifyAgain(state, ui, unhiding, steps);
    case CarrierVerdict::Bitmap4Bit:
        store(state, d);
        if (unhiding)
            return true;
        if (!ui.askYesNo(msg::kAskConvert4BitBitmap, loadString(msg::kAskConvert4BitBitmap), kConvertQuestion))
            return false;
        return convertAndIdentifyAgain(state, ui, unhiding, steps);
    case CarrierVerdict::Bitmap8Bit:
        store(state, d);
        if (unhiding)
            return true;
        switch (
            ui.askYesNoCancel(msg::kAskConvert8BitBitmap, loadString(msg::kAskConvert8BitBitmap), kConvertQuestion)) {
        case Answer::Cancel:
            return false;
        case Answer::No:
            return true;
        case Answer::Yes:
            break;
        }
        return convertAndIdentifyAgain(state, ui, unhiding, steps);
    }
    return refuse(ui, msg::kIdentifyFailed);
}

} // namespace velmoran

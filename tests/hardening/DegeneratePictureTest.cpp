// Proves that converting a picture without columns takes no time whatever height it
// claims: the rows hold no bytes, so only the headers are written (found by fuzzing, when
// two billion empty rows were written one by one).
#include "DibImage.h"
#include "HostileFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace velmoran;
using namespace velmoran::test;

TEST(DegeneratePicture, NoColumnsAndTwoBillionRowsConvertsToTheHeadersAlone)
{
    for (const std::int32_t height : {INT32_MAX, -INT32_MAX}) {
        TempDir dir;
        LyingBmp spec;
        spec.width = 0;
        spec.height = height;
        spec.pixelBytes = 0;
        writeFile(dir.file("p.bmp"), lyingBmp(spec));
        DibImage picture;
        picture.LoadDib(dir.file("p.bmp"));
        ASSERT_EQ(picture.ConvertTo24Bit(dir.file("p.bmp")), ConvertResult::Done);
        const auto converted = readFile(dir.file("p.bmp"));
        EXPECT_EQ(converted.size(), 54u);
        DibImage back;
        back.LoadDib(dir.file("p.bmp"));
        EXPECT_EQ(back.height(), height);
        EXPECT_EQ(back.width(), 0);
    }
}

// The shared library as a caller links it: it shows the JP2_ functions of
// kvw_jp2.h and nothing else (no standard library code instantiated inside).
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "outside/kvw_jp2/kvw_jp2.h"
#include "support/TestSupport.h"

namespace {

// Each name taken through the header's declaration, so that a function renamed
// or dropped there fails to compile here instead of passing unseen.
#define JP2_NAME(function) ((void)&function, #function)

const std::set<std::string> kDeclared = {
    JP2_NAME(JP2_Decompress_Start),
    JP2_NAME(JP2_Decompress_SetProp),
    JP2_NAME(JP2_Decompress_GetProp),
    JP2_NAME(JP2_Decompress_GetChannelDefs),
    JP2_NAME(JP2_Decompress_GetPalette),
    JP2_NAME(JP2_Decompress_GetICC),
    JP2_NAME(JP2_Decompress_GetLAB),
    JP2_NAME(JP2_Decompress_GetResolution),
    JP2_NAME(JP2_Decompress_Image),
    JP2_NAME(JP2_Decompress_End),
    JP2_NAME(JP2_Decompress_GetXML_Num),
    JP2_NAME(JP2_Decompress_GetXML_Data),
    JP2_NAME(JP2_Decompress_GetIP_Num),
    JP2_NAME(JP2_Decompress_GetIP_Data),
    JP2_NAME(JP2_Decompress_GetIPTC_Num),
    JP2_NAME(JP2_Decompress_GetIPTC_Data),
    JP2_NAME(JP2_Decompress_GetUUID_Num),
    JP2_NAME(JP2_Decompress_GetUUID_Id),
    JP2_NAME(JP2_Decompress_GetUUID_Data),
    JP2_NAME(JP2_Decompress_GetUUID_Info_Num),
    JP2_NAME(JP2_Decompress_GetUUID_Info_Data),
    JP2_NAME(JP2_Decompress_GetCOM_Num),
    JP2_NAME(JP2_Decompress_GetCOM_Data),
    JP2_NAME(JP2_General_CheckICC),
    JP2_NAME(JP2_Compress_Start),
    JP2_NAME(JP2_Compress_SetProp),
    JP2_NAME(JP2_Compress_SetXML_Data),
    JP2_NAME(JP2_Compress_SetIP_Data),
    JP2_NAME(JP2_Compress_SetIPTC_Data),
    JP2_NAME(JP2_Compress_SetUUID_Data),
    JP2_NAME(JP2_Compress_SetUUID_Info),
    JP2_NAME(JP2_Compress_SetROI),
    JP2_NAME(JP2_Compress_SetROI_Enhance),
    JP2_NAME(JP2_Compress_SetResolution),
    JP2_NAME(JP2_Compress_SetPalette),
    JP2_NAME(JP2_Compress_Image),
    JP2_NAME(JP2_Compress_End),
};

}  // namespace

TEST(JP2Exports, SharedLibraryShowsExactlyTheJP2Functions)
{
    ASSERT_TRUE(ZAVTest::HaveTool("nm"));
    const std::string library = ZAVTest::BinPath("libkvw_jp2.so");
    ASSERT_TRUE(ZAVTest::FileExists(library));
    const ZAVTest::RunResult listing = ZAVTest::Run("nm -D --defined-only " + ZAVTest::ShellQuote(library));
    ASSERT_EQ(listing.exitCode, 0) << listing.output;
    std::set<std::string> exported;
    std::istringstream lines(listing.output);
    std::string address, kind, name;
    while (lines >> address >> kind >> name)
        exported.insert(name);
    EXPECT_EQ(exported, kDeclared) << listing.output;
}

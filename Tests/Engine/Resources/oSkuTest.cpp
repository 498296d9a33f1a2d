/*
 * Covers the build variants of the game: a label is split into product, platform, cheats and
 * distributors, a settings file fills the global variant, and filters turn their flags into
 * display texts. The filter tests build their objects through Filter and mostly compare texts.
 * Groups and filters are also saved and loaded, including a damaged platform value and an older
 * stored form. The global variant is shared state, so the test that changes it puts it back.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Text/oLanguage.h"
#include "Engine/Resources/oCCurrentSku.h"
#include "Engine/Resources/oCSkuFiltering.h"
#include "ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace
{
std::string SkuText(const oCString& a_rs)
{
    return std::string(a_rs.GetText(), a_rs.Length());
}

// One label with the values ParseLabel must give; the Mac distributor is Steam for every row and
// so is checked without a field.
struct oSLabelCase
{
    const char* m_pLabel;
    const char* m_pProduct;
    oSPlatform::EType m_ePlatform;
    bool m_bCheats;
    oSWinDistrib::EType m_ePc;
    oSPs4Distrib::EType m_ePs4;
};
} // namespace

TEST(oCCurrentSku, LabelsGiveProductPlatformCheatsAndDistributors)
{
    // Names match with their case: "win64" is unknown and falls back to Win32, while GOG is still
    // taken. Cheats are on in the rows without NoCheat or AllNoCheatBuild. In the last row SCEA
    // comes with XOne, so the PS4 distributor stays SCEE.
    const oSLabelCase aCases[] = {
        {"P_Win64_NoCheat_GOG", "P", oSPlatform::Win64, false, oSWinDistrib::GOG, oSPs4Distrib::SCEE},
        {"P_PS4_Cheat_SCEJ", "P", oSPlatform::PS4, true, oSWinDistrib::Steam, oSPs4Distrib::SCEJ},
        {"P_Switch", "P", oSPlatform::Switch, true, oSWinDistrib::Steam, oSPs4Distrib::SCEE},
        {"P_win64_x_GOG", "P", oSPlatform::Win32, true, oSWinDistrib::GOG, oSPs4Distrib::SCEE},
        // The label splits at every '_', so "No_DRM" arrives as "No": no distributor named.
        {"P_Linux_AllNoCheatBuild_No_DRM", "P", oSPlatform::Linux, false, oSWinDistrib::Steam, oSPs4Distrib::SCEE},
        {"P_Mac__Unknown", "P", oSPlatform::Mac, true, oSWinDistrib::Steam, oSPs4Distrib::SCEE},
        {"Solo", "Solo", oSPlatform::Win32, true, oSWinDistrib::Steam, oSPs4Distrib::SCEE},
        {"", "", oSPlatform::Win32, true, oSWinDistrib::Steam, oSPs4Distrib::SCEE},
        {"_XOne_NoCheat_SCEA", "", oSPlatform::XOne, false, oSWinDistrib::Steam, oSPs4Distrib::SCEE},
    };
    for (const oSLabelCase& rCase : aCases)
    {
        oCCurrentSku oSku;
        // Values other than the defaults go in first, so a row fails if ParseLabel leaves an old
        // distributor standing.
        oSku.m_ePs4Distrib = oSPs4Distrib::SCEA;
        oSku.m_eMacDistrib = oSMacDistrib::AppStore;
        oCCurrentSku::ParseLabel(oSStringRef(rCase.m_pLabel), oSku);
        EXPECT_EQ(rCase.m_pProduct, SkuText(oSku.m_sProduct)) << rCase.m_pLabel;
        EXPECT_EQ(rCase.m_ePlatform, oSku.m_ePlatform) << rCase.m_pLabel;
        EXPECT_EQ(rCase.m_bCheats, oSku.m_bCheatsEnabled) << rCase.m_pLabel;
        EXPECT_EQ(rCase.m_ePc, oSku.m_ePCDistrib) << rCase.m_pLabel;
        EXPECT_EQ(rCase.m_ePs4, oSku.m_ePs4Distrib) << rCase.m_pLabel;
        EXPECT_EQ(oSMacDistrib::Steam, oSku.m_eMacDistrib) << rCase.m_pLabel;
    }
}

TEST(oCCurrentSku, SettingsFileFillsTheGlobalOnlyWhenTheKeyExists)
{
    oCFilesTestFolder oFolder;
    oFolder.Write("EngineSettings.ini", "[Resources]\nCurrentSkuLabel=Game_Win64_NoCheat_GOG\n");
    oFolder.Write("Other.ini", "[Render]\nWidth=4\n");
    oCCurrentSku oSaved;
    // Kept for the last line; the checks between are EXPECTs, which go on after a failure, so the
    // restore is still reached.
    oSaved.Assign(oCCurrentSku::Get());
    EXPECT_TRUE(oCCurrentSku::ReadFromSettings(oSStringRef(oFolder.Engine("EngineSettings.ini"))));
    EXPECT_EQ("Game", SkuText(oCCurrentSku::Get().m_sProduct));
    EXPECT_EQ(oSWinDistrib::GOG, oCCurrentSku::Get().m_ePCDistrib);
    EXPECT_FALSE(oCCurrentSku::Get().m_bCheatsEnabled);
    // A missing key or file keeps what the global held.
    EXPECT_FALSE(oCCurrentSku::ReadFromSettings(oSStringRef(oFolder.Engine("Other.ini"))));
    // An empty path is treated like a missing file.
    EXPECT_FALSE(oCCurrentSku::ReadFromSettings(oSStringRef()));
    EXPECT_EQ("Game", SkuText(oCCurrentSku::Get().m_sProduct));
    oCString sText;
    oCCurrentSku::Get().GetDisplayText(sText);
    // Only product and platform appear; cheats and distributor are left out.
    EXPECT_EQ("Game_Win64", SkuText(sText));
    oCCurrentSku::Get().Assign(oSaved);
}

TEST(oCSkuGroup, StoredPlatformOutsideTheEnumerationFailsTheRead)
{
    oCSkuGroup oGroup;
    oGroup.m_sProduct = oCString("P");
    oGroup.m_ePlatform = oSPlatform::Ios;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oGroup, sText));
    oCSkuGroup oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    EXPECT_EQ(oSPlatform::Ios, oRead.m_ePlatform);
    EXPECT_EQ("P", SkuText(oRead.m_sProduct));
    // Platform 8 becomes 9 in the stored text.
    std::string sBad = SkuText(sText);
    // Searches from the end, because ids earlier in the text may contain the same digit.
    const std::size_t uAt = sBad.rfind('8');
    ASSERT_NE(std::string::npos, uAt);
    sBad[uAt] = '9';
    oCSkuGroup oBad;
    // 9 is no platform, so the whole load fails instead of keeping a wrong enum value.
    EXPECT_FALSE(LoadFromText(oCString(oSStringRef(sBad)), &oBad));
}

namespace
{
// A filter with the given platforms allowed and every distributor list
// given as a mask of allowed entries.
oCSkuFiltering Filter(bool a_bPlatformFiltering, std::initializer_list<oSPlatform::EType> a_lPlatforms,
                      bool a_bDistribFiltering = false, unsigned a_uWin = 7, unsigned a_uMac = 7, unsigned a_uPs4 = 7)
{
    oCSkuFiltering oFilter;
    oFilter.m_bPlatformFiltering = a_bPlatformFiltering;
    oFilter.m_bDistribFiltering = a_bDistribFiltering;
    // Platforms not listed keep their default, which is off: an empty list gives "No platform".
    for (oSPlatform::EType ePlatform : a_lPlatforms)
        oFilter.m_abPlatforms[ePlatform] = true;
    // Bit 0 is the first distributor: 0b101 on the Windows list allows Steam and GOG and leaves
    // out No_DRM. The default 7 allows all three.
    for (unsigned i = 0; i < 3; ++i)
    {
        oFilter.m_abWinDistribs[i] = (a_uWin >> i) & 1;
        oFilter.m_abMacDistribs[i] = (a_uMac >> i) & 1;
        oFilter.m_abPs4Distribs[i] = (a_uPs4 >> i) & 1;
    }
    return oFilter;
}

std::string PlatformsText(const oCSkuFiltering& a_rFilter)
{
    oCString sText;
    a_rFilter.GetPlatformsText(sText);
    return SkuText(sText);
}
} // namespace

TEST(oCSkuFiltering, PlatformTexts)
{
    using P = oSPlatform;
    // A full family gets one name: four PC platforms, three consoles, two phones. A partial
    // distributor list breaks the family up, as with 0b001, where Win32 and Win64 share
    // "Win(Steam)" and Linux also shows the Windows list. A full list adds no brackets, and
    // neither does an empty one, as in the Mac row. With platform filtering off the flags are
    // ignored.
    const struct
    {
        oCSkuFiltering m_oFilter;
        const char* m_pText;
    } aCases[] = {
        {Filter(false, {P::Win32}), "All platforms"},
        {Filter(true, {}), "No platform"},
        {Filter(true, {P::Win32, P::Win64, P::Mac, P::Linux, P::PS4, P::XOne, P::Switch, P::Android, P::Ios}),
         "PC & Consoles & Phones"},
        {Filter(true, {P::Win32, P::Mac}, true, 0b101, 0b111), "Win32(Steam & GOG) & Mac"},
        {Filter(true, {P::Win32, P::Win64, P::Mac, P::Linux}, true, 0b001), "Win(Steam) & Mac & Linux(Steam)"},
        {Filter(true, {P::Win64, P::PS4, P::XOne, P::Switch}, true, 7, 7, 0b100), "Win64 & PS4(SCEJ) & XOne & Switch"},
        {Filter(true, {P::PS4, P::XOne, P::Switch, P::Ios}), "Consoles & Ios"},
        {Filter(true, {P::Linux, P::Android}, true, 0b010), "Linux(No_DRM) & Android"},
        {Filter(true, {P::Mac}, true, 7, 0b000), "Mac"},
    };
    for (const auto& rCase : aCases)
        EXPECT_EQ(rCase.m_pText, PlatformsText(rCase.m_oFilter));
}

TEST(oCSkuFiltering, ProductTextsAndDisplayText)
{
    oCTVector<oCString> vProducts;
    for (const char* p : {"Alpha", "Beta", "Gamma"})
        vProducts.Add(oCString(p));
    oCSkuFiltering oFilter = Filter(true, {oSPlatform::Win32, oSPlatform::Win64, oSPlatform::Mac, oSPlatform::Linux,
                                           oSPlatform::PS4, oSPlatform::XOne, oSPlatform::Switch, oSPlatform::Android,
                                           oSPlatform::Ios});
    oCString sText;
    oFilter.GetDisplayText(vProducts, sText);
    // Product filtering is still off, so the product flags do not count.
    EXPECT_EQ("PC & Consoles & Phones - All products", SkuText(sText));
    oFilter.m_bProductFiltering = true;
    // Only flags of existing products count: 0b011 with two products is already "All products",
    // and so is an empty product list with no flag set.
    const struct
    {
        unsigned m_uAllowed;
        std::uint32_t m_uProducts;
        const char* m_pText;
    } aCases[] = {
        {0b000, 3, "No products"}, {0b101, 3, "Alpha & Gamma"}, {0b111, 3, "All products"},
        {0b011, 2, "All products"}, {0b000, 0, "All products"},
    };
    for (const auto& rCase : aCases)
    {
        oCTVector<oCString> vSome;
        for (std::uint32_t i = 0; i < rCase.m_uProducts; ++i)
            vSome.Add(vProducts[i]);
        // Writes all three flags each time, which also clears those of the row before.
        for (unsigned i = 0; i < 3; ++i)
            oFilter.m_abProducts[i] = (rCase.m_uAllowed >> i) & 1;
        oFilter.GetProductsText(vSome, sText);
        EXPECT_EQ(rCase.m_pText, SkuText(sText)) << rCase.m_uAllowed << " of " << rCase.m_uProducts;
    }
}

TEST(oCSkuFiltering, DistributorListsMatterOnlyForTheirPlatforms)
{
    oCSkuFiltering oFilter = Filter(true, {oSPlatform::Linux}, true);
    // Linux uses the Windows distributor list.
    EXPECT_TRUE(oFilter.IsWinDistribRelevant());
    EXPECT_FALSE(oFilter.IsMacDistribRelevant());
    EXPECT_FALSE(oFilter.IsPs4DistribRelevant());
    oFilter.m_bPlatformFiltering = false;
    // Without platform filtering the Mac and PS4 lists count although their platform flags are
    // off.
    EXPECT_TRUE(oFilter.IsMacDistribRelevant() && oFilter.IsPs4DistribRelevant());
    oFilter.m_bDistribFiltering = false;
    EXPECT_FALSE(oFilter.IsWinDistribRelevant());
}

TEST(oCSkuFiltering, RoundTripsThroughBothObjectFileForms)
{
    oCSkuFiltering oFilter = Filter(true, {oSPlatform::Mac, oSPlatform::Ios}, true, 0b010, 0b100, 0b001);
    oFilter.m_bProductFiltering = true;
    oFilter.m_abProducts[31] = true;
    for (bool bBinary : {false, true})
    {
        oCSkuFiltering oRead;
        if (bBinary)
        {
            oCTVector<std::uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oFilter, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oFilter, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead));
        }
        EXPECT_EQ(PlatformsText(oFilter), PlatformsText(oRead));
        // Flag 30 must stay off beside flag 31, which catches a read that shifts or fills the
        // array.
        EXPECT_TRUE(oRead.m_bProductFiltering && oRead.m_abProducts[31] && !oRead.m_abProducts[30]);
    }
    // A file storing the class at 1.0 holds the arrays in the older plain
    // form (no type comment); they are read into the object all the same.
    oCString sText;
    ASSERT_TRUE(SaveToText(&oFilter, sText));
    std::string sOld = SkuText(sText);
    // The class id with its version takes 16 characters, the length replaced below.
    const std::size_t uClass = sOld.find("[321782219](1.1)");
    ASSERT_NE(std::string::npos, uClass);
    sOld.replace(uClass, 16, "[321782219](1.0)");
    // Each removal takes 20 characters, the comment and its line break; the loop ends when none is
    // left.
    for (std::size_t u; (u = sOld.find("// typeof(_oCArray)\n")) != std::string::npos;)
        sOld.erase(u, 20);
    oCSkuFiltering oOld;
    ASSERT_TRUE(LoadFromText(oCString(oSStringRef(sOld)), &oOld));
    EXPECT_EQ(PlatformsText(oFilter), PlatformsText(oOld));
    EXPECT_TRUE(oOld.m_abProducts[31]);
}

/*
 * Checks where a shader's variant keys come from: a binary ".VariantList" file, a cook profile in
 * the ini file, or usage marker files. Tests of the cook profile write their files under a
 * temporary root and call Collect, which runs the real lookup and returns the keys in the order
 * found. Profiles multiply the listed field values together and then leave out invalid, excluded
 * and repeated keys. Expected keys are built with FieldBits, so the cases do not repeat the bit
 * layout.
 */
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"
#include "Engine/Render/Resources/Shaders/oShaderVariantLists.h"

#include "Common/Files/oFilesTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using F = oEShaderVariantField;

// Copies the keys into a standard vector, which gtest can compare and print whole, order included.
std::vector<std::uint64_t> AsStd(const oCTVector<std::uint64_t>& a_rvKeys)
{
    return std::vector<std::uint64_t>(a_rvKeys.begin(), a_rvKeys.end());
}

// Gives the key with a single field set. Fields have separate bits, so two results joined with |
// make the key with both fields set.
std::uint64_t FieldBits(F a_eField, std::uint32_t a_uValue)
{
    oSShaderVariantKey oKey;
    oKey.Set(a_eField, a_uValue);
    return oKey.GetValue();
}

// A resource root with "oCookingPlatforms.ini" holding the given text.
class oCCookProfileTest : public ::testing::Test
{
protected:
    // Writing again replaces the text. ProfilesAndRules does so for each case and expects the new
    // text to count.
    void WriteIni(const std::string& a_sText) { m_oRoot.Write("oCookingPlatforms.ini", a_sText); }
    std::vector<std::uint64_t> Collect(const char* a_pShader, const char* a_pPlatform = "PC")
    {
        oCTVector<std::uint64_t> vKeys;
        oCollectCookVariantKeysUnder(oCString(oSStringRef(m_oRoot.Engine().c_str())), oCString(oSStringRef(a_pShader)),
                                     vKeys, oSStringRef(a_pPlatform));
        return AsStd(vKeys);
    }

    // gtest builds a new fixture for each test, so no test sees the files of another.
    oCFilesTestFolder m_oRoot;
};
} // namespace

TEST(oShaderVariantList, FileKeysAreLittleEndianAndTrailingBytesIgnored)
{
    oCFilesTestFolder oFolder;
    std::string sBytes;
    // The first key has eight different bytes, so a wrong byte order shows: it is stored as 08 07
    // 06 and so on down to 01. The second key needs the top bit.
    const std::uint64_t aKeys[] = {0x0102030405060708ull, 1ull << 63};
    for (std::uint64_t uKey : aKeys)
        for (int b = 0; b < 8; ++b)
            sBytes.push_back(char((uKey >> (8 * b)) & 0xFF));
    // Four bytes are too few for a third key and must not produce one.
    sBytes += "xyzw";
    std::filesystem::create_directories(oFolder.Native("Lights"));
    oFolder.Write("Lights/Omni.VariantList", sBytes);
    oCTVector<std::uint64_t> vKeys;
    // A key already in the vector shows that loading appends and does not clear.
    vKeys.Add(5);
    oLoadShaderVariantList(oCString(oSStringRef((oFolder.Engine() + "Lights\\Omni.px.ot").c_str())), vKeys);
    EXPECT_EQ((std::vector<std::uint64_t>{5, 0x0102030405060708ull, 1ull << 63}), AsStd(vKeys));

    // Seven bytes are one short of a key, so this file yields nothing, just like the missing file
    // below.
    oFolder.Write("Lights/Short.VariantList", "1234567");
    oCTVector<std::uint64_t> vNone;
    oLoadShaderVariantList(oCString(oSStringRef((oFolder.Engine() + "Lights\\Short.px.ot").c_str())), vNone);
    oLoadShaderVariantList(oCString(oSStringRef((oFolder.Engine() + "Lights\\Missing.px.ot").c_str())), vNone);
    EXPECT_EQ(0u, vNone.Count());
}

TEST_F(oCCookProfileTest, ProfilesAndRules)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pProfile;
        const char* m_pPlatform;
        std::vector<std::uint64_t> m_vExpected;
    };
    const std::uint64_t uSkin = FieldBits(F::Skinning, 1);
    const std::uint64_t uNormal = FieldBits(F::NormalMap, 1);
    const std::uint64_t uFog = FieldBits(F::LinearFog, 1);
    // The first field listed is the outer loop: NormalMap=1/0 with LinearFog=0/1 gives normal,
    // normal with fog, 0, fog. An Exclude rule drops a key when its conditions hold together, and
    // a PLATFORM condition limits where it applies. LightCount 4 and 5 share their highest bit, so
    // a rule for 4 must compare the whole field to spare 5. ShadowQuality=8 does not fit its
    // field, and the bit that is left over reads as Skinning=1.
    const std::vector<oSCase> vCases = {
        {"no field keys: the key 0", "", "PC", {0}},
        {"values in list order, fields nested", "NormalMap=1/0\nLinearFog=0/1\n", "PC", {uNormal, uNormal | uFog, 0, uFog}},
        {"invalid keys are left out", "Skinning=0/1\nInstanceWorld=0/1\n", "PC", {0, FieldBits(F::InstanceWorld, 1), uSkin}},
        {"duplicates kept once", "NormalMap=1/1/0/1\n", "PC", {uNormal, 0}},
        {"PLATFORM=!PC spares PC", "Skinning=0/1\nExclude0=PLATFORM=!PC/Skinning=1\n", "PC", {0, uSkin}},
        {"PLATFORM=!PC excludes elsewhere", "Skinning=0/1\nExclude0=PLATFORM=!PC/Skinning=1\n", "PS", {0}},
        {"PLATFORM=PC applies on PC", "Skinning=0/1\nExclude0=PLATFORM=PC/Skinning=1\n", "PC", {0}},
        {"no Exclude0: no rules", "Skinning=0/1\nExclude1=Skinning=1\n", "PC", {0, uSkin}},
        {"LightCount=4 masks all three bits", "LightCount=0/4/5\nExclude0=LightCount=4\n", "PC",
         {0, FieldBits(F::LightCount, 5)}},
        {"unknown fields and bad items ignored", "Skinning=0/1\nExclude0=Bogus=1/Skinning\nExclude1=Skinning=x\n", "PC",
         {0, uSkin}},
        {"wide values spill into the next field", "ShadowQuality=8\n", "PC", {FieldBits(F::Skinning, 1)}},
    };
    for (const oSCase& rCase : vCases)
    {
        // The profile is found under the bare name "Foo", although Collect is given a path with a
        // folder and two extensions.
        WriteIni(std::string("[CookVariantProfiles]\nFoo=Prof\n[Prof]\n") + rCase.m_pProfile);
        EXPECT_EQ(rCase.m_vExpected, Collect("Sub\\Foo.px.ot", rCase.m_pPlatform)) << rCase.m_pName;
    }
}

TEST_F(oCCookProfileTest, DefaultProfileAndSectionAlternatives)
{
    // A shader without an entry of its own uses "Default", and | separates sections that are
    // searched in order for each field.
    WriteIni("[CookVariantProfiles]\nDefault=Base|Extra\n[Base]\nNormalMap=0/1\n[Extra]\nNormalMap=1\nLinearFog=1\n");
    const std::uint64_t uNormal = FieldBits(F::NormalMap, 1);
    const std::uint64_t uFog = FieldBits(F::LinearFog, 1);
    // NormalMap comes from the first section that has it, LinearFog from the second.
    EXPECT_EQ((std::vector<std::uint64_t>{uFog, uNormal | uFog}), Collect("Other.px.ot"));
}

TEST_F(oCCookProfileTest, UsageMarkersWithoutAProfile)
{
    WriteIni("[CookVariantProfiles]\n");
    std::filesystem::create_directories(m_oRoot.Native("_ShaderUse"));
    // Just this marker counts for Foo: the number after ~ is the key, in decimal. The others have
    // no number, one too large for 64 bits, another extension or another shader's name.
    m_oRoot.Write("_ShaderUse/Foo~12.ShaderUse", "");
    m_oRoot.Write("_ShaderUse/Foo~x.ShaderUse", "");
    m_oRoot.Write("_ShaderUse/Foo~99999999999999999999999.ShaderUse", "");
    m_oRoot.Write("_ShaderUse/Foo~7.txt", "");
    m_oRoot.Write("_ShaderUse/Bar~5.ShaderUse", "");
    EXPECT_EQ((std::vector<std::uint64_t>{12}), Collect("Foo.px.ot"));
}

TEST_F(oCCookProfileTest, NoIniNoKeys)
{
    EXPECT_TRUE(Collect("Foo.px.ot").empty());
}

TEST_F(oCCookProfileTest, EnumerationIsBounded)
{
    // 33 fields of 30 values each would be 30^33 combinations.
    std::string sProfile;
    for (std::uint32_t f = 0; f < oSShaderVariantKey::GetFieldCount(); ++f)
    {
        sProfile += oSShaderVariantKey::GetFields()[f].m_pName;
        sProfile += "=";
        // The thirty values are 0 and 1 in turn, so a great many combinations repeat a key. The
        // enumeration has to end in spite of them.
        for (int v = 0; v < 30; ++v)
            sProfile += (v ? "/" : "") + std::to_string(v % 2);
        sProfile += "\n";
    }
    WriteIni("[CookVariantProfiles]\nDefault=P\n[P]\n" + sProfile);
    const std::vector<std::uint64_t> vKeys = Collect("Foo.px.ot");
    // Reaching the bound must still leave keys, not discard the result.
    EXPECT_FALSE(vKeys.empty());
    EXPECT_LE(vKeys.size(), oVARIANT_LIST_MAX_KEYS);
}

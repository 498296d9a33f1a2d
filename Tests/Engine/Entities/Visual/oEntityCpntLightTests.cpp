/*
 * Checks how light settings are read from stored texts and how the light components carry them
 * into the scene lights. The load tests save current settings as text, cut that text back to an
 * older layout with the helpers below, load it, and compare each field with the stored or default
 * value expected for that version. The activation tests spawn an entity, activate its light
 * component and read the scene light through a reference, pushing new node values to see when the
 * light follows. The helpers address root members by position, so the member counts below must
 * match the saved layout. On request, the load tests also write their texts out as fuzzer seeds.
 */
#include "oVisualTestEntity.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Visual/oCEntityCpntAmbientLight.h"
#include "Engine/Entities/Visual/oCEntityCpntDirectionalLight.h"
#include "Engine/Entities/Visual/oCEntityCpntOmniLight.h"
#include "Engine/Entities/Visual/oCEntityCpntSpotLight.h"
#include "Engine/Render/Pipeline/oSLightRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using namespace oVisualTest;

namespace
{
// Root members of a light settings text: the component base part, the
// node part, then the light part, then the kind's own.
constexpr std::size_t s_uBaseMembers = 14;
constexpr std::size_t s_uNodeMembers = 5;
// 14 + 5 = 19 is the index of the colour picker; the intensity picker follows at 20, and the nine
// plain light members take 21 to 29. The kind's own members start at 30.
constexpr std::size_t s_uLightStart = s_uBaseMembers + s_uNodeMembers;

// Builds the id and version part of a class table entry, with the major version fixed at 1:
// Header(7, 12) gives "[7](1.12)". The helpers below search for this exact spelling.
std::string Header(std::uint32_t a_uId, std::uint32_t a_uMinor)
{
    return "[" + std::to_string(a_uId) + "](1." + std::to_string(a_uMinor) + ")";
}

// The current text of a light settings with its light part as stored at
// a_uBase (0 to 7) and its class table as such files had it: up to 1.6
// without the node part (the chain names the component base as the
// light's base), at 1.6 a locator of its own, up to 1.5 the colour (0.5,
// 0.25, 1, 1) and intensity 3 as fixed floats, and each later member
// missing before the version that added it. The kind's own members stay.
std::string WithLightPartAt(const std::string& a_sText, std::uint32_t a_uBase)
{
    // 1.7 is the current light part, so the text goes back untouched.
    if (a_uBase >= 7)
        return a_sText;
    oSTextMembers oMembers(a_sText);
    std::vector<std::string>& v = oMembers.m_vMembers;
    // Taken before the node part is erased. It is the fourth node member, index 17, and serves as
    // the light's own locator in the 1.6 layout.
    const std::string sLocator = v[s_uBaseMembers + 3];
    v.erase(v.begin() + s_uBaseMembers, v.begin() + s_uLightStart);
    std::size_t uLight = s_uBaseMembers;
    // Only 1.6 puts the locator in front of the light members; its two pickers stay as they are.
    if (a_uBase == 6)
        v.insert(v.begin() + uLight++, sLocator);
    else
    {
        // With the node part gone the light part starts at 14, so this drops the two pickers at 14
        // and 15.
        v.erase(v.begin() + uLight, v.begin() + uLight + 2);
        // The five lines go in as one vector element. Later positions therefore count them as one
        // member, which is why the first plain member is at uLight + 1 and not at uLight + 5.
        v.insert(v.begin() + uLight, "f|(null)=0.5\nf|(null)=0.25\nf|(null)=1\nf|(null)=1\nf|(null)=3\n");
        // Cast shadows, group, word, float, the material's two strings,
        // byte, mask, keep-last-shadow.
        const std::size_t uFirst = uLight + 1;
        // The erasures run from the last member to the first, so each offset still holds when its
        // turn comes. They also add up: for 1.1 the keep flag, the mask, the byte and then both
        // material strings go, leaving four plain members.
        if (a_uBase < 5)
            v.erase(v.begin() + uFirst + 8);
        if (a_uBase < 4)
            v.erase(v.begin() + uFirst + 7);
        if (a_uBase < 3)
            v.erase(v.begin() + uFirst + 6);
        if (a_uBase < 2)
            v.erase(v.begin() + uFirst + 4, v.begin() + uFirst + 6);
    }
    std::string s = oMembers.Join();
    // The version and the base class id are replaced together, because the chain entry must name
    // the component base once the node part is no longer stored.
    s = oReplaceFirst(s, Header(oIEntityCpntLightSettings::ClassId, 7) + "<[" +
                             std::to_string(oCEntityCpnt3dNodeSettings::ClassId) + "]",
                      Header(oIEntityCpntLightSettings::ClassId, a_uBase) + "<[" +
                          std::to_string(oIEntityCpntSettings::ClassId) + "]");
    // The node class is the last of the table (the highest id).
    const std::regex oNodeLine("\\*Class([0-9]+)=oCEntityCpnt3dNodeSettings\\[[0-9]+\\]\\(1\\.2\\)<\\[[0-9]+\\]\n");
    // The match has to be read before the line is removed, since the captured class number gives
    // the new count.
    std::smatch oMatch;
    EXPECT_TRUE(std::regex_search(s, oMatch, oNodeLine)) << s;
    // Class numbers start at 0, so the last class number equals the count without that class. If
    // the node line is Class5, "*Classes=6" becomes "*Classes=5". A node class in the middle of
    // the table would leave a gap in the numbering and a count this replacement does not look for.
    const int iCount = std::atoi(oMatch[1].str().c_str());
    s = std::regex_replace(s, oNodeLine, "");
    return oReplaceFirst(s, "*Classes=" + std::to_string(iCount + 1) + "\n", "*Classes=" + std::to_string(iCount) + "\n");
}

// The text with its last a_uCount root members replaced by a_sLines.
std::string WithKindMembers(const std::string& a_sText, std::size_t a_uCount, const std::string& a_sLines)
{
    // Works only on the tail of the member list, so the base, node and light parts keep their
    // current form. The new lines are added as one element, however many members they hold, and
    // each must end with its own line break.
    oSTextMembers oMembers(a_sText);
    std::vector<std::string>& v = oMembers.m_vMembers;
    EXPECT_GE(v.size(), a_uCount);
    v.erase(v.end() - std::ptrdiff_t(a_uCount), v.end());
    v.push_back(a_sLines);
    return oMembers.Join();
}

// Changes only the version in the class's table entry; the members must be brought to the old
// layout separately, with WithKindMembers.
std::string WithKindVersion(std::string a_s, std::uint32_t a_uId, std::uint32_t a_uNow, std::uint32_t a_uOld)
{
    return oReplaceFirst(a_s, Header(a_uId, a_uNow), Header(a_uId, a_uOld));
}

// Seeds of the display settings fuzzer, when the test is asked for them.
template <class TSettings>
void Seed(const std::string& a_sName, const std::string& a_sText, std::uint8_t a_u8Selector)
{
    // Without the environment variable nothing is written, so an ordinary run leaves no files
    // behind. The value is used as the target directory.
    const char* pDir = std::getenv("KORVEL_LIGHT_SEEDS");
    if (pDir == nullptr)
        return;
    std::ofstream oOut(std::string(pDir) + "/" + a_sName, std::ios::binary);
    // The selector is the first byte of the seed, ahead of the text, and tells which settings type
    // the rest belongs to.
    oOut.put(char(a_u8Selector));
    oOut << a_sText;
    TSettings oRoot;
    // The root object supplies the type for the conversion. An empty result ends the function with
    // only the text seed written.
    const std::vector<std::uint8_t> vBinary = oTextAsBinary(a_sText, &oRoot);
    if (vBinary.empty())
        return;
    std::string sBinaryName = a_sName;
    // Relies on the name ending in the five characters "-text": "omni-1.4-text" becomes
    // "omni-1.4-binary".
    sBinaryName.replace(sBinaryName.size() - 5, 5, "-binary");
    std::ofstream oBinary(std::string(pDir) + "/" + sBinaryName, std::ios::binary);
    // The top bit marks the binary form, so the directional selector 4 is written as 0x84.
    // Selectors must stay below 0x80 to leave that bit free.
    oBinary.put(char(a_u8Selector | 0x80));
    oBinary.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
}

// One selector for each settings type, matching the type given to Seed. A mismatch would label the
// seed as another kind of light.
constexpr std::uint8_t s_u8DirectionalSeed = 4;
constexpr std::uint8_t s_u8SpotSeed = 5;
constexpr std::uint8_t s_u8OmniSeed = 6;
constexpr std::uint8_t s_u8AmbientSeed = 7;

// A light of the game layer's kind: a directional light whose own mapping
// comes after the directional one.
class oCTestGameLight : public oCEntityCpntDirectionalLight
{
public:
    using oCEntityCpntDirectionalLight::oCEntityCpntDirectionalLight;
    // The directional mapping runs first, so the value set here is the last one written. The
    // counter shows that the override was reached, and how often.
    void ApplyLightSettings() override
    {
        oCEntityCpntDirectionalLight::ApplyLightSettings();
        m_oLight.m_fSpecularPower = 7.0f;
        ++m_iApplied;
    }
    int m_iApplied = 0;
};
} // namespace

// One saved ambient light is the source of all the texts. The members under test get distinctive
// values, so a member missing from an older layout shows up as its default rather than as the
// saved value.
TEST(oIEntityCpntLightSettings, EveryStoredVersionOfTheLightPartReads)
{
    oCEntityCpntAmbientLightSettings oSaved;
    oSaved.m_oColorPicker.m_oDefaultValue.SetColor(oCColor(0.2f, 0.4f, 0.6f, 1.0f));
    oSaved.m_oIntensityPicker.m_oDefaultValue.SetFloat(2.5f);
    oSaved.m_bCastShadows = true;
    oSaved.m_uShadowMapGroup = 9;
    oSaved.m_uSceneLightWord = 1;
    oSaved.m_fSceneLightFloat = 0.75f;
    oSaved.m_rLightMaterial.Set(oSStringRef("Materials"), oSStringRef("Lights\\Warm.mat"));
    oSaved.m_iSceneLightByte = 0x1FE;
    oSaved.m_eRenderMask = 2;
    oSaved.m_bKeepLastShadow = true;
    // Equality of two settings is judged by their saved texts, which covers each stored member
    // without a comparison of fields.
    const std::string sText = oSaveText(&oSaved);
    {
        oCEntityCpntAmbientLightSettings oText;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oText));
        EXPECT_EQ(oSaveText(&oText), sText);
        oCEntityCpntAmbientLightSettings oBinary;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oBinary));
        EXPECT_EQ(oSaveText(&oBinary), sText);
    }
    Seed<oCEntityCpntAmbientLightSettings>("ambient-1.7-text", sText, s_u8AmbientSeed);
    struct oSCase
    {
        // Light part version, passed to WithLightPartAt. The other fields say what the loaded
        // settings must hold.
        std::uint32_t m_uBase;
        bool m_bWorld;        // 1.6's own locator attaches to the world
        bool m_bFixedColor;   // up to 1.5: (0.5, 0.25, 1, 1) times 3
        bool m_bMaterial;     // from 1.2
        std::int32_t m_iByte; // from 1.3
        std::int32_t m_iMask; // from 1.4
        bool m_bKeep;         // from 1.5
    };
    // Each row loses what its version did not store. At 1.3 the byte 0x1FE is still there but the
    // mask falls back to 3; at 1.2 the byte falls back to 0 as well; at 1.1 the material is empty
    // too.
    const oSCase aCases[] = {
        {6, true, false, true, 0x1FE, 2, true}, {5, false, true, true, 0x1FE, 2, true},
        {4, false, true, true, 0x1FE, 2, false}, {3, false, true, true, 0x1FE, 3, false},
        {2, false, true, true, 0, 3, false},    {1, false, true, false, 0, 3, false},
        {0, false, true, false, 0, 3, false},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sOld = WithLightPartAt(sText, c.m_uBase);
        Seed<oCEntityCpntAmbientLightSettings>("ambient-light-1." + std::to_string(c.m_uBase) + "-text", sOld, s_u8AmbientSeed);
        oCEntityCpntAmbientLightSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << sOld;
        const std::string sWhat = "light part 1." + std::to_string(c.m_uBase);
        // Only the 1.6 text carries a locator of the light's own, and it loads as a world
        // attachment. The earlier layouts have neither that locator nor a node part and end up
        // attached locally.
        EXPECT_EQ(oIn.m_eAttachMode, c.m_bWorld ? oSEntityCpnt3dNodeAttachMode::WorldAttach
                                                : oSEntityCpnt3dNodeAttachMode::LocalAttach)
            << sWhat;
        ExpectColor(oIn.m_oColorPicker.m_oDefaultValue.AsColor(),
                    c.m_bFixedColor ? oCColor(0.5f, 0.25f, 1.0f, 1.0f) : oCColor(0.2f, 0.4f, 0.6f, 1.0f), sWhat);
        EXPECT_EQ(oIn.m_oIntensityPicker.m_oDefaultValue.AsFloat(), c.m_bFixedColor ? 3.0f : 2.5f) << sWhat;
        // A fixed colour from an old file becomes the picker's default value with no output
        // chosen, so the picker is not bound to a node.
        EXPECT_EQ(oIn.m_oColorPicker.m_iOutputId, oCEntityCpntValuePicker::NoOutput) << sWhat;
        EXPECT_TRUE(oIn.m_bCastShadows) << sWhat;
        EXPECT_EQ(oIn.m_uShadowMapGroup, 9u) << sWhat;
        EXPECT_EQ(oIn.m_uSceneLightWord, 1u) << sWhat;
        EXPECT_EQ(oIn.m_fSceneLightFloat, 0.75f) << sWhat;
        EXPECT_EQ(oIn.m_rLightMaterial.IsEmpty(), !c.m_bMaterial) << sWhat;
        EXPECT_EQ(oIn.m_iSceneLightByte, c.m_iByte) << sWhat;
        EXPECT_EQ(oIn.m_eRenderMask, c.m_iMask) << sWhat;
        EXPECT_EQ(oIn.m_bKeepLastShadow, c.m_bKeep) << sWhat;
        // Written again, the light is of the current layout.
        oCEntityCpntAmbientLightSettings oAgain;
        // Loading the rewritten text and saving it once more must give the same text, so the
        // converted settings are stable after one upgrade.
        ASSERT_TRUE(oLoadText(oSaveText(&oIn), &oAgain)) << sWhat;
        EXPECT_EQ(oSaveText(&oAgain), oSaveText(&oIn)) << sWhat;
    }
    // Render masks outside 0..3, a negative one too, fail the read.
    oSTextMembers oMembers(sText);
    // 19 + 2 pickers + 7 plain members = 28. The check that follows pins this index to the saved
    // mask 2, so a shifted layout stops the test here instead of spoiling another member and
    // failing the read for the wrong reason.
    const std::size_t uMask = s_uLightStart + 2 + 7;
    ASSERT_EQ(oMembers.m_vMembers[uMask], "i|(null)=2\n") << sText;
    for (const char* pMask : {"i|(null)=4\n", "i|(null)=-1\n"})
    {
        // Each bad value goes into a fresh copy of the good text, so the mask is the only
        // difference.
        oSTextMembers oBad(sText);
        oBad.m_vMembers[uMask] = pMask;
        oCEntityCpntAmbientLightSettings oIn;
        EXPECT_FALSE(oLoadText(oBad.Join(), &oIn)) << pMask;
    }
    EXPECT_EQ(oSaved.GetSortPriority(), 500);
}

// Rebuilds the eight directional members for each version line by line, following the version
// limits below, while the base, node and light parts stay current.
TEST(oCEntityCpntDirectionalLightSettings, EveryStoredVersionReads)
{
    oCEntityCpntDirectionalLightSettings oSaved;
    oSaved.m_fNear = 2.0f;
    oSaved.m_fFar = 50.0f;
    oSaved.m_v2Extent = oCVec2(30.0f, 40.0f);
    oSaved.m_fRange = 70.0f;
    oSaved.m_eProjectionMode = 1;
    oSaved.m_bLightOnlyInExtent = true;
    oSaved.m_bRangeAsBoxEnd = true;
    const std::string sText = oSaveText(&oSaved);
    {
        oCEntityCpntDirectionalLightSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oIn));
        EXPECT_EQ(oSaveText(&oIn), sText);
    }
    Seed<oCEntityCpntDirectionalLightSettings>("directional-1.12-text", sText, s_u8DirectionalSeed);
    constexpr std::size_t uKindMembers = 8;
    {
        oSTextMembers oMembers(sText);
        // 19 + 11 + 8 = 38 root members. WithKindMembers cuts the last eight, so a different total
        // would mean it removes the wrong ones.
        ASSERT_EQ(oMembers.m_vMembers.size(), s_uLightStart + 11 + uKindMembers) << sText;
    }
    struct oSCase
    {
        std::uint32_t m_uVersion;
        bool m_bLegacy; // the projection flag of the files up to 1.9
        float m_fWidth;
        float m_fRange;
        std::int32_t m_iMode;
        bool m_bOnlyInExtent;
        bool m_bRangeAsBoxEnd;
    };
    // Up to 1.9 one stored flag decides two settings: set, it gives projection mode 1 without the
    // extent limit; clear, mode 0 with the limit. From 1.10 both are stored. A range missing from
    // the text loads as 100.
    const oSCase aCases[] = {
        {11, false, 30.0f, 70.0f, 1, true, true},   {10, false, 30.0f, 70.0f, 1, true, false},
        {9, true, 30.0f, 70.0f, 1, false, false},   {9, false, 30.0f, 70.0f, 0, true, false},
        {8, true, 30.0f, 70.0f, 1, false, false},   {7, true, 30.0f, 100.0f, 1, false, false},
        {6, false, 40.0f, 100.0f, 0, true, false},  {4, true, 40.0f, 100.0f, 1, false, false},
        {3, false, 40.0f, 100.0f, 0, true, false},  {2, true, 40.0f, 100.0f, 1, false, false},
        {0, false, 40.0f, 100.0f, 0, true, false},
    };
    for (const oSCase& c : aCases)
    {
        const std::uint32_t v = c.m_uVersion;
        std::string sLines = "f|(null)=2\nf|(null)=50\n";
        // Before 1.7 a single value stood for both sides of the extent, so 40 loads as 40 x 40
        // instead of 30 x 40.
        sLines += v >= 7 ? "f|(null)=30\nf|(null)=40\n" : "f|(null)=40\n";
        if (v <= 9)
            sLines += c.m_bLegacy ? "b|(null)=1\n" : "b|(null)=0\n";
        // These flags are present up to 1.11, one at first, a second from 1.3 and a third from
        // 1.4. No expectation depends on them, but they must be consumed or the members after them
        // would be misread.
        if (v <= 11)
            sLines += std::string("b|(null)=1\n") + (v >= 3 ? "b|(null)=1\n" : "") + (v >= 4 ? "b|(null)=1\n" : "");
        // Stored from 1.5 to 1.8 and not kept. The odd value 123 would show if it were taken for
        // the range, which must be 70 at 1.8 and 100 before that.
        if (v >= 5 && v <= 8)
            sLines += "f|(null)=123\n";
        if (v >= 8)
            sLines += "f|(null)=70\n";
        if (v >= 10)
            sLines += "i|(null)=1\nb|(null)=1\n";
        // The box end flag is stored from 1.11 on, so the 1.10 row expects false although the
        // settings behind sText have it set.
        if (v >= 11)
            sLines += "b|(null)=1\n";
        const std::string sOld = WithKindVersion(WithKindMembers(sText, uKindMembers, sLines),
                                                 oCEntityCpntDirectionalLightSettings::ClassId, 12, v);
        const std::string sWhat = "directional 1." + std::to_string(v) + (c.m_bLegacy ? " legacy" : "");
        Seed<oCEntityCpntDirectionalLightSettings>("directional-1." + std::to_string(v) + (c.m_bLegacy ? "-legacy" : "") + "-text", sOld,
             s_u8DirectionalSeed);
        oCEntityCpntDirectionalLightSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << sWhat << "\n" << sOld;
        EXPECT_EQ(oIn.m_fNear, 2.0f) << sWhat;
        EXPECT_EQ(oIn.m_fFar, 50.0f) << sWhat;
        EXPECT_EQ(oIn.m_v2Extent.m_fX, c.m_fWidth) << sWhat;
        EXPECT_EQ(oIn.m_v2Extent.m_fY, 40.0f) << sWhat;
        EXPECT_EQ(oIn.m_fRange, c.m_fRange) << sWhat;
        EXPECT_EQ(oIn.m_eProjectionMode, c.m_iMode) << sWhat;
        EXPECT_EQ(oIn.m_bLightOnlyInExtent, c.m_bOnlyInExtent) << sWhat;
        EXPECT_EQ(oIn.m_bRangeAsBoxEnd, c.m_bRangeAsBoxEnd) << sWhat;
    }
    // Projection modes outside 0..1 fail the read, a negative one too.
    for (const char* pMode : {"i|(null)=2\n", "i|(null)=-1\n"})
    {
        oSTextMembers oBad(sText);
        // Counted from the end: projection mode, extent limit, box end flag. The check makes sure
        // the member about to be spoilt is the mode.
        ASSERT_EQ(oBad.m_vMembers[oBad.m_vMembers.size() - 3], "i|(null)=1\n");
        oBad.m_vMembers[oBad.m_vMembers.size() - 3] = pMode;
        oCEntityCpntDirectionalLightSettings oIn;
        EXPECT_FALSE(oLoadText(oBad.Join(), &oIn)) << pMode;
    }
    // Older files name the light's base the component base, for every kind.
    oCEntityCpntDirectionalLightSettings oOld;
    // WithLightPartAt leaves the kind's own members alone, so the range 70 must survive while the
    // attachment changes to the world.
    ASSERT_TRUE(oLoadTextBothForms(WithLightPartAt(sText, 6), &oOld));
    EXPECT_EQ(oOld.m_fRange, 70.0f);
    EXPECT_EQ(oOld.m_eAttachMode, oSEntityCpnt3dNodeAttachMode::WorldAttach);
}

// Old spot and omni texts hold a locator and plain floats where the current ones hold pickers. The
// omni half also flips a static switch that decides whether old files are read with falloff
// members.
TEST(oCEntityCpntSpotAndOmniLightSettings, OlderFilesKeepFixedValuesAndTheProductDecidesTheOmniFalloff)
{
    oCEntityCpntSpotLightSettings oSpot;
    const std::string sSpot = oSaveText(&oSpot);
    Seed<oCEntityCpntSpotLightSettings>("spot-1.1-text", sSpot, s_u8SpotSeed);
    // The node-component locator of the node part, as the older files
    // stored one of their own.
    const std::string sOldLocator = oSTextMembers(sSpot).m_vMembers[s_uBaseMembers + 1];
    {
        // The two pickers give way to the locator and the fixed range 7 and angle 0.5, which must
        // come back as picker defaults with no output bound.
        const std::string sOld = WithKindVersion(
            WithKindMembers(sSpot, 2, sOldLocator + "f|(null)=7\nf|(null)=0.5\n"),
            oCEntityCpntSpotLightSettings::ClassId, 1, 0);
        Seed<oCEntityCpntSpotLightSettings>("spot-1.0-text", sOld, s_u8SpotSeed);
        oCEntityCpntSpotLightSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << sOld;
        EXPECT_EQ(oIn.m_oRangePicker.m_oDefaultValue.AsFloat(), 7.0f);
        EXPECT_EQ(oIn.m_oAnglePicker.m_oDefaultValue.AsFloat(), 0.5f);
        EXPECT_EQ(oIn.m_oRangePicker.m_iOutputId, oCEntityCpntValuePicker::NoOutput);
        EXPECT_EQ(oIn.m_oAnglePicker.m_iOutputId, oCEntityCpntValuePicker::NoOutput);
    }
    oCEntityCpntOmniLightSettings oOmni;
    // Neither value is the default (0 and 2) nor the one used in the old texts (8 and 3), so the
    // three sources can be told apart.
    oOmni.m_fFalloffDistance = 1.5f;
    oOmni.m_fFalloffControl = 4.0f;
    const std::string sOmni = oSaveText(&oOmni);
    Seed<oCEntityCpntOmniLightSettings>("omni-1.4-text", sOmni, s_u8OmniSeed);
    {
        oCEntityCpntOmniLightSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(sOmni, &oIn));
        EXPECT_EQ(oSaveText(&oIn), sOmni);
    }
    struct oSCase
    {
        std::uint32_t m_uVersion;
        bool m_bProductHasFalloff;
        float m_fDistance;
        float m_fControl;
    };
    // A falloff value absent from the text takes its default, distance 0 or control 2. With the
    // switch off, even 1.3 is read as holding only the locator and the range.
    const oSCase aCases[] = {
        {3, true, 8.0f, 3.0f}, {2, true, 8.0f, 3.0f}, {1, true, 8.0f, 2.0f}, {0, true, 0.0f, 2.0f},
        {3, false, 0.0f, 2.0f}, {1, false, 0.0f, 2.0f},
    };
    for (const oSCase& c : aCases)
    {
        std::string sLines = sOldLocator + "f|(null)=5\n";
        if (c.m_bProductHasFalloff && c.m_uVersion >= 1)
            sLines += "f|(null)=8\n";
        if (c.m_bProductHasFalloff && c.m_uVersion >= 2)
            sLines += "f|(null)=3\n";
        const std::string sOld = WithKindVersion(WithKindMembers(sOmni, 3, sLines),
                                                 oCEntityCpntOmniLightSettings::ClassId, 4, c.m_uVersion);
        const std::string sWhat = "omni 1." + std::to_string(c.m_uVersion) + (c.m_bProductHasFalloff ? "" : " other");
        // Seed names carry the version but not the product, so writing the other form too would
        // overwrite the seed of the same version.
        if (c.m_bProductHasFalloff)
            Seed<oCEntityCpntOmniLightSettings>("omni-1." + std::to_string(c.m_uVersion) + "-text", sOld, s_u8OmniSeed);
        // The switch is static and applies to every omni load that follows, so it has to match the
        // text just built.
        oCEntityCpntOmniLightSettings::SetOldFilesHaveFalloff(c.m_bProductHasFalloff);
        oCEntityCpntOmniLightSettings oIn;
        const bool bLoaded = oLoadTextBothForms(sOld, &oIn);
        // Restored before the assertion, because a failed ASSERT leaves the test at once and would
        // carry the changed switch into later tests.
        oCEntityCpntOmniLightSettings::SetOldFilesHaveFalloff(true);
        ASSERT_TRUE(bLoaded) << sWhat << "\n" << sOld;
        EXPECT_EQ(oIn.m_oRangePicker.m_oDefaultValue.AsFloat(), 5.0f) << sWhat;
        EXPECT_EQ(oIn.m_fFalloffDistance, c.m_fDistance) << sWhat;
        EXPECT_EQ(oIn.m_fFalloffControl, c.m_fControl) << sWhat;
    }
}

// Activation is what copies the settings: the light sits under the component's node, and that node
// stays disabled until the request.
TEST(oIEntityCpntLight, ActivationCopiesTheSettingsIntoTheSceneLightBelowTheNode)
{
    oSVisualEntity e;
    auto* p = e.Add<oCEntityCpntAmbientLightSettings>("Light");
    p->m_oColorPicker.m_oDefaultValue.SetColor(oCColor(0.2f, 0.4f, 0.6f, 1.0f));
    p->m_oIntensityPicker.m_oDefaultValue.SetFloat(0.0f);
    p->m_bCastShadows = true;
    p->m_uShadowMapGroup = 9;
    p->m_uSceneLightWord = 1;
    p->m_fSceneLightFloat = 0.75f;
    p->m_iSceneLightByte = 0x1FE;
    p->m_eRenderMask = 1;
    p->m_bKeepLastShadow = true;
    e.Spawn();
    auto* pLight = e.Named<oCEntityCpntAmbientLight>("Light");
    ASSERT_NE(pLight, nullptr);
    // A reference held across activation, so the checks below see the component's own light being
    // updated in place.
    const oC3dAmbientLight& rLight = pLight->GetLight();
    EXPECT_EQ(rLight.GetParent(), &pLight->GetNode());
    EXPECT_EQ(pLight->GetSceneLight(), &pLight->GetLight());
    EXPECT_FALSE(pLight->GetNode().IsEnabled());
    pLight->RequestActivate();
    EXPECT_TRUE(pLight->GetNode().IsEnabled());
    ExpectColor(rLight.m_cColor, oCColor(0.2f, 0.4f, 0.6f, 1.0f), "colour");
    // Intensity 0 is a dark light, not a hidden one.
    EXPECT_EQ(rLight.m_fDiffuseIntensity, 0.0f);
    EXPECT_TRUE(rLight.m_bCastsShadows);
    EXPECT_EQ(rLight.m_uFurtherSetting, 9u);
    EXPECT_EQ(rLight.m_uShadowDepthSetting, 1u);
    // The first shadow parameter is a fixed 0.00001; the float from the settings goes into the
    // second.
    EXPECT_EQ(rLight.m_afShadowParams[0], 0.00001f);
    EXPECT_EQ(rLight.m_afShadowParams[1], 0.75f);
    // Only the low byte reaches the light: 0x1FE is stored whole in the settings but arrives as
    // 0xFE.
    EXPECT_EQ(rLight.m_au8FurtherSettings[0], 0xFEu);
    EXPECT_EQ(rLight.m_uPipelineMask, 1u);
    EXPECT_TRUE(rLight.m_bKeepShadowInputs);
    EXPECT_EQ(rLight.m_pAttachedResource, nullptr);
    EXPECT_EQ(rLight.m_iKind, oC3dLightBase::KindAmbient);
    pLight->RequestDeactivate();
    EXPECT_FALSE(pLight->GetNode().IsEnabled());
}

// The constants differ from the pickers' own defaults (red against white, 2 against 1), so the
// first checks prove that the values come from the nodes.
TEST(oIEntityCpntLight, ColourAndIntensityFollowTheirValuesWhileActiveAndAtTheNextActivation)
{
    oSVisualEntity e;
    e.AddConstant("Colour", oCEntityValueUnion(1.0f, 0.0f, 0.0f, 1.0f));
    e.AddConstant("Power", oCEntityValueUnion(2.0f));
    auto* p = e.Add<oCEntityCpntOmniLightSettings>("Light");
    p->m_oColorPicker = NodePicker("Colour", oCEntityValueUnion(1.0f, 1.0f, 1.0f, 1.0f));
    p->m_oIntensityPicker = NodePicker("Power", oCEntityValueUnion(1.0f));
    e.Spawn();
    auto* pLight = e.Named<oCEntityCpntOmniLight>("Light");
    ASSERT_NE(pLight, nullptr);
    const oC3dOmniLight& rLight = pLight->GetLight();
    pLight->RequestActivate();
    ExpectColor(rLight.m_cColor, oCColor(1.0f, 0.0f, 0.0f, 1.0f), "activated");
    EXPECT_EQ(rLight.m_fDiffuseIntensity, 2.0f);
    e.Push("Colour", oCEntityValueUnion(0.0f, 1.0f, 0.0f, 1.0f));
    e.Push("Power", oCEntityValueUnion(3.0f));
    ExpectColor(rLight.m_cColor, oCColor(0.0f, 1.0f, 0.0f, 1.0f), "changed while active");
    EXPECT_EQ(rLight.m_fDiffuseIntensity, 3.0f);
    pLight->RequestDeactivate();
    // A push while inactive leaves the light green. The next activation reads the current node
    // value, so the blue is delayed and not lost.
    e.Push("Colour", oCEntityValueUnion(0.0f, 0.0f, 1.0f, 1.0f));
    ExpectColor(rLight.m_cColor, oCColor(0.0f, 1.0f, 0.0f, 1.0f), "changed while inactive");
    pLight->RequestActivate();
    ExpectColor(rLight.m_cColor, oCColor(0.0f, 0.0f, 1.0f, 1.0f), "at the next activation");
}

TEST(oIEntityCpntLight, EachKindMapsItsOwnSettings)
{
    {
        struct oSCase
        {
            oCVec2 m_v2Extent;
            float m_fWidth;
            float m_fHeight;
        };
        // Widths of 0 and -3 become 1 while 0.5 is kept; a height of 0.25 becomes 1. Ordinary
        // sizes such as 20 x 30 pass through unchanged.
        for (const oSCase& c : {oSCase{oCVec2(0.0f, 50.0f), 1.0f, 50.0f}, oSCase{oCVec2(0.5f, 50.0f), 0.5f, 50.0f},
                                oSCase{oCVec2(-3.0f, 0.25f), 1.0f, 1.0f}, oSCase{oCVec2(20.0f, 30.0f), 20.0f, 30.0f}})
        {
            oSVisualEntity e;
            auto* p = e.Add<oCEntityCpntDirectionalLightSettings>("Sun");
            p->m_v2Extent = c.m_v2Extent;
            p->m_fNear = 3.0f;
            p->m_fFar = 60.0f;
            // The range 80 lies beyond the far distance 60, so the end of the shadow box shows
            // which of the two was used.
            p->m_fRange = 80.0f;
            p->m_eProjectionMode = 1;
            p->m_bLightOnlyInExtent = true;
            p->m_bRangeAsBoxEnd = true;
            e.Spawn();
            auto* pSun = e.Named<oCEntityCpntDirectionalLight>("Sun");
            ASSERT_NE(pSun, nullptr);
            pSun->RequestActivate();
            const oC3dDirectionalLight& r = pSun->GetLight();
            const std::string sWhat = std::to_string(c.m_v2Extent.m_fX) + " x " + std::to_string(c.m_v2Extent.m_fY);
            EXPECT_EQ(r.m_fShadowWidth, c.m_fWidth) << sWhat;
            EXPECT_EQ(r.m_fShadowHeight, c.m_fHeight) << sWhat;
            EXPECT_EQ(r.m_fShadowNear, 3.0f) << sWhat;
            EXPECT_EQ(r.m_fShadowFar, 60.0f) << sWhat;
            EXPECT_EQ(r.m_fFarOverride, 80.0f) << sWhat;
            EXPECT_TRUE(r.m_bFarOverrideEnabled) << sWhat;
            EXPECT_EQ(r.m_uShadowMode, 1u) << sWhat;
            EXPECT_TRUE(r.m_bBounded) << sWhat;
            // The range ends the box.
            EXPECT_EQ(r.GetShadowBox().m_v3Max.m_fZ, 80.0f) << sWhat;
        }
    }
    {
        oSVisualEntity e;
        e.AddConstant("Reach", oCEntityValueUnion(5.0f));
        auto* p = e.Add<oCEntityCpntOmniLightSettings>("Lamp");
        p->m_oRangePicker = NodePicker("Reach", oCEntityValueUnion(1.0f));
        p->m_fFalloffDistance = 8.0f;
        p->m_fFalloffControl = 3.0f;
        e.Spawn();
        auto* pLamp = e.Named<oCEntityCpntOmniLight>("Lamp");
        ASSERT_NE(pLamp, nullptr);
        pLamp->RequestActivate();
        const oC3dOmniLight& r = pLamp->GetLight();
        EXPECT_EQ(r.m_fRadius, 5.0f);
        EXPECT_EQ(r.m_fDistMax, 5.0f);
        // The inner distance is the range minus the falloff distance, held at 0: 5 - 8 gives 0,
        // and after the push to 12 it is 12 - 8 = 4.
        EXPECT_EQ(r.m_fDistMin, 0.0f) << "the fade is wider than the range";
        EXPECT_EQ(r.m_fFalloff, 3.0f);
        // The deferred light layers light the sphere of the record's range.
        oSLightRecord oRecord;
        oRecord.FillFrom(r);
        EXPECT_EQ(oRecord.m_fRange, 5.0f);
        e.Push("Reach", oCEntityValueUnion(12.0f));
        EXPECT_EQ(r.m_fRadius, 12.0f);
        EXPECT_EQ(r.m_fDistMax, 12.0f);
        EXPECT_EQ(r.m_fDistMin, 4.0f);
        // The record has to be filled again after the push; its flat radius is then the inner
        // distance 4.
        oRecord.FillFrom(r);
        EXPECT_EQ(oRecord.m_fRange, 12.0f);
        EXPECT_EQ(oRecord.m_fFlatRadius, 4.0f);
        pLamp->RequestDeactivate();
        e.Push("Reach", oCEntityValueUnion(20.0f));
        EXPECT_EQ(r.m_fDistMax, 12.0f) << "no change while inactive";
    }
    {
        oSVisualEntity e;
        e.AddConstant("Reach", oCEntityValueUnion(6.0f));
        e.AddConstant("Cone", oCEntityValueUnion(0.3f));
        auto* p = e.Add<oCEntityCpntSpotLightSettings>("Spot");
        p->m_oRangePicker = NodePicker("Reach", oCEntityValueUnion(1.0f));
        p->m_oAnglePicker = NodePicker("Cone", oCEntityValueUnion(1.0f));
        e.Spawn();
        auto* pSpot = e.Named<oCEntityCpntSpotLight>("Spot");
        ASSERT_NE(pSpot, nullptr);
        pSpot->RequestActivate();
        EXPECT_EQ(pSpot->GetLight().m_fRange, 6.0f);
        // The picked angle goes into the half angle as it is, neither halved nor converted.
        EXPECT_EQ(pSpot->GetLight().m_fHalfAngle, 0.3f) << "radians as they are";
        e.Push("Reach", oCEntityValueUnion(9.0f));
        e.Push("Cone", oCEntityValueUnion(0.6f));
        EXPECT_EQ(pSpot->GetLight().m_fRange, 9.0f);
        EXPECT_EQ(pSpot->GetLight().m_fHalfAngle, 0.6f);
    }
}

// Calls the mapping through the base class reference to show that virtual dispatch reaches the
// derived light, without spawning or activating it.
TEST(oIEntityCpntLight, AGameLightDerivedFromTheDirectionalOneKeepsItsMapping)
{
    oSVisualEntity e;
    auto* p = e.Add<oCEntityCpntDirectionalLightSettings>("Sun");
    p->m_v2Extent = oCVec2(0.0f, 50.0f);
    p->m_eRenderMask = 2;
    // Keeps the entity's own light from starting by itself; the settings are shared with the game
    // light built below.
    p->m_bActivatedOnStart = false;
    e.Spawn();
    auto* pSun = e.Named<oCEntityCpntDirectionalLight>("Sun");
    ASSERT_NE(pSun, nullptr);
    // The same settings driving the game's own light class.
    oCTestGameLight oGame(p);
    oIEntityCpntLight& rBase = oGame;
    rBase.ApplyLightSettings();
    EXPECT_EQ(oGame.m_iApplied, 1);
    // Width 0 turning into 1 proves the directional mapping ran, the mask 2 proves the common
    // light settings were applied, and the specular power 7 that the derived step came afterwards.
    EXPECT_EQ(oGame.GetLight().m_fShadowWidth, 1.0f);
    EXPECT_EQ(oGame.GetLight().m_fShadowHeight, 50.0f);
    EXPECT_EQ(oGame.GetLight().m_uPipelineMask, 2u);
    EXPECT_EQ(oGame.GetLight().m_fSpecularPower, 7.0f);
}

// Two rounds of activation, movement and deactivation, so that registering again after a removal
// is covered too.
TEST(oIEntityCpntLight, AWorldAttachedLightUpdatesEachFrameAndRegistersOnce)
{
    oSVisualEntity e;
    auto* p = e.Add<oCEntityCpntOmniLightSettings>("Lamp");
    p->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    e.Spawn();
    auto* pLamp = e.Named<oCEntityCpntOmniLight>("Lamp");
    ASSERT_NE(pLamp, nullptr);
    EXPECT_TRUE(pLamp->NeedsTransformUpdate());
    for (int i = 0; i < 2; ++i)
    {
        pLamp->RequestActivate();
        // The repeated request must not add a second registration: the single deactivation below
        // has to take the light out of the post update.
        pLamp->RequestActivate();
        EXPECT_TRUE(pLamp->IsInPostUpdate()) << i;
        EXPECT_TRUE(pLamp->IsInPhase(oIEntityCpnt::oEPhase::Post)) << i;
        EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(4.0f, 0.0f, 1.0f)));
        // The entity has moved, and the light's world position is checked once a frame has run,
        // since a world attached light is brought up to date there.
        e.Frame(0.1f);
        ExpectNear(pLamp->GetLight().GetWorldTransform().GetTranslation(), oCVec3(4.0f, 0.0f, 1.0f), "lamp");
        pLamp->RequestDeactivate();
        EXPECT_FALSE(pLamp->IsInPostUpdate()) << i;
        // Back to the origin, so the move in the second round is a real change and not a position
        // left over from the first.
        EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3()));
    }
}

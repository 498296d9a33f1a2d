/*
 * Loads perception query settings from text in the layouts of older class versions and checks what
 * each conversion makes of them. The older forms come from current settings filled with values
 * that can be told apart: they are saved as text, then blocks are cut or inserted, versions
 * lowered and class names swapped. The result is loaded into fresh settings and compared field by
 * field. The same data can go out as seed files. Block positions are offsets into one particular
 * string, so an edit must use offsets that still hold in the text it changes.
 */
#include "oGpnQueryStoredForm.h"
#include "oGpnQueryTestKit.h"

#include "Engine/Entities/Perception/oCEntityCpntGpnDetector.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/Perception/oCEntityGpnDistanceScoreComputer.h"
#include "Engine/Entities/Perception/oCEntityGpnLosFilter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace oGpnQueryKit;
using namespace oGpnQueryStoredForm;

namespace
{
// Compares a picker's link and its default. One float stands for both kinds of default: for Bool,
// anything but zero means true, so callers can pass a bool directly. An unlinked picker is
// expected as the name "" with output -1.
void ExpectPicker(const oCEntityCpntValuePicker& a_rPicker, const char* a_pCpnt, int a_iOutput,
                  oCEntityValueUnion::oEType a_eTag, float a_fValue, const std::string& a_sWhat)
{
    EXPECT_EQ(a_rPicker.m_sCpntName.GetHash(), oCHashId(oSStringRef(a_pCpnt)).GetHash()) << a_sWhat;
    EXPECT_EQ(a_rPicker.m_iOutputId, a_iOutput) << a_sWhat;
    EXPECT_EQ(a_rPicker.m_oDefaultValue.GetTag(), a_eTag) << a_sWhat;
    if (a_eTag == oCEntityValueUnion::oEType::Bool)
        EXPECT_EQ(a_rPicker.m_oDefaultValue.AsBool(), a_fValue != 0.0f) << a_sWhat;
    else
        EXPECT_EQ(a_rPicker.m_oDefaultValue.AsFloat(), a_fValue) << a_sWhat;
}

constexpr auto s_eFloat = oCEntityValueUnion::oEType::Float;
constexpr auto s_eBool = oCEntityValueUnion::oEType::Bool;

// The written seeds, when the test is asked for them.
void Seed(const char* a_pName, const std::string& a_sText, std::uint8_t a_u8Selector)
{
    // Without the variable nothing is written, so an ordinary run leaves no files behind. The
    // stream does not create directories, so the one named must exist.
    const char* pDir = std::getenv("KORVEL_GPN_QUERY_SEEDS");
    if (pDir == nullptr)
        return;
    std::ofstream oOut(std::string(pDir) + "/" + a_pName, std::ios::binary);
    // One selector byte goes ahead of the data. Callers pass 5 for traverser settings, 6 for the
    // target computer, 7 for the detector and 0 for a whole template. The loads in the tests use
    // the data without this byte.
    oOut.put(char(a_u8Selector));
    oOut << a_sText;
}

// Marks the data as binary by setting the top bit of the selector, so 5 becomes 0x85; text seeds
// leave that bit clear.
void SeedBinary(const char* a_pName, oISerializable& a_rRoot, std::uint8_t a_u8Selector)
{
    const std::vector<uint8_t> v = oSaveBinary(&a_rRoot);
    Seed(a_pName, std::string(v.begin(), v.end()), std::uint8_t(a_u8Selector | 0x80));
}

std::string InConeText()
{
    // The three distances and angles differ, so a picker read from the wrong place shows up.
    // Enabled is set to false because the 1.0 read forces it to true, and a true here would hide
    // that.
    oCEntityGpnInConeTraverserSettings o;
    o.m_oMinDistance = FloatPicker(1.0f);
    o.m_oMaxDistance = FloatPicker(2.0f);
    o.m_oAngle = FloatPicker(3.0f);
    o.m_oEnabled.m_oDefaultValue.SetBool(false);
    return oSaveText(&o);
}
} // namespace

TEST(oIEntityGpnTraverserSettings, OlderLayoutsConvertTheirOriginAndFacingIntoTheLocator)
{
    const std::string sNow = InConeText();
    // Searching from the root's start passes over the class table and finds the traverser's own
    // locator.
    const std::size_t uLocator = FindBlock(sNow, "oCEntity3dLocatorSettings", RootStart(sNow));
    const std::string sBody = RootBody(sNow);
    const std::string sNoLocator = RootBody(EraseBlock(sNow, uLocator));
    struct oSCase
    {
        const char* m_pWhat;
        // The base class and the concrete kind carry separate minor versions in the file, and each
        // has its own conversion: the base's deals with the origin, the kind's with the facing.
        std::uint32_t m_uBase, m_uKind;
        std::string m_sBody;
        bool m_bEnabled;
        const char* m_pPositionRef;
        oSEntityLocatorPositionOverride m_ePosition;
        const char* m_pOrientationRef;
        oSEntityLocatorOrientationOverride m_eOrientation;
    };
    // Base 1.2: the origin (a picker naming an output, a node locator)
    // where the locator now stands; 1.0 and 1.1: neither. Kind 1.0: a
    // facing after the pickers.
    const std::string sOrigin = Picker(sNow, "Mover", 5, 3, 0.0f, false) + NodeLocator(sNow, "Body", "Hip");
    // With no component named and output -1, the value part counts as absent. The node part is the
    // same as above, so the result keeps the reference to "Body" but has no position override.
    const std::string sUnnamedOrigin = Picker(sNow, "", -1, 3, 0.0f, false) + NodeLocator(sNow, "Body", "Hip");
    // The text before the locator is untouched by the erase, so its offset, made relative to the
    // body's start, also marks the cut in the shortened body. Whatever goes between head and tail
    // stands exactly where the locator stood.
    const std::string sHead = sNoLocator.substr(0, uLocator - RootStart(sNow));
    const std::string sTail = sNoLocator.substr(uLocator - RootStart(sNow));
    // Other names and another output than the origin's ("Aim" with 7 against "Mover" with 5), so a
    // facing read as an origin would be noticed.
    const std::string sFacing = Picker(sNow, "Aim", 7, 3, 0.0f, false) + NodeLocator(sNow, "Head", "Eye");
    const std::string sUnnamedFacing = Picker(sNow, "", -1, 3, 0.0f, false) + NodeLocator(sNow, "Head", "Eye");
    const oSCase aCases[] = {
        {"current", 3, 1, sBody, false, "", oSEntityLocatorPositionOverride::None, "",
         oSEntityLocatorOrientationOverride::None},
        {"base 1.2, origin value", 2, 1, sHead + sOrigin + sTail, false, "Body",
         oSEntityLocatorPositionOverride::WorldPositionValue, "", oSEntityLocatorOrientationOverride::None},
        {"base 1.2, origin node only", 2, 1, sHead + sUnnamedOrigin + sTail, false, "Body",
         oSEntityLocatorPositionOverride::None, "", oSEntityLocatorOrientationOverride::None},
        {"base 1.1", 1, 1, sNoLocator, false, "", oSEntityLocatorPositionOverride::None, "",
         oSEntityLocatorOrientationOverride::None},
        // 1.0: the enabled default is forced true.
        {"base 1.0, kind 1.0, facing value", 0, 0, sNoLocator + sFacing, true, "",
         oSEntityLocatorPositionOverride::None, "Head", oSEntityLocatorOrientationOverride::WorldAtValue},
        {"base 1.0, kind 1.0, facing node", 0, 0, sNoLocator + sUnnamedFacing, true, "",
         oSEntityLocatorPositionOverride::None, "Head", oSEntityLocatorOrientationOverride::LocatorOrientation},
    };
    for (const oSCase& r : aCases)
    {
        // Both version changes come before the new body goes in. WithRootBody looks for the body's
        // start again in the text it is given, so it does not depend on offsets taken from the
        // earlier text.
        std::string s = SetVersion(sNow, "oIEntityGpnTraverserSettings", r.m_uBase);
        s = SetVersion(s, "oCEntityGpnInConeTraverserSettings", r.m_uKind);
        s = WithRootBody(s, r.m_sBody);
        Seed((std::string("traverser-kind-") + std::to_string(r.m_uBase) + "-" + std::to_string(r.m_uKind)).c_str(), s,
             5);
        oCEntityGpnInConeTraverserSettings o;
        ASSERT_TRUE(oLoadTextBothForms(s, &o)) << r.m_pWhat;
        EXPECT_EQ(o.m_oEnabled.m_oDefaultValue.AsBool(), r.m_bEnabled) << r.m_pWhat;
        // The pickers must come through unchanged in every row, which shows that the reader took
        // exactly the origin or facing it should and did not lose its place in the fields.
        ExpectPicker(o.m_oMinDistance, "", -1, s_eFloat, 1.0f, r.m_pWhat);
        ExpectPicker(o.m_oMaxDistance, "", -1, s_eFloat, 2.0f, r.m_pWhat);
        ExpectPicker(o.m_oAngle, "", -1, s_eFloat, 3.0f, r.m_pWhat);
        const oCEntity3dLocatorSettings& rLocator = o.m_oLocator;
        EXPECT_EQ(rLocator.m_oPositionRef.m_oCpnt.m_sSelection.GetHash(), oCHashId(oSStringRef(r.m_pPositionRef)).GetHash())
            << r.m_pWhat;
        EXPECT_EQ(rLocator.m_ePositionMode, r.m_ePosition) << r.m_pWhat;
        EXPECT_EQ(rLocator.m_oOrientationRef.m_oCpnt.m_sSelection.GetHash(),
                  oCHashId(oSStringRef(r.m_pOrientationRef)).GetHash())
            << r.m_pWhat;
        EXPECT_EQ(rLocator.m_eOrientationMode, r.m_eOrientation) << r.m_pWhat;
        // The value's output and the node's name are checked just where the override uses them; in
        // the other rows the mode and the selected component say enough.
        if (r.m_ePosition == oSEntityLocatorPositionOverride::WorldPositionValue)
        {
            EXPECT_EQ(rLocator.m_oPositionValue.m_iOutputId, 5) << r.m_pWhat;
            EXPECT_EQ(std::string(rLocator.m_oPositionRef.m_sName.GetText()), "Hip") << r.m_pWhat;
        }
        if (r.m_eOrientation == oSEntityLocatorOrientationOverride::WorldAtValue)
            EXPECT_EQ(rLocator.m_oOrientationValue.m_iOutputId, 7) << r.m_pWhat;
    }
}

// Files may also carry a class under an earlier name. The first half combines an old name with an
// old layout; the second changes the name alone and keeps the current layout.
TEST(oIEntityGpnTraverserSettings, OldClassNamesAndTheBestFacingWeightsAfterAnOldFacingRead)
{
    oCEntityGpnBestFacingTraverserSettings oFacing;
    oFacing.m_fAngleWeight = 2.0f;
    oFacing.m_fDistanceWeight = 3.0f;
    std::string s = oSaveText(&oFacing);
    // Version 1.0 of the kind: a facing between the pickers and the weights.
    const std::string sBody = RootBody(s);
    // The weights 2 and 3 are searched from the end because they close the body. Angle comes first
    // here, the reverse of the order in the old single-traverser component below.
    const std::size_t uWeights = sBody.rfind("f|(null)=2\nf|(null)=3\n");
    ASSERT_NE(uWeights, std::string::npos);
    // The version is changed before the class is renamed, since SetVersion finds the class by the
    // name it is given and that name is gone after the swap.
    std::string sOld = SetVersion(s, "oCEntityGpnBestFacingTraverserSettings", 0);
    sOld = WithRootBody(sOld, sBody.substr(0, uWeights) + Picker(s, "", -1, 3, 0.0f, false) +
                                  NodeLocator(s, "Head", "Eye") + sBody.substr(uWeights));
    sOld = oReplaceFirst(sOld, "=oCEntityGpnBestFacingTraverserSettings[", "=oCGpnDetectorFacingTraverserSettings[");
    Seed("traverser-facing-1.0-old-name", sOld, 5);
    oCEntityGpnBestFacingTraverserSettings o;
    ASSERT_TRUE(oLoadTextBothForms(sOld, &o));
    EXPECT_EQ(o.m_fAngleWeight, 2.0f);
    EXPECT_EQ(o.m_fDistanceWeight, 3.0f);
    // The inserted facing had an unlinked value, so the locator takes its orientation from the
    // referenced node, as in the "facing node" row of the test above.
    EXPECT_EQ(o.m_oLocator.m_eOrientationMode, oSEntityLocatorOrientationOverride::LocatorOrientation);
    // The closest kind stored under its old name.
    oCEntityGpnClosestTraverserSettings oClosest;
    oClosest.m_oMaxDistance = FloatPicker(4.0f);
    const std::string sClosest = oReplaceFirst(oSaveText(&oClosest), "=oCEntityGpnClosestTraverserSettings[",
                                               "=oCGpnDetectorClosestTraverserSettings[");
    oCEntityGpnClosestTraverserSettings oRead;
    ASSERT_TRUE(oLoadTextBothForms(sClosest, &oRead));
    EXPECT_EQ(oRead.m_oMaxDistance.m_oDefaultValue.AsFloat(), 4.0f);
}

TEST(oCEntityGpnTraverserCommonSettings, OlderFilesTakeTheSwitchesFromThePlaceholders)
{
    oCEntityGpnTraverserCommonSettings oCommon;
    oCommon.m_fMaxHeight = 2.0f;
    const std::string s = oSaveText(&oCommon);
    const std::string sPlaceholders = "b|(null)=0\nf|(null)=2\nf|(null)=-0.5\nb|(null)=0\nb|(null)=1\n";
    ASSERT_NE(s.find(sPlaceholders), std::string::npos);
    // The two switches saved as off are turned on, while the value pickers keep their default of
    // false. A true after loading can then only have come from a switch, and a false only from a
    // picker.
    const std::string sSet = oReplaceFirst(s, sPlaceholders, "b|(null)=1\nf|(null)=2\nf|(null)=-0.5\nb|(null)=1\nb|(null)=1\n");
    const std::size_t uRoot = RootStart(sSet);
    // Counting starts at 0, so this is the root's second value picker, the line-of-sight one;
    // number 2 is the height range. The height picker is missing from 1.1, and both are missing
    // from 1.0.
    const std::size_t uLos = FindBlock(sSet, "oCEntityCpntValuePicker", uRoot, 1);
    const std::string s11 = SetVersion(EraseBlock(sSet, FindBlock(sSet, "oCEntityCpntValuePicker", uRoot, 2)),
                                       "oCEntityGpnTraverserCommonSettings", 1);
    // The later block is erased first; that keeps uLos valid for the second cut, because nothing
    // ahead of it has moved.
    const std::string s10 = SetVersion(EraseBlock(EraseBlock(sSet, FindBlock(sSet, "oCEntityCpntValuePicker", uRoot, 2)), uLos),
                                       "oCEntityGpnTraverserCommonSettings", 0);
    struct oSCase
    {
        const char* m_pWhat;
        std::string m_sText;
        bool m_bLos, m_bHeight;
    } const aCases[] = {{"1.2", SetVersion(sSet, "oCEntityGpnTraverserCommonSettings", 2), false, false},
                        {"1.1", s11, false, true},
                        {"1.0", s10, true, true}};
    for (const oSCase& r : aCases)
    {
        oCEntityGpnTraverserCommonSettings o;
        ASSERT_TRUE(oLoadTextBothForms(r.m_sText, &o)) << r.m_pWhat;
        EXPECT_EQ(o.m_fMaxHeight, 2.0f) << r.m_pWhat;
        ExpectPicker(o.m_oLegacyLineOfSight, "", -1, s_eBool, r.m_bLos, r.m_pWhat);
        ExpectPicker(o.m_oUseHeightRange, "", -1, s_eBool, r.m_bHeight, r.m_pWhat);
    }
}

namespace
{
// Traverser settings of GPN Id 3, codes any [1] and all [0, 2], with one
// around traverser; the old line-of-sight value and origin as given.
std::string ComponentText(const oCEntityCpntValuePicker& a_rLos)
{
    // The origin is written only to the two legacy fields and not to the traverser's own locator.
    // A traverser that has "Body" after loading must therefore have received it from the
    // conversion.
    oCEntityCpntGpnTraverserSettings o;
    o.m_oCommon.m_oGpnFilter.m_iGpnId = 3;
    o.m_oCommon.m_oGpnFilter.m_vAnyConditions.Add(1);
    o.m_oCommon.m_oGpnFilter.m_vAllConditions.Add(0);
    o.m_oCommon.m_oGpnFilter.m_vAllConditions.Add(2);
    o.m_oCommon.m_oLegacyLineOfSight = a_rLos;
    oCEntityValueUnion oOrigin;
    oOrigin.SetVec3(oCVec3());
    o.m_oCommon.m_oLegacyOriginValue = SourcePicker("Mover", 5, oOrigin);
    o.m_oCommon.m_oLegacyOriginNode.m_oCpnt.SetSelectionText(oCString("Body"));
    AddAround(o, 6.0f);
    return oSaveText(&o);
}

// The text without the filters' (empty) vector, at version 1.<minor>.
std::string WithoutFilters(const std::string& a_s, std::uint32_t a_uMinor)
{
    std::string sBody = RootBody(a_s);
    // The filters are the last thing stored in the root, so the last empty vector is theirs, and
    // the erase without a length runs to the end of the body. This holds only while the settings
    // have no filter; with one, the text searched for would not be theirs.
    const std::size_t u = sBody.rfind("u|Vector.Length=0\n");
    EXPECT_NE(u, std::string::npos);
    sBody.erase(u);
    return SetVersion(WithRootBody(a_s, sBody), "oCEntityCpntGpnTraverserSettings", a_uMinor);
}

// The old single-traverser layout at version 1.<minor> of kind a_iKind:
// Id 3; A "A"/1 (1.5); B "B"/2 (2.5); origin node "Body"; heights 2 and
// -1; own entity not ignored; the line-of-sight switch, the ignore-radius
// switch and the height switch on; C "C"/3 (3.5); D "D"/4 (4.5); E 7; G 8;
// the codes.
std::string OldComponentText(std::uint32_t a_uMinor, int a_iKind)
{
    const std::string s = ComponentText(oCEntityCpntValuePicker());
    const std::string sBody = RootBody(s);
    // What stands before the common settings belongs to the component's base and is kept as it is.
    // From there on the body is written anew, starting with the bare Id.
    const std::size_t uCommon = FindBlock(s, "oCEntityGpnTraverserCommonSettings", RootStart(s)) - RootStart(s);
    std::string sOld = sBody.substr(0, uCommon) + "i|(null)=3\n";
    // Each condition names the version that brought a field, but the blocks follow the order in
    // the file. The switch of 1.14, for example, stands ahead of the one from 1.13, so a new block
    // has to go where the reader expects it and not at the end.
    if (a_uMinor >= 8)
        sOld += Picker(s, "A", 1, 0, 1.5f, false);
    sOld += Picker(s, "B", 2, 0, 2.5f, false) + NodeLocator(s, "Body", "Hip");
    if (a_uMinor >= 12)
        sOld += NodeLocator(s, "Dropped", "Dropped");
    // The one part that disappears with a later version: files up to 1.4 hold these two component
    // pickers, later ones do not.
    if (a_uMinor <= 4)
    {
        const std::string sCpnt = oLocatorStoredForm::ClassIndex(s, "oCEntityCpntPicker");
        sOld += CpntPicker(sCpnt, "Dropped") + CpntPicker(sCpnt, "Dropped");
    }
    if (a_uMinor >= 2)
        sOld += "b|(null)=1\n";
    if (a_uMinor >= 1)
        sOld += "f|(null)=2\nf|(null)=-1\n";
    if (a_uMinor >= 3)
        sOld += "b|(null)=0\n";
    if (a_uMinor >= 14)
        sOld += "b|(null)=1\n";
    if (a_uMinor >= 13)
        sOld += "b|(null)=1\n";
    // Below 1.4 no kind is stored, and a_iKind has no effect on the text.
    if (a_uMinor >= 4)
        sOld += "i|(null)=" + std::to_string(a_iKind) + "\n";
    if (a_uMinor >= 6)
        sOld += Picker(s, "C", 3, 0, 3.5f, false);
    if (a_uMinor >= 7)
        sOld += Picker(s, "D", 4, 0, 4.5f, false);
    if (a_uMinor >= 9)
        sOld += "f|(null)=7\nf|(null)=8\n";
    if (a_uMinor >= 10)
        sOld += Picker(s, "", -1, 0, 0.0f, false) + Picker(s, "", -1, 0, 0.0f, false);
    if (a_uMinor >= 11)
    {
        // The codes as the filter stores them: after its Id, before its
        // (empty) named flags.
        const std::vector<std::string> vFilter = Lines(BlockAt(s, FindBlock(s, "oCGpnFilter")));
        // The first three lines of the block are its head, the opening brace and the Id; the last
        // two are the empty vector of named flags and the closing brace. What is left are the two
        // code vectors.
        sOld += Join(std::vector<std::string>(vFilter.begin() + 3, vFilter.end() - 2));
    }
    // The old file holds no traverser objects.
    std::string sFile = SetVersion(WithRootBody(s, sOld), "oCEntityCpntGpnTraverserSettings", a_uMinor);
    // The traverser object has to go in three places that must agree: its block, the object count
    // and its line in the object list. The search includes the preceding line break and the + 1
    // steps over it, so the line before stays whole.
    const std::size_t uObject = sFile.find("\nSingleObject0=C") + 1;
    sFile.erase(uObject, oLocatorStoredForm::ObjectEnd(sFile, uObject) - uObject);
    sFile = oReplaceFirst(sFile, "*Objects=1\n", "*Objects=0\n");
    const std::size_t uList = sFile.find("*SingleObject0=");
    return sFile.erase(uList, sFile.find('\n', uList) + 1 - uList);
}
} // namespace

// A link is enough to make a filter, even with a default of false, and so is an unlinked default
// of true. An unlinked false makes none. The origin moves into the traverser's locator at 1.15 but
// stays out of it at 1.16.
TEST(oCEntityCpntGpnTraverserSettings, Versions15And16MakeTheOldLineOfSightAFilterAnd15TheOriginEachTraversers)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::uint32_t m_uMinor;
        oCEntityCpntValuePicker m_oLos;
        bool m_bFilter;
        bool m_bOrigin;
    } const aCases[] = {
        {"1.16 linked", 16, SourcePicker("Sight", 9, oCEntityValueUnion(false)), true, false},
        {"1.16 true", 16, SourcePicker("", -1, oCEntityValueUnion(true)), true, false},
        {"1.16 false, unlinked", 16, SourcePicker("", -1, oCEntityValueUnion(false)), false, false},
        {"1.15 linked", 15, SourcePicker("Sight", 9, oCEntityValueUnion(false)), true, true},
    };
    {
        // The current form with every kind and a filter, for the fuzz seeds.
        oCEntityCpntGpnTraverserSettings oAll;
        // Nothing in this block is asserted. The versions in the seed names are written out by
        // hand, so they do not follow when a class version is raised.
        AddAround(oAll, 6.0f, 1.0f);
        AddClosest(oAll, 9.0f);
        oAll.AddTraverser(oTCreateSerializable<oCEntityGpnInConeTraverserSettings>());
        oAll.AddTraverser(oTCreateSerializable<oCEntityGpnInLineTraverserSettings>());
        oAll.AddTraverser(oTCreateSerializable<oCEntityGpnInBoxTraverserSettings>());
        oAll.AddTraverser(oTCreateSerializable<oCEntityGpnBestFacingTraverserSettings>());
        oAll.AddFilter(oTCreateSerializable<oCEntityGpnLosFilterSettings>());
        SeedBinary("traverser-cpnt-1.18-binary", oAll, 5);
        Seed("traverser-cpnt-1.18-text", oSaveText(&oAll), 5);
        oCEntityCpntGpnTargetComputerSettings oTargets;
        oTargets.AddScoreComputer(oTCreateSerializable<oCEntityGpnDistanceScoreComputerSettings>());
        SeedBinary("target-computer-1.3-binary", oTargets, 6);
        oCEntityCpntGpnDetectorSettings oDetector;
        SeedBinary("detector-1.2-binary", oDetector, 7);
    }
    for (const oSCase& r : aCases)
    {
        // Neither version stores a filter vector, so any filter found after loading was made by
        // the conversion.
        const std::string s = WithoutFilters(ComponentText(r.m_oLos), r.m_uMinor);
        Seed((std::string("traverser-cpnt-1.") + std::to_string(r.m_uMinor) + (r.m_bFilter ? "-los" : "")).c_str(), s, 5);
        oCEntityCpntGpnTraverserSettings o;
        ASSERT_TRUE(oLoadTextBothForms(s, &o)) << r.m_pWhat;
        ASSERT_EQ(o.m_vpTraversers.Count(), 1u) << r.m_pWhat;
        ASSERT_EQ(o.m_vpFilters.Count(), r.m_bFilter ? 1u : 0u) << r.m_pWhat;
        if (r.m_bFilter)
        {
            auto* pLos = dynamic_cast<oCEntityGpnLosFilterSettings*>(o.m_vpFilters[0]);
            ASSERT_NE(pLos, nullptr) << r.m_pWhat;
            // The whole line-of-sight picker becomes the filter's enabled picker: output,
            // component and default. For the linked rows that is output 9 of "Sight" with false.
            EXPECT_EQ(pLos->m_oEnabled.m_iOutputId, r.m_oLos.m_iOutputId) << r.m_pWhat;
            EXPECT_EQ(pLos->m_oEnabled.m_sCpntName.GetHash(), r.m_oLos.m_sCpntName.GetHash()) << r.m_pWhat;
            EXPECT_EQ(pLos->m_oEnabled.m_oDefaultValue.AsBool(), r.m_oLos.m_oDefaultValue.AsBool()) << r.m_pWhat;
        }
        const oCEntity3dLocatorSettings& rLocator = o.m_vpTraversers[0]->m_oLocator;
        EXPECT_EQ(rLocator.m_oPositionRef.m_oCpnt.m_sSelection.GetHash(),
                  oCHashId(oSStringRef(r.m_bOrigin ? "Body" : "")).GetHash())
            << r.m_pWhat;
        EXPECT_EQ(rLocator.m_ePositionMode, r.m_bOrigin ? oSEntityLocatorPositionOverride::WorldPositionValue
                                                         : oSEntityLocatorPositionOverride::None)
            << r.m_pWhat;
    }
}

// The first loop holds the version at 1.14 and changes the kind; the second holds the kind at 0
// and goes through the versions. Together they cover which fields a kind takes and which fields a
// version has.
TEST(oCEntityCpntGpnTraverserSettings, TheOldSingleTraverserLayoutBecomesATraverserOfItsKindWithItsOriginAndSight)
{
    // Version 1.14, every kind: the pickers and floats each kind takes.
    for (int iKind = 0; iKind <= 5; ++iKind)
    {
        const std::string s = OldComponentText(14, iKind);
        Seed(("traverser-cpnt-1.14-kind-" + std::to_string(iKind)).c_str(), s, 5);
        oCEntityCpntGpnTraverserSettings o;
        if (iKind == 5)
        {
            // Not a kind: the read fails.
            EXPECT_FALSE(oLoadTextBothForms(s, &o));
            // There is no traverser to look at after a failed read, so the checks below are left
            // out for this kind.
            continue;
        }
        const std::string sWhat = "kind " + std::to_string(iKind);
        ASSERT_TRUE(oLoadTextBothForms(s, &o)) << sWhat;
        const oCEntityGpnTraverserCommonSettings& rCommon = o.m_oCommon;
        EXPECT_EQ(rCommon.m_oGpnFilter.m_iGpnId, 3) << sWhat;
        ASSERT_EQ(rCommon.m_oGpnFilter.m_vAnyConditions.Count(), 1u) << sWhat;
        ASSERT_EQ(rCommon.m_oGpnFilter.m_vAllConditions.Count(), 2u) << sWhat;
        EXPECT_EQ(rCommon.m_oGpnFilter.m_vAllConditions[1], 2u) << sWhat;
        EXPECT_EQ(rCommon.m_fMaxHeight, 2.0f) << sWhat;
        EXPECT_EQ(rCommon.m_fMinHeight, -1.0f) << sWhat;
        EXPECT_FALSE(rCommon.m_bIgnoreOwnEntity) << sWhat;
        // The old file held plain switches. They come back as unlinked pickers whose default is
        // the switch's value, so output -1 with true is expected here.
        ExpectPicker(rCommon.m_oUseHeightRange, "", -1, s_eBool, 1.0f, sWhat);
        ExpectPicker(rCommon.m_oLegacyLineOfSight, "", -1, s_eBool, 1.0f, sWhat);
        // The switch on: a line-of-sight filter enabled by it.
        ASSERT_EQ(o.m_vpFilters.Count(), 1u) << sWhat;
        EXPECT_TRUE(o.m_vpFilters[0]->m_oEnabled.m_oDefaultValue.AsBool()) << sWhat;
        ASSERT_EQ(o.m_vpTraversers.Count(), 1u) << sWhat;
        oIEntityGpnTraverserSettings* p = o.m_vpTraversers[0];
        EXPECT_TRUE(p->m_bIgnoreGpnRadius) << sWhat;
        // The origin node became the traverser's position reference.
        EXPECT_EQ(p->m_oLocator.m_oPositionRef.m_oCpnt.m_sSelection.GetHash(), oCHashId(oSStringRef("Body")).GetHash())
            << sWhat;
        EXPECT_EQ(std::string(p->m_oLocator.m_oPositionRef.m_sName.GetText()), "Hip") << sWhat;
        // The same stored pickers mean different things to different kinds. A is a lower distance
        // for kinds 0 and 1 alone; B is the upper distance, except for the line, where it is the
        // width; C is an angle for the cone and the best facing; D is the line's length.
        switch (iKind)
        {
        case 0:
        {
            auto* pK = dynamic_cast<oCEntityGpnAroundPositionTraverserSettings*>(p);
            ASSERT_NE(pK, nullptr);
            ExpectPicker(pK->m_oMinRadius, "A", 1, s_eFloat, 1.5f, sWhat);
            ExpectPicker(pK->m_oMaxRadius, "B", 2, s_eFloat, 2.5f, sWhat);
            break;
        }
        case 1:
        {
            auto* pK = dynamic_cast<oCEntityGpnInConeTraverserSettings*>(p);
            ASSERT_NE(pK, nullptr);
            ExpectPicker(pK->m_oMinDistance, "A", 1, s_eFloat, 1.5f, sWhat);
            ExpectPicker(pK->m_oMaxDistance, "B", 2, s_eFloat, 2.5f, sWhat);
            ExpectPicker(pK->m_oAngle, "C", 3, s_eFloat, 3.5f, sWhat);
            break;
        }
        case 2:
        {
            auto* pK = dynamic_cast<oCEntityGpnInLineTraverserSettings*>(p);
            ASSERT_NE(pK, nullptr);
            ExpectPicker(pK->m_oWidth, "B", 2, s_eFloat, 2.5f, sWhat);
            ExpectPicker(pK->m_oLength, "D", 4, s_eFloat, 4.5f, sWhat);
            break;
        }
        case 3:
        {
            auto* pK = dynamic_cast<oCEntityGpnClosestTraverserSettings*>(p);
            ASSERT_NE(pK, nullptr);
            ExpectPicker(pK->m_oMaxDistance, "B", 2, s_eFloat, 2.5f, sWhat);
            break;
        }
        // Reached by kind 4 alone, as kind 5 has already left the loop body.
        default:
        {
            auto* pK = dynamic_cast<oCEntityGpnBestFacingTraverserSettings*>(p);
            ASSERT_NE(pK, nullptr);
            ExpectPicker(pK->m_oMaxDistance, "B", 2, s_eFloat, 2.5f, sWhat);
            ExpectPicker(pK->m_oAngle, "C", 3, s_eFloat, 3.5f, sWhat);
            // The second stored weight is the angle's.
            EXPECT_EQ(pK->m_fAngleWeight, 8.0f);
            EXPECT_EQ(pK->m_fDistanceWeight, 7.0f);
            break;
        }
        }
    }
    // Every older version reads; 1.0 has only the Id, B and the origin
    // (and the two dropped component pickers): an around traverser.
    for (std::uint32_t uMinor = 0; uMinor <= 14; ++uMinor)
    {
        // Kind 0 is the around traverser, and files below 1.4, which store no kind, must give the
        // same class. One set of checks therefore serves the whole range.
        const std::string s = OldComponentText(uMinor, 0);
        if (uMinor % 3 == 0)
            Seed(("traverser-cpnt-1." + std::to_string(uMinor)).c_str(), s, 5);
        oCEntityCpntGpnTraverserSettings o;
        ASSERT_TRUE(oLoadTextBothForms(s, &o)) << uMinor;
        ASSERT_EQ(o.m_vpTraversers.Count(), 1u) << uMinor;
        // A file at 1.13 or below has no line-of-sight switch, and its read makes no filter.
        EXPECT_EQ(o.m_vpFilters.Count(), uMinor >= 14 ? 1u : 0u) << uMinor;
        // The text stores false from 1.3 on; before that the field is missing and true is
        // expected.
        EXPECT_EQ(o.m_oCommon.m_bIgnoreOwnEntity, uMinor < 3) << uMinor;
        // Version 1.0 holds no heights, so the upper one stays at 1.5 instead of the stored 2.
        EXPECT_EQ(o.m_oCommon.m_fMaxHeight, uMinor >= 1 ? 2.0f : 1.5f) << uMinor;
        auto* pK = dynamic_cast<oCEntityGpnAroundPositionTraverserSettings*>(o.m_vpTraversers[0]);
        ASSERT_NE(pK, nullptr) << uMinor;
        // The lower radius was first stored at 1.8. Before that the picker has to be unlinked with
        // a default of 0, whereas the upper radius below is present in every version.
        ExpectPicker(pK->m_oMinRadius, uMinor >= 8 ? "A" : "", uMinor >= 8 ? 1 : -1, s_eFloat, uMinor >= 8 ? 1.5f : 0.0f,
                     std::to_string(uMinor));
        ExpectPicker(pK->m_oMaxRadius, "B", 2, s_eFloat, 2.5f, std::to_string(uMinor));
    }
}

// Each older text is cut from the next newer one: 1.2 loses the locator, 1.1 also loses the switch
// for computing on activation, and 1.0 also has its bonus picker replaced by a plain float.
TEST(oCEntityCpntGpnTargetComputerSettings, OlderVersionsReadWithoutLocatorSwitchAndWithABareBonus)
{
    oCEntityCpntGpnTargetComputerSettings oNow;
    PickCpnt(oNow.m_oGpnTraverserCpnt, "Traverser");
    oNow.m_bComputeOnActivation = true;
    oNow.m_oMaxTargetCount.m_oDefaultValue.SetInt(2);
    oNow.m_oSelectedTargetBonus = FloatPicker(1.5f);
    oNow.m_eTargeting = oSEntityTargetComputerTargeting::AveragePos;
    // A mode other than None, so that the current version shows the locator was really read while
    // the older ones fall back to None.
    oNow.m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride::WorldDecalValue;
    oNow.AddScoreComputer(oTCreateSerializable<oCEntityGpnDistanceScoreComputerSettings>());
    const std::string s = oSaveText(&oNow);
    const std::string s12 = EraseBlock(s, FindBlock(s, "oCEntity3dLocatorSettings", RootStart(s)));
    // The fourth component picker of the root; the switch is stored directly behind it, so the end
    // of this block is where the switch begins.
    const std::size_t uCpnt = FindBlock(s12, "oCEntityCpntPicker", RootStart(s12), 3);
    const std::size_t uSwitch = oLocatorStoredForm::ObjectEnd(s12, uCpnt);
    // Confirms that the 11 characters about to be cut, line break included, are the switch. A
    // change in the order of the fields stops the test here instead of spoiling the older texts
    // unnoticed.
    ASSERT_EQ(s12.substr(uSwitch, 11), "b|(null)=1\n");
    const std::string s11 = s12.substr(0, uSwitch) + s12.substr(uSwitch + 11);
    // The bonus is the root's second value picker. The float put in its place is 2.5 against the
    // picker's 1.5, so the loaded number tells which form was read.
    const std::size_t uBonus = FindBlock(s11, "oCEntityCpntValuePicker", RootStart(s11), 1);
    const std::string s10 = s11.substr(0, uBonus) + "f|(null)=2.5\n" + s11.substr(oLocatorStoredForm::ObjectEnd(s11, uBonus));
    // The index is the minor version. The last entry is the saved text with its version left
    // alone, so the table counts on 1.3 being the current one.
    const std::string asTexts[] = {SetVersion(s10, "oCEntityCpntGpnTargetComputerSettings", 0),
                                   SetVersion(s11, "oCEntityCpntGpnTargetComputerSettings", 1),
                                   SetVersion(s12, "oCEntityCpntGpnTargetComputerSettings", 2), s};
    for (std::uint32_t uMinor = 0; uMinor <= 3; ++uMinor)
    {
        Seed(("target-computer-1." + std::to_string(uMinor)).c_str(), asTexts[uMinor], 6);
        oCEntityCpntGpnTargetComputerSettings o;
        ASSERT_TRUE(oLoadTextBothForms(asTexts[uMinor], &o)) << uMinor;
        EXPECT_EQ(o.m_oGpnTraverserCpnt.m_sSelection.GetHash(), oCHashId(oSStringRef("Traverser")).GetHash()) << uMinor;
        EXPECT_EQ(o.m_bComputeOnActivation, uMinor >= 2) << uMinor;
        EXPECT_EQ(o.m_oMaxTargetCount.m_oDefaultValue.AsInt(), 2) << uMinor;
        // The bare float of 1.0 must arrive as an unlinked picker with the float as its default.
        ExpectPicker(o.m_oSelectedTargetBonus, "", -1, s_eFloat, uMinor == 0 ? 2.5f : 1.5f, std::to_string(uMinor));
        EXPECT_EQ(o.m_vpScoreComputers.Count(), 1u) << uMinor;
        EXPECT_EQ(o.m_eTargeting, oSEntityTargetComputerTargeting::AveragePos) << uMinor;
        EXPECT_EQ(o.m_oLocator.m_ePositionMode, uMinor >= 3 ? oSEntityLocatorPositionOverride::WorldDecalValue
                                                            : oSEntityLocatorPositionOverride::None)
            << uMinor;
    }
    // A targeting beyond "Average Pos" fails the read.
    const std::size_t uTargeting = s.rfind("i|(null)=1\n}\n");
    // The targeting is the last field of the root, so the last match is the right one. AveragePos
    // is stored as 1, and the 2 written below lies one past it.
    ASSERT_NE(uTargeting, std::string::npos);
    oCEntityCpntGpnTargetComputerSettings oBad;
    EXPECT_FALSE(oLoadTextBothForms(s.substr(0, uTargeting) + "i|(null)=2\n}\n", &oBad));
}

// Version 1.0 is made by cutting the sixth component picker, the one for the traverser. SetVersion
// runs inside the renaming call because it needs the class still under its current name.
TEST(oCEntityCpntGpnDetectorSettings, Version10HasNoTraverserPickerAndOldNamesRead)
{
    oCEntityCpntGpnDetectorSettings oNow;
    PickCpnt(oNow.m_oActivateOnDetectionCpnt, "Alarm");
    PickCpnt(oNow.m_oActiveWhileDetectedCpnt, "Chase");
    PickCpnt(oNow.m_oGpnTraverserCpnt, "Traverser");
    const std::string s = oSaveText(&oNow);
    const std::string s10 = oReplaceFirst(
        SetVersion(EraseBlock(s, FindBlock(s, "oCEntityCpntPicker", RootStart(s), 5)), "oCEntityCpntGpnDetectorSettings", 0),
        "=oCEntityCpntGpnDetectorSettings[", "=oCEntityCpntGpnAutoDetectSettings[");
    Seed("detector-1.0-old-name", s10, 7);
    Seed("detector-1.2", s, 7);
    // Both texts go through the same checks. Comparing the pointer tells them apart, and just the
    // traverser's selection differs: "Traverser" in the current form, nothing in the old one.
    for (const std::string* pText : {&s, &s10})
    {
        const std::string& sText = *pText;
        oCEntityCpntGpnDetectorSettings o;
        ASSERT_TRUE(oLoadTextBothForms(sText, &o));
        EXPECT_EQ(o.m_oActivateOnDetectionCpnt.m_sSelection.GetHash(), oCHashId(oSStringRef("Alarm")).GetHash());
        EXPECT_EQ(o.m_oActiveWhileDetectedCpnt.m_sSelection.GetHash(), oCHashId(oSStringRef("Chase")).GetHash());
        EXPECT_EQ(o.m_oGpnTraverserCpnt.m_sSelection.GetHash(),
                  oCHashId(oSStringRef(pText == &s ? "Traverser" : "")).GetHash());
    }
    // The traverser component stored under the older name.
    const std::string sCpnt = oReplaceFirst(ComponentText(oCEntityCpntValuePicker()), "=oCEntityCpntGpnTraverserSettings[",
                                            "=oCEntityCpntGpnDetectorSettings[");
    Seed("traverser-cpnt-1.18-old-name", sCpnt, 5);
    oCEntityCpntGpnTraverserSettings oCpnt;
    // The older name stored here is the one the detector settings have today, yet the text has to
    // load as traverser settings. The Id and the traverser count show that their fields were read.
    ASSERT_TRUE(oLoadTextBothForms(sCpnt, &oCpnt));
    EXPECT_EQ(oCpnt.m_oCommon.m_oGpnFilter.m_iGpnId, 3);
    EXPECT_EQ(oCpnt.m_vpTraversers.Count(), 1u);
}

// Puts the four perception kinds into one template, so that components and the objects they own
// are saved and read together and not as a root of their own, as in the tests above.
TEST(oCEntityCpntGpnTraverserSettings, ATemplateWithThePerceptionKindsReadsBackFromBothForms)
{
    oCEntitySettings oTemplate;
    auto* pNode = static_cast<oCEntityCpntGpnSettings*>(oTemplate.CreateCpntSettings(oCEntityCpntGpnSettings::GetStaticMetaClass()));
    ASSERT_NE(pNode, nullptr);
    pNode->SetUniqueName(oCString("Node"));
    pNode->m_bActivatedOnStart = true;
    auto* pTraverser = static_cast<oCEntityCpntGpnTraverserSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpntGpnTraverserSettings::GetStaticMetaClass()));
    ASSERT_NE(pTraverser, nullptr);
    pTraverser->SetUniqueName(oCString("Traverser"));
    pTraverser->m_bActivatedOnStart = true;
    // Old files without this field read as true, so a false after loading must have come from the
    // stored data.
    pTraverser->m_oCommon.m_bIgnoreOwnEntity = false;
    AddAround(*pTraverser, 10.0f);
    AddClosest(*pTraverser, 20.0f);
    pTraverser->AddFilter(oTCreateSerializable<oCEntityGpnLosFilterSettings>());
    auto* pTargets = static_cast<oCEntityCpntGpnTargetComputerSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpntGpnTargetComputerSettings::GetStaticMetaClass()));
    ASSERT_NE(pTargets, nullptr);
    pTargets->SetUniqueName(oCString("Targets"));
    pTargets->m_bActivatedOnStart = true;
    // The target computer and the detector refer to the traverser by its unique name, so this text
    // has to match the name set above.
    PickCpnt(pTargets->m_oGpnTraverserCpnt, "Traverser");
    pTargets->AddScoreComputer(oTCreateSerializable<oCEntityGpnDistanceScoreComputerSettings>());
    auto* pDetector = static_cast<oCEntityCpntGpnDetectorSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpntGpnDetectorSettings::GetStaticMetaClass()));
    ASSERT_NE(pDetector, nullptr);
    pDetector->SetUniqueName(oCString("Detector"));
    pDetector->m_bActivatedOnStart = true;
    PickCpnt(pDetector->m_oGpnTraverserCpnt, "Traverser");
    const std::string sText = oSaveText(&oTemplate);
    const std::vector<uint8_t> vBinary = oSaveBinary(&oTemplate);
    Seed("perception-template-text", sText, 0);
    // Calls Seed directly with the binary bit set by hand, because the bytes are already at hand
    // for the load below.
    Seed("perception-template-binary", std::string(vBinary.begin(), vBinary.end()), 0x80);
    for (bool bBinary : {false, true})
    {
        oCEntitySettings oRead;
        ASSERT_TRUE(bBinary ? oLoadBinary(vBinary, &oRead) : oLoadTextBothForms(sText, &oRead)) << bBinary;
        // Index 0 asks for the first component of that class; the template holds one of each. The
        // counts then show that the traversers, the filter and the score computer came back with
        // their owners.
        auto* pReadTraverser = oRead.FindCpntSettings<oCEntityCpntGpnTraverserSettings>(0);
        ASSERT_NE(pReadTraverser, nullptr) << bBinary;
        EXPECT_EQ(pReadTraverser->m_vpTraversers.Count(), 2u) << bBinary;
        EXPECT_EQ(pReadTraverser->m_vpFilters.Count(), 1u) << bBinary;
        EXPECT_FALSE(pReadTraverser->m_oCommon.m_bIgnoreOwnEntity) << bBinary;
        auto* pReadTargets = oRead.FindCpntSettings<oCEntityCpntGpnTargetComputerSettings>(0);
        ASSERT_NE(pReadTargets, nullptr) << bBinary;
        EXPECT_EQ(pReadTargets->m_vpScoreComputers.Count(), 1u) << bBinary;
        EXPECT_NE(oRead.FindCpntSettings<oCEntityCpntGpnDetectorSettings>(0), nullptr) << bBinary;
    }
}

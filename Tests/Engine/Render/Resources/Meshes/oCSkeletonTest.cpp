/*
 * Checks that skeletons keep their bones, hierarchy, bind poses and bounds through text and binary
 * files, that earlier file forms still load, and that poses turn into model space matrices. Most
 * tests start from oSChain, whose tip is listed before its parents, so code that takes list order
 * for hierarchy order gives wrong results. Older and broken files are made by editing the text of
 * a current save, and some are turned into binary from there. The text helpers work line by line
 * and depend on the saver's exact layout and on the names it gives to stored values.
 */
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oSAnimPose.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Animation/AnimationSeeds.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
// Relies on a new matrix being the identity, so the result moves without turning or scaling.
oCMatrix4 Moved(float a_fX, float a_fY, float a_fZ)
{
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(a_fX, a_fY, a_fZ));
    return m4;
}

// Bones listed children first: "tip" (2) under "hand" (1) under "root" (0)
// would be the natural order; here the child comes before its parent.
struct oSChain
{
    oCSkeleton m_oSkeleton;
    oSChain()
    {
        // The prefixes before the colon matter to the name lookups tested further down.
        oCBone& rTip = m_oSkeleton.AddBone(oCString("ns:tip"));
        (void)rTip;
        m_oSkeleton.AddBone(oCString("root"));
        m_oSkeleton.AddBone(oCString("other:hand"));
        // Parents are indices into the bone list: tip 0 hangs under hand 2, hand 2 under root 1,
        // and the root keeps the default of -1, meaning no parent.
        m_oSkeleton.GetBone(0).m_iParentIndex = 2;
        m_oSkeleton.GetBone(2).m_iParentIndex = 1;
        // The local moves add up along the chain: root (0, 1, 0), hand (0, 1, 2), tip (3, 1, 2).
        // These are the model positions expected throughout the tests.
        m_oSkeleton.GetBone(1).SetLocalMatrix(Moved(0.0f, 1.0f, 0.0f));
        m_oSkeleton.GetBone(2).SetLocalMatrix(Moved(0.0f, 0.0f, 2.0f));
        m_oSkeleton.GetBone(0).SetLocalMatrix(Moved(3.0f, 0.0f, 0.0f));
        m_oSkeleton.GetBone(0).m_sSkinBindingName = oCString("skin:tip");
        // Root, hand, tip: a bone's model matrix is built from its parent's, so the parent's must
        // be final first. In list order the tip would be computed from a hand that has not been
        // placed yet.
        for (std::uint32_t i : {1u, 2u, 0u})
        {
            m_oSkeleton.Rebuild();
            m_oSkeleton.GetBone(i).ComputeModelFromLocal();
            m_oSkeleton.GetBone(i).ComputeInverseBind();
        }
        // Runs once more after the last model matrix is set, so that the bounds taken from them
        // include the tip at x = 3.
        m_oSkeleton.Rebuild();
    }
};

// Compares the translation alone, within 1e-5 because the matrices come from float products; a
// wrong rotation has to be checked separately.
void ExpectTranslation(const oCMatrix4& a_m4, const oCVec3& a_v3, const std::string& a_sWhat)
{
    EXPECT_NEAR(a_m4.GetTranslation().m_fX, a_v3.m_fX, 1e-5f) << a_sWhat;
    EXPECT_NEAR(a_m4.GetTranslation().m_fY, a_v3.m_fY, 1e-5f) << a_sWhat;
    EXPECT_NEAR(a_m4.GetTranslation().m_fZ, a_v3.m_fZ, 1e-5f) << a_sWhat;
}
} // namespace


// The text a_sText with the parent index of bone a_uBone replaced.
std::string WithParent(const std::string& a_sText, std::uint32_t a_uBone, const std::string& a_sParent)
{
    // Finds the line by counting: the parent index is the one unsigned value a bone stores without
    // a key, so bone n owns the n-th such line, counted from 0. For bone 2 the loop searches three
    // times. Another keyless unsigned value in the bones would shift this.
    std::size_t u = 0;
    for (std::uint32_t i = 0; i <= a_uBone; ++i)
        u = a_sText.find("u|(null)=", u + 1);
    const std::size_t uEnd = a_sText.find('\n', u);
    // Parents are written as unsigned numbers, so -1 has to be passed as 4294967295. The tail
    // starts at the newline, which is thereby kept.
    return a_sText.substr(0, u) + "u|(null)=" + a_sParent + a_sText.substr(uEnd);
}

// The first-version form of a saved skeleton text: version 1.0 and no
// bounds (the only keyless floats of a skeleton file; the bones' matrices
// are stored under "value[]").
std::string AsFirstVersion(const std::string& a_sText)
{
    std::string sOut;
    std::size_t u = 0;
    // Goes through the text line by line and counts on every line, the last one too, ending in a
    // newline.
    while (u < a_sText.size())
    {
        const std::size_t uEnd = a_sText.find('\n', u);
        // The rfind at position 0 below tests whether the line begins with the text; lines that
        // merely contain it stay.
        const std::string sLine = a_sText.substr(u, uEnd - u);
        if (sLine.rfind("f|(null)=", 0) != 0)
            sOut += sLine + "\n";
        u = uEnd + 1;
    }
    return oReplaceFirst(sOut, "oCSkeleton[5655](1.1)", "oCSkeleton[5655](1.0)");
}

// The text without the class-table entry of a_sClass (an entry no stored
// object uses): the entries after it and the objects' class indices move
// down by one, as a file written without that class would number them.
std::string WithoutClass(const std::string& a_sText, const std::string& a_sClass)
{
    // Three kinds of line carry class numbers: the table entries, the lines that open an object
    // with "=Cn", and the total. A base class is named in an entry by its id in brackets, not by
    // its table position, so the rest of an entry can be copied as it is.
    const std::regex oEntry("^\\*Class(\\d+)=(.*)$");
    const std::regex oObject("^(.*=C)(\\d+)$");
    const std::regex oCount("^\\*Classes=(\\d+)$");
    std::vector<std::string> vsLines;
    for (std::size_t u = 0; u < a_sText.size();)
    {
        const std::size_t uEnd = a_sText.find('\n', u);
        vsLines.push_back(a_sText.substr(u, uEnd - u));
        u = uEnd + 1;
    }
    // The first pass finds the number to remove, since the second needs it from its first line on.
    // The class has to be in the table: with -1 left here, every number would count as later and
    // move down.
    int iRemoved = -1;
    std::smatch m;
    for (const std::string& rs : vsLines)
        if (std::regex_match(rs, m, oEntry) && m[2].str().rfind(a_sClass, 0) == 0)
            iRemoved = std::stoi(m[1].str());
    std::string sOut;
    for (const std::string& rs : vsLines)
    {
        // If class 2 goes, "*Class3=" becomes "*Class2=" and an object's "=C3" becomes "=C2",
        // while numbers below 2 stay. An object of the removed class itself would end up pointing
        // at the entry that moved into its place, so none may remain.
        if (std::regex_match(rs, m, oEntry))
        {
            const int i = std::stoi(m[1].str());
            if (i != iRemoved)
                sOut += "*Class" + std::to_string(i > iRemoved ? i - 1 : i) + "=" + m[2].str() + "\n";
        }
        else if (std::regex_match(rs, m, oCount))
            sOut += "*Classes=" + std::to_string(std::stoi(m[1].str()) - 1) + "\n";
        else if (std::regex_match(rs, m, oObject))
        {
            const int i = std::stoi(m[2].str());
            sOut += m[1].str() + std::to_string(i > iRemoved ? i - 1 : i) + "\n";
        }
        else
            sOut += rs + "\n";
    }
    return sOut;
}

// What this program wrote before bones had bind poses: the names only.
const char* const s_pNamesOnly = "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=4\n"
                                 "*Class0=oCSkeleton[5655](1.0)<[6070]\n*Class1=oIResource[6070](1.0)<[126890]\n"
                                 "*Class2=oIApiObject[126890](1.0)<[1941868]\n*Class3=oISerializable[1941868](1.0)\n"
                                 "*Objects=0\nObject=C0\n{\nu|Vector.Length=2\ns|Vector[0]=root\ns|Vector[1]=hand\n}\n";

TEST(oCSkeleton, BonesReadBackWithTheirHierarchyBindPosesAndStoredBounds)
{
    oSChain oSaved;
    ExpectTranslation(oSaved.m_oSkeleton.GetBone(0).m_m4ModelBind, oCVec3(3.0f, 1.0f, 2.0f), "tip's model bind");
    // The box before it is replaced: the tip gives the maximum x of 3. The load must later return
    // 9, which shows the bounds are read and not computed again.
    EXPECT_FLOAT_EQ(oSaved.m_oSkeleton.GetBounds().m_v3Max.m_fX, 3.0f);
    // Stored bounds are kept even when they are not the bones' box.
    oSaved.m_oSkeleton.m_b3Bounds = oCBox3(oCVec3(-9.0f, -9.0f, -9.0f), oCVec3(9.0f, 9.0f, 9.0f));
    const std::string sText = oSaveText(&oSaved.m_oSkeleton);
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary);
        oCSkeleton oIn;
        ASSERT_TRUE(bBinary ? oLoadBinary(oSaveBinary(&oSaved.m_oSkeleton), &oIn) : oLoadText(sText, &oIn));
        ASSERT_EQ(oIn.GetBoneCount(), 3u);
        EXPECT_STREQ(oIn.GetBone(0).m_sName.GetText(), "ns:tip");
        EXPECT_STREQ(oIn.GetBone(0).m_sSkinBindingName.GetText(), "skin:tip");
        EXPECT_EQ(oIn.GetBone(0).m_iParentIndex, 2);
        EXPECT_EQ(oIn.GetBone(1).m_iParentIndex, -1);
        // The parent must be a bone of the loaded skeleton itself; parent links are set up again
        // after reading.
        EXPECT_EQ(oIn.GetBone(0).GetParent(), &oIn.GetBone(2));
        ExpectTranslation(oIn.GetBone(0).m_m4ModelBind, oCVec3(3.0f, 1.0f, 2.0f), "model bind");
        // For a pure move the inverse is the same move negated.
        ExpectTranslation(oIn.GetBone(0).m_m4InverseBind, oCVec3(-3.0f, -1.0f, -2.0f), "inverse bind");
        // Rotation and translation follow the local bind matrix.
        ExpectTranslation(oIn.GetBone(2).m_m4LocalBind, oCVec3(0.0f, 0.0f, 2.0f), "local bind");
        // Translation and rotation are also kept as separate fields beside the local matrix, and
        // the two forms have to agree after a load.
        EXPECT_FLOAT_EQ(oIn.GetBone(2).m_v3Translation.m_fZ, 2.0f);
        EXPECT_FLOAT_EQ(oIn.GetBone(2).m_qRotation.m_fW, 1.0f);
        EXPECT_FLOAT_EQ(oIn.GetBounds().m_v3Max.m_fX, 9.0f);
        // Parents before children although the file lists the tip first.
        const std::vector<std::int32_t> viOrder(oIn.GetOrder().m_viEvaluationOrder.begin(),
                                                oIn.GetOrder().m_viEvaluationOrder.end());
        EXPECT_EQ(viOrder, (std::vector<std::int32_t>{1, 2, 0}));
        const std::vector<std::int32_t> viParents(oIn.GetOrder().m_viParents.begin(),
                                                  oIn.GetOrder().m_viParents.end());
        // Listed by bone: the tip's parent is 2, the root has none, the hand's is 1. The
        // evaluation order above is a list of bone indices instead, so the two must not be indexed
        // alike.
        EXPECT_EQ(viParents, (std::vector<std::int32_t>{2, -1, 1}));
        EXPECT_EQ(oIn.GetRootBoneIndex(), 1);
        // Saving what was read gives the same text to the last character, which also covers fields
        // without a check of their own here.
        EXPECT_EQ(oSaveText(&oIn), sText);
    }
}

TEST(oCSkeleton, NamesOnlyFilesOfEarlierVersionsStillLoad)
{
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary);
        oCSkeleton oRoot;
        oCSkeleton oIn;
        if (bBinary)
        {
            const std::vector<std::uint8_t> vBytes = oTextAsBinary(s_pNamesOnly, &oRoot);
            // An empty result means the text could not be turned into binary; the test stops there
            // rather than blame the load.
            ASSERT_FALSE(vBytes.empty());
            ASSERT_TRUE(oLoadBinary(vBytes, &oIn));
        }
        else
            ASSERT_TRUE(oLoadText(s_pNamesOnly, &oIn));
        ASSERT_EQ(oIn.GetBoneCount(), 2u);
        EXPECT_STREQ(oIn.GetBone(1).m_sName.GetText(), "hand");
        // The file has no parents, so the bones become separate roots with identity bind poses,
        // and the box below shrinks to the origin.
        EXPECT_EQ(oIn.GetBone(1).m_iParentIndex, -1);
        EXPECT_EQ(oIn.GetBone(1).m_pSkeleton, &oIn);
        EXPECT_EQ(oIn.GetOrder().m_viEvaluationOrder.Count(), 2u);
        // The bounds are those of the (identity) bind poses.
        EXPECT_EQ(oIn.GetBounds().m_v3Min.m_fX, 0.0f);
        EXPECT_EQ(oIn.GetBounds().m_v3Max.m_fZ, 0.0f);
        // Written again, the skeleton is of the current form.
        oCSkeleton oAgain;
        ASSERT_TRUE(oLoadText(oSaveText(&oIn), &oAgain));
        EXPECT_EQ(oAgain.GetBoneCount(), 2u);
    }
}

// The first version stored the same bones without bounds: the bones read
// whole and the bounds are their box, whatever the skeleton held before.
TEST(oCSkeleton, FirstVersionFilesHoldTheWholeBonesAndComputeTheirBounds)
{
    oSChain oSaved;
    const std::string sCurrent = oSaveText(&oSaved.m_oSkeleton);
    // This text has the same skeleton version, 1.0, as the names-only files above, yet it holds
    // whole bones. The version alone does not tell the two apart, so the reader must accept both.
    const std::string sOld = AsFirstVersion(sCurrent);
    // These two checks guard the edit itself: the bounds are gone, and the bones are still stored
    // as objects.
    ASSERT_EQ(sOld.find("f|(null)="), std::string::npos) << sOld;
    ASSERT_NE(sOld.find("oCBone[5652]"), std::string::npos) << sOld;
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary);
        oCSkeleton oRoot;
        oCSkeleton oIn;
        // Filled with a box that is wrong on purpose. Bounds left over from before the load would
        // show up as 9 in the checks below.
        oIn.m_b3Bounds = oCBox3(oCVec3(-9.0f, -9.0f, -9.0f), oCVec3(9.0f, 9.0f, 9.0f));
        if (bBinary)
        {
            const std::vector<std::uint8_t> vBytes = oTextAsBinary(sOld, &oRoot);
            ASSERT_FALSE(vBytes.empty());
            oAnimationSeed("skeleton_bones_1_0", 0, vBytes);
            ASSERT_TRUE(oLoadBinary(vBytes, &oIn));
        }
        else
            ASSERT_TRUE(oLoadText(sOld, &oIn));
        ASSERT_EQ(oIn.GetBoneCount(), 3u);
        EXPECT_STREQ(oIn.GetBone(0).m_sSkinBindingName.GetText(), "skin:tip");
        EXPECT_EQ(oIn.GetBone(0).GetParent(), &oIn.GetBone(2));
        ExpectTranslation(oIn.GetBone(0).m_m4ModelBind, oCVec3(3.0f, 1.0f, 2.0f), "model bind");
        EXPECT_FLOAT_EQ(oIn.GetBone(2).m_v3Translation.m_fZ, 2.0f);
        // The box of the model bind translations: (0, 1, 0), (0, 1, 2), (3, 1, 2).
        EXPECT_FLOAT_EQ(oIn.GetBounds().m_v3Min.m_fX, 0.0f);
        EXPECT_FLOAT_EQ(oIn.GetBounds().m_v3Min.m_fY, 1.0f);
        EXPECT_FLOAT_EQ(oIn.GetBounds().m_v3Max.m_fX, 3.0f);
        EXPECT_FLOAT_EQ(oIn.GetBounds().m_v3Max.m_fZ, 2.0f);
        EXPECT_EQ(oIn.GetOrder().m_viEvaluationOrder.Count(), 3u);
        // Written again it is the current form of the same skeleton.
        EXPECT_EQ(oSaveText(&oIn), sCurrent);
    }
}

TEST(oCSkeleton, AParentThatNamesNoOtherBoneOrACycleFailsTheRead)
{
    oSChain oSaved;
    const std::string sText = oSaveText(&oSaved.m_oSkeleton);
    struct oSCase
    {
        std::uint32_t m_uBone;
        const char* m_pParent;
        // Whether the load is expected to succeed. A parent has to be -1 or the index of another
        // bone, and following parents has to end at a root.
        bool m_bReads;
    };
    // Bone 0 is the tip (parent 2), 1 the root, 2 the hand (parent 1).
    const oSCase aCases[] = {
        {0, "3", false},          // past the bones
        {0, "4294967294", false}, // -2
        {0, "0", false},          // itself
        {1, "0", false},          // root -> tip -> hand -> root: a cycle
        {0, "1", true},           // the tip under the root
        {2, "4294967295", true},  // the hand a second root
    };
    for (const oSCase& c : aCases)
        for (bool bFirstVersion : {false, true})
        {
            // Dropping the bounds lines does not touch the unsigned lines WithParent counts, so
            // the same edit works on both versions.
            const std::string sCase = WithParent(bFirstVersion ? AsFirstVersion(sText) : sText, c.m_uBone, c.m_pParent);
            oCSkeleton oIn;
            EXPECT_EQ(oLoadText(sCase, &oIn), c.m_bReads)
                << c.m_uBone << " -> " << c.m_pParent << (bFirstVersion ? " (1.0)" : "");
        }
}

TEST(oCSkeleton, LooksUpBonesByNameAndWalksTheHierarchy)
{
    oSChain o;
    const oCSkeleton& r = o.m_oSkeleton;
    struct oSCase
    {
        // m_iIndex is what FindBoneIndex should give and m_iExact what FindBone should give, with
        // -1 for not found.
        const char* m_pName;
        std::int32_t m_iIndex;
        std::int32_t m_iExact;
    };
    const oSCase aCases[] = {
        {"tip", 0, -1},      {"ns:tip", 0, 0},  {"other:tip", -1, -1}, {"hand", 2, -1},
        {"other:hand", 2, 2}, {"root", 1, 1},   {"", -1, -1},          {"ns:", -1, -1},
    };
    for (const oSCase& c : aCases)
    {
        // FindBoneIndex also accepts the part after the colon, so "tip" finds "ns:tip". A prefix
        // in the query must still fit: "other:tip" finds nothing. An empty name, or a prefix with
        // nothing after it, matches no bone.
        EXPECT_EQ(r.FindBoneIndex(oCString(c.m_pName)), c.m_iIndex) << c.m_pName;
        // FindBone takes the whole name alone, so "tip" gives -1 and "ns:tip" gives 0.
        EXPECT_EQ(r.FindBone(oCString(c.m_pName)), c.m_iExact) << c.m_pName;
    }
    // The test reaches through any number of parents, here tip to hand to root, and a bone does
    // not count as its own descendant.
    EXPECT_TRUE(r.GetBone(0).IsDescendantOf(r.GetBone(1)));
    EXPECT_TRUE(r.GetBone(0).IsDescendantOf(r.GetBone(2)));
    EXPECT_FALSE(r.GetBone(1).IsDescendantOf(r.GetBone(0)));
    EXPECT_FALSE(r.GetBone(0).IsDescendantOf(r.GetBone(0)));
    oCTVector<oCMatrix4> vBind;
    r.GetBindPose(vBind);
    ASSERT_EQ(vBind.Count(), 3u);
    // The bind pose is listed by bone index, so entry 0 is the tip even though it is evaluated
    // last.
    ExpectTranslation(vBind[0], oCVec3(3.0f, 1.0f, 2.0f), "bind pose");
}

TEST(oCSkeleton, LocalFromModelUnderASingularParentMultipliesByTheParent)
{
    oCSkeleton oSkeleton;
    oSkeleton.AddBone(oCString("root"));
    oSkeleton.AddBone(oCString("child")).m_iParentIndex = 0;
    oSkeleton.Rebuild();
    oCMatrix4 m4Singular = Moved(0.0f, 5.0f, 0.0f);
    // A zero on the diagonal flattens x, so the matrix has no inverse and the usual model x
    // inverse of parent cannot be formed.
    m4Singular.At(0, 0) = 0.0f;
    oSkeleton.GetBone(0).SetModelMatrix(m4Singular);
    oSkeleton.GetBone(1).SetModelMatrix(Moved(1.0f, 0.0f, 0.0f));
    oSkeleton.GetBone(1).ComputeLocalFromModel();
    // model x parent's model: (1, 0, 0) lands at (0, 5, 0) + 0.
    ExpectTranslation(oSkeleton.GetBone(1).m_m4LocalBind, oCVec3(0.0f, 5.0f, 0.0f), "singular parent");
    // The same move without the flattening can be inverted, so the local position is (1, 0, 0) -
    // (0, 5, 0) = (1, -5, 0).
    oSkeleton.GetBone(0).SetModelMatrix(Moved(0.0f, 5.0f, 0.0f));
    oSkeleton.GetBone(1).ComputeLocalFromModel();
    ExpectTranslation(oSkeleton.GetBone(1).m_m4LocalBind, oCVec3(1.0f, -5.0f, 0.0f), "regular parent");
    EXPECT_FLOAT_EQ(oSkeleton.GetBone(1).m_v3Translation.m_fY, -5.0f);

    // A skeleton without bones has a box of zeros, unlike a geometry without meshes, whose box
    // stays inverted.
    oCSkeleton oEmpty;
    oEmpty.Rebuild();
    EXPECT_EQ(oEmpty.GetOrder().m_viEvaluationOrder.Count(), 0u);
    EXPECT_EQ(oEmpty.GetBounds().m_v3Max.m_fX, 0.0f);
    EXPECT_EQ(oEmpty.GetRootBoneIndex(), -1);
}

TEST(oSAnimPose, ModelSpaceFollowsTheHierarchyAndAPoseOfAnotherSizeGivesNothing)
{
    oSChain o;
    const oCSkeleton& r = o.m_oSkeleton;
    oSAnimPose oPose;
    // A pose has one entry per bone, in the skeleton's bone order; the size has to match the bone
    // count.
    oPose.Resize(3);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        // Starting from the bind values, whose rotations are the identity, leaves the root's turn
        // as the only change to the bones.
        oPose.m_vBones[i].m_qRotation = r.GetBone(i).m_qRotation;
        oPose.m_vBones[i].m_v3Translation = r.GetBone(i).m_v3Translation;
    }
    // The root turned a quarter about Y: the hand's (0, 0, 2) becomes (2, 0, 0).
    oPose.m_vBones[1].m_qRotation.SetFromAngleAxis(1.5707964f, oCVec3(0.0f, 1.0f, 0.0f));
    // Root motion is kept apart: it shows up in m_m4Transform, while the root bone itself stays at
    // (0, 1, 0).
    oPose.m_v3RootTranslationDelta = oCVec3(0.0f, 0.0f, 0.5f);
    oSAnimModelPose oOut;
    oSAnimPose::ToModelSpace(oPose, r, oOut);
    ASSERT_EQ(oOut.m_vBoneMatrices.Count(), 3u);
    ExpectTranslation(oOut.m_vBoneMatrices[1], oCVec3(0.0f, 1.0f, 0.0f), "root");
    // The root at (0, 1, 0) plus the turned offset (2, 0, 0). The tip's offset along x turns into
    // z, so it too lies at x = 2, and the box ends there.
    ExpectTranslation(oOut.m_vBoneMatrices[2], oCVec3(2.0f, 1.0f, 0.0f), "hand");
    ExpectTranslation(oOut.m_m4Transform, oCVec3(0.0f, 0.0f, 0.5f), "root motion");
    EXPECT_NEAR(oOut.m_b3Bounds.m_v3Max.m_fX, 2.0f, 1e-5f);
    // Two entries for three bones. The output still holds three matrices from the call before and
    // must come back empty, not keep the old ones.
    oPose.Resize(2);
    oSAnimPose::ToModelSpace(oPose, r, oOut);
    EXPECT_EQ(oOut.m_vBoneMatrices.Count(), 0u);
}

namespace
{
// The text with the object that starts at a_uStart (its "...=Cn" line)
// replaced by a_sObject.
std::string WithObjectAt(const std::string& a_sText, std::size_t a_uStart, const std::string& a_sObject)
{
    // Starts on the line after the "=Cn" line, which has to be the object's opening brace. Braces
    // are counted so that nested objects are skipped whole, and the loop body runs before the
    // first test because the depth is still 0 at that point.
    std::size_t u = a_sText.find('\n', a_uStart) + 1;
    int iDepth = 0;
    do
    {
        if (a_sText.compare(u, 2, "{\n") == 0)
            ++iDepth;
        else if (a_sText.compare(u, 2, "}\n") == 0)
            --iDepth;
        // The step past the line comes after the count, so when the depth returns to 0 the
        // position is just behind the closing brace and the rest can be appended as it is.
        u = a_sText.find('\n', u) + 1;
    } while (iDepth > 0);
    return a_sText.substr(0, a_uStart) + a_sObject + a_sText.substr(u);
}

void GeometrySeed(const std::string& a_sName, const std::string& a_sText, const std::vector<std::uint8_t>& a_vBinary)
{
    // Files are written only when this variable names a directory; an ordinary test run leaves
    // nothing behind.
    const char* pDir = std::getenv("KORVEL_GEOMETRY_SEEDS");
    if (pDir == nullptr)
        return;
    std::ofstream oText(std::string(pDir) + "/" + a_sName + "_txt", std::ios::binary);
    // The first byte tells the two forms apart: 1 before text, 0 before binary. An empty a_vBinary
    // means there is a text form alone.
    oText.put(char(1));
    oText << a_sText;
    if (a_vBinary.empty())
        return;
    std::ofstream oBinary(std::string(pDir) + "/" + a_sName + "_bin", std::ios::binary);
    oBinary.put(char(0));
    oBinary.write(reinterpret_cast<const char*>(a_vBinary.data()), std::streamsize(a_vBinary.size()));
}
} // namespace

// A geometry stores its skeleton inside its own file: the current form and
// the names-only form of the files written before both come back.
TEST(oCSkeleton, AGeometryCarriesItsSkeletonInItsFileInBothForms)
{
    oSChain oChain;
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    ASSERT_TRUE(pGeometry && pSkeleton);
    // Only the bones are copied. Rebuild then works out the evaluation order and bounds for this
    // skeleton.
    pSkeleton->m_vBones = oChain.m_oSkeleton.m_vBones;
    pSkeleton->Rebuild();
    pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    const std::string sText = oSaveText(pGeometry.Get());
    const std::vector<std::uint8_t> vBinary = oSaveBinary(pGeometry.Get());
    GeometrySeed("geometry_skeleton", sText, vBinary);
    // The names-only form: the skeleton object replaced, its version 1.0.
    const std::string sClass = "oCSkeleton[5655](1.1)";
    const std::size_t uClassLine = sText.find(sClass);
    ASSERT_NE(uClassLine, std::string::npos) << sText;
    // Cuts the table number out of the entry: from "*Class7=oCSkeleton..." it takes the "7"
    // between the six characters of "*Class" and the equals sign.
    const std::size_t uEq = sText.rfind('=', uClassLine);
    const std::string sIndex = sText.substr(sText.rfind("*Class", uClassLine) + 6, uEq - sText.rfind("*Class", uClassLine) - 6);
    // The newline belongs to the search: without it, class 1 would also match an object of class
    // 10.
    const std::size_t uObject = sText.find("(null)=C" + sIndex + "\n");
    ASSERT_NE(uObject, std::string::npos) << sText;
    // The position points at "(null)", not at the start of the line, so what stands before it is
    // kept and the new object text begins with "(null)" as well.
    std::string sOld = WithObjectAt(sText, uObject,
                                    "(null)=C" + sIndex + "\n{\nu|Vector.Length=2\ns|Vector[0]=root\ns|Vector[1]=hand\n}\n");
    sOld = oReplaceFirst(sOld, sClass, "oCSkeleton[5655](1.0)");
    // Those files were written before bones were objects: no bone class.
    sOld = WithoutClass(sOld, "oCBone[");
    ASSERT_EQ(sOld.find("oCBone"), std::string::npos) << sOld;
    GeometrySeed("geometry_skeleton_names", sOld, {});
    struct oSCase
    {
        const char* m_pWhat;
        // The chain has 3 bones with the tip's parent at 2; the names-only skeleton has 2 bones,
        // and its first has no parent.
        std::uint32_t m_uBones;
        std::int32_t m_iFirstParent;
    };
    const oSCase aCases[] = {{"text", 3, 2}, {"binary", 3, 2}, {"names only", 2, -1}};
    for (const oSCase& c : aCases)
    {
        oCTResourcePtr<oCGeometry> pIn = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        const std::string sWhat = c.m_pWhat;
        const bool bRead = sWhat == "binary" ? oLoadBinary(vBinary, pIn.Get())
                                             : oLoadText(sWhat == "text" ? sText : sOld, pIn.Get());
        ASSERT_TRUE(bRead) << sWhat;
        ASSERT_TRUE(pIn->m_pSkeleton) << sWhat;
        ASSERT_EQ(pIn->m_pSkeleton->GetBoneCount(), c.m_uBones) << sWhat;
        EXPECT_EQ(pIn->m_pSkeleton->GetBone(0).m_iParentIndex, c.m_iFirstParent) << sWhat;
        // The bones must point at the skeleton the geometry now holds, not at some temporary one
        // used while reading.
        EXPECT_EQ(pIn->m_pSkeleton->GetBone(0).m_pSkeleton, pIn->m_pSkeleton.Get()) << sWhat;
        pIn->m_pSkeleton.Release();
    }
    pGeometry->m_pSkeleton.Release();
}

// Geometries read their skeleton into a new dynamic one of the library;
// a skeleton is never taken from the resource cache, and the skeleton
// tools' interface is a reflected abstract class.
TEST(oCSkeleton, DynamicSkeletonsComeNewFromTheLibrary)
{
    oCTResourcePtr<oCSkeleton> pA = oSkeletonRefDynamic();
    oCTResourcePtr<oCSkeleton> pB = oSkeletonRefDynamic();
    ASSERT_TRUE(pA && pB);
    EXPECT_NE(pA.Get(), pB.Get());
    // One reference, the one returned: the library lists the skeleton as dynamic without holding a
    // counted reference.
    EXPECT_EQ(pA->GetRefCount(), 1);
    EXPECT_EQ(pA->GetOwningList(), &oCSkeleton::GetLibrary().GetDynamic());
    EXPECT_FALSE(pA->CanUseResourceCache());
    oIMetaClass* pProcessor = oISkeletonProcessor::GetStaticMetaClass();
    ASSERT_NE(pProcessor, nullptr);
    EXPECT_EQ(pProcessor->GetId(), 0xCC63649u);
    // The interface has to be found in the registry by its id as well, and as the very same class
    // object.
    EXPECT_EQ(oFindMetaClassById(0xCC63649u), pProcessor);
    // Both references are dropped first, so that the skeletons are waiting in the queue when it is
    // freed and do not stay behind for later tests.
    pA.Release();
    pB.Release();
    oCSkeleton::GetLibrary().FreeReleaseQueue();
}

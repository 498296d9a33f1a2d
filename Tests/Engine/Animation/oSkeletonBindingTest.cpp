#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Common/Files/ObjectFileTestHelpers.h"

#include "AnimationSeeds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SkeletonTest
{
// "a:b:Spine" (0) holds "arm" (2), which holds "hand" (1); "tail" (3) is a
// second root; bones are listed children before parents where they can be.
struct oSRig
{
    oCSkeleton m_oSkeleton;
    oSRig()
    {
        m_oSkeleton.AddBone(oCString("a:b:Spine")).m_sSkinBindingName = oCString("skin:Spine");
        m_oSkeleton.AddBone(oCString("hand")).m_sSkinBindingName = oCString("x:hand");
        m_oSkeleton.AddBone(oCString("arm")).m_sSkinBindingName = oCString("arm");
        m_oSkeleton.AddBone(oCString("tail")).m_sSkinBindingName = oCString("p:q:tail");
        m_oSkeleton.GetBone(1).m_iParentIndex = 2;
        m_oSkeleton.GetBone(2).m_iParentIndex = 0;
        for (uint32_t i = 0; i < 4; ++i)
        {
            oCMatrix4 m4;
            m4.SetTranslation(oCVec3(float(i), 0.0f, 0.0f));
            m_oSkeleton.GetBone(i).SetLocalMatrix(m4);
        }
        m_oSkeleton.Rebuild();
    }
};

std::vector<std::string> Lines(const oCTVector<oCString>& a_rvs)
{
    std::vector<std::string> v;
    for (const oCString& rs : a_rvs)
        v.emplace_back(rs.GetText());
    return v;
}
} // namespace SkeletonTest
using SkeletonTest::Lines;
using SkeletonTest::oSRig;

TEST(oCSkeleton, ListsItsBoneTreeDepthFirst)
{
    oSRig o;
    oCTVector<oCString> vs;
    vs.Add(oCString("kept"));
    o.m_oSkeleton.ListBoneTree(vs, oCString(". "));
    EXPECT_EQ(Lines(vs), (std::vector<std::string>{"kept", "a:b:Spine", ". arm", ". . hand", "tail"}));
    EXPECT_EQ(o.m_oSkeleton.FindBoneIndex(oCString("Spine")), 0);
    EXPECT_EQ(o.m_oSkeleton.FindBoneIndex(oCString("b:Spine")), -1);
    EXPECT_EQ(o.m_oSkeleton.FindBoneIndex(oCString("a:b:Spine")), 0);
    // A cycle built in memory is left out rather than walked for ever.
    o.m_oSkeleton.GetBone(0).m_iParentIndex = 1;
    vs.Clear();
    o.m_oSkeleton.ListBoneTree(vs, oCString(" "));
    EXPECT_EQ(Lines(vs), (std::vector<std::string>{"tail"}));
}

TEST(oSMeshBoneMap, BindsMeshBoneNamesAfterTheirFirstColon)
{
    oSRig o;
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<const char*> m_vpNames;
        std::vector<int32_t> m_viSkeletonBones;
        std::vector<int32_t> m_viMeshBones;
        bool m_bAll;
    };
    const oSCase aCases[] = {
        {"prefixes differ, remainders match", {"mesh:Spine", "y:hand", "arm", "r:q:tail"}, {0, 1, 2, 3}, {0, 1, 2, 3}, true},
        // "q:tail" is what "p:q:tail" keeps: the plain "tail" does not match it.
        {"a remainder with ':' needs it", {"tail", "z:q:tail"}, {-1, 3}, {-1, -1, -1, 1}, false},
        {"search wraps from the same index", {"arm", "arm", "Spine"}, {2, 2, 0}, {2, -1, 1, -1}, true},
        {"no mesh bones", {}, {}, {-1, -1, -1, -1}, true},
    };
    for (const oSCase& c : aCases)
    {
        oSTriangleMesh oMesh;
        for (const char* p : c.m_vpNames)
            oMesh.m_vsBoneNames.Add(oCString(p));
        oSMeshBoneMap oMap;
        EXPECT_EQ(oMap.Build(oMesh, o.m_oSkeleton), c.m_bAll) << c.m_pWhat;
        EXPECT_EQ(std::vector<int32_t>(oMap.m_viSkeletonBoneOfMeshBone.begin(), oMap.m_viSkeletonBoneOfMeshBone.end()),
                  c.m_viSkeletonBones)
            << c.m_pWhat;
        EXPECT_EQ(std::vector<int32_t>(oMap.m_viMeshBoneOfSkeletonBone.begin(), oMap.m_viMeshBoneOfSkeletonBone.end()),
                  c.m_viMeshBones)
            << c.m_pWhat;
    }
    oSTriangleMesh oMesh;
    oMesh.m_vsBoneNames.Add(oCString("arm"));
    oCSkeleton oEmpty;
    oSMeshBoneMap oMap;
    EXPECT_FALSE(oMap.Build(oMesh, oEmpty));
    EXPECT_EQ(oMap.m_viSkeletonBoneOfMeshBone[0], -1);
    oMap.Clear();
    EXPECT_EQ(oMap.m_viSkeletonBoneOfMeshBone.Count(), 0u);
}

// A damaged skeleton fails the load with the skeleton as it was.
TEST(oCSkeleton, AFailedReadLeavesTheSkeletonAsItWas)
{
    oSRig oSaved;
    const std::string sText = oSaveText(&oSaved.m_oSkeleton);
    oCSkeleton oSeedRoot;
    oAnimationSeed("skeleton_rig", 0, oSaveBinary(&oSaved.m_oSkeleton));
    const char* const pNamesOnly = "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=4\n"
                                   "*Class0=oCSkeleton[5655](1.0)<[6070]\n*Class1=oIResource[6070](1.0)<[126890]\n"
                                   "*Class2=oIApiObject[126890](1.0)<[1941868]\n*Class3=oISerializable[1941868](1.0)\n"
                                   "*Objects=0\nObject=C0\n{\nu|Vector.Length=2\ns|Vector[0]=root\ns|Vector[1]=hand\n}\n";
    oAnimationSeed("skeleton_names_1_0", 0, oTextAsBinary(pNamesOnly, &oSeedRoot));
    // The hand's parent (2) made the spine (0), whose parent then goes to
    // the hand: spine -> hand -> arm -> spine.
    const std::size_t uSpine = sText.find("u|(null)=4294967295\n");
    ASSERT_NE(uSpine, std::string::npos);
    const std::string sCycle = sText.substr(0, uSpine) + "u|(null)=1\n" + sText.substr(uSpine + 20);
    struct oSCase
    {
        const char* m_pWhat;
        std::string m_sText;
    };
    const oSCase aCases[] = {
        {"a cycle", sCycle},
        {"a parent past the bones", oReplaceFirst(sText, "u|(null)=2\n", "u|(null)=9\n")},
        {"a cut-off bounds", sText.substr(0, sText.rfind("f|(null)=")) + "}\n"},
    };
    for (const oSCase& c : aCases)
    {
        oSRig oIn;
        EXPECT_FALSE(oLoadText(c.m_sText, &oIn.m_oSkeleton)) << c.m_pWhat;
        const std::vector<uint8_t> vBinary = oTextAsBinary(c.m_sText, &oSeedRoot);
        if (!vBinary.empty())
            EXPECT_FALSE(oLoadBinary(vBinary, &oIn.m_oSkeleton)) << c.m_pWhat;
        ASSERT_EQ(oIn.m_oSkeleton.GetBoneCount(), 4u) << c.m_pWhat;
        EXPECT_EQ(oIn.m_oSkeleton.GetBone(1).m_iParentIndex, 2) << c.m_pWhat;
        EXPECT_EQ(oIn.m_oSkeleton.GetBone(1).m_pSkeleton, &oIn.m_oSkeleton) << c.m_pWhat;
        EXPECT_EQ(oIn.m_oSkeleton.GetOrder().m_viEvaluationOrder.Count(), 4u) << c.m_pWhat;
    }
    oSRig oIn;
    ASSERT_TRUE(oLoadText(sText, &oIn.m_oSkeleton));
    EXPECT_EQ(oSaveText(&oIn.m_oSkeleton), sText);
}

/*
 * Checks how a static mesh object loads from hand-built text at minors 0 to 13, survives a save
 * and reload, applies its scale rules, drives its scene node, exchanges saved states and answers
 * for merging. The text helpers nest: a class table, the fixed object part and a body that varies
 * with the minor become one loadable file. The fixture starts the resource manager and clears the
 * shared uniform-scale default, so a mesh built in a test has independent axes unless the test
 * sets the flag. The node test holds a geometry first, then registers the mesh, and unregisters it
 * before it goes out of scope.
 */
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oThread.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/GameObjects/Standard/oStaticMeshDefaults.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// The game object's own part of a stored object: atom block, name, note,
// level-owned, visibilities, display flag, game flags, no parent, and the
// later fields of its minor 12.
const std::string kObjectPart = "b|(null)=0\ns|(null)=Mesh\ns|(null)=\nb|(null)=0\nb|(null)=1\nb|(null)=1\n"
                                "b|(null)=1\nu|(null)=0\nu|(null)=0\nb|(null)=0\ns|(null)=\ns|(null)=\n"
                                "f|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\nf|=0\nf|=0\nb|=0\nb|=0\n";
// The text form escapes backslashes: the C++ literal leaves two in the file, and the loaded path
// has one, as the expected "Props\\Cube.fbx" literal does.
const std::string kCube = "s|(null)=Meshes\ns|(null)=Props\\\\Cube.fbx\n";
const std::string kNoRef = "s|(null)=\ns|(null)=\n";
// Position (1, 2, 3), then the rotation as x, y, z, w: (0, 0, 0, 1), no turn. The y of 2 is what
// the loading test looks for.
const std::string kPlacement = "f|(null)=1\nf|(null)=2\nf|(null)=3\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n";

// A text file holding one static mesh stored at minor a_iMinor: the
// object's part, then a_sBody (everything after it).
oCString StaticMeshText(int a_iMinor, const std::string& a_sBody)
{
    // Objects name their class by index in this table: C8 is the mesh itself and C7, used by
    // kComponent, the geometry component. Inserting or reordering entries means changing those two
    // references and the count of 9 as well.
    std::string s = "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=9\n"
                    "*Class0=oIGameObject[6033](1.0)<[45427]\n"
                    "*Class1=oCGameObject[6034](1.12)<[6033]\n"
                    "*Class2=oIGameComposite[45427](1.0)<[45428]\n"
                    "*Class3=oIGameAtom[45428](1.1)<[836570]\n"
                    "*Class4=oISynchronizable[836570](1.1)<[1941868]\n"
                    "*Class5=oISerializable[1941868](1.0)\n"
                    "*Class6=oCGoComponent[3845428](1.3)<[45428]\n"
                    "*Class7=oCGoCptGeometry[3862826](1.13)<[3845428]\n"
                    "*Class8=oCStaticMeshGO[5722](1." +
                    std::to_string(a_iMinor) + ")<[6034]\n*Objects=0\nObject=C8\n{\n" + kObjectPart + a_sBody + "}\n";
    return oCString(oSStringRef(s.c_str()));
}

// The old block of minor a_iMinor (10 or less): scale, a bool, two
// references, slide, layer, the lit bool.
std::string OldBlock(int a_iMinor, bool a_bLit)
{
    // The conditions add up instead of excluding each other, because each minor appended its
    // fields to those before. Minor 5, for example, gives scale, bool, both references and slide,
    // but no layer or lit bool. Fields have no names to be matched by, so their order here is the
    // order they are read in.
    std::string s;
    if (a_iMinor >= 1)
        s += "f|(null)=2\nf|(null)=2\nf|(null)=2\n";
    if (a_iMinor >= 2)
        s += "b|(null)=1\n";
    if (a_iMinor >= 3)
        s += kNoRef;
    if (a_iMinor >= 4)
        s += kNoRef;
    if (a_iMinor >= 5)
        s += "f|(null)=0.5\nf|(null)=-1\n";
    if (a_iMinor >= 6)
        s += "s|(null)=Glow\n";
    if (a_iMinor >= 7)
        s += std::string("b|(null)=") + (a_bLit ? "1" : "0") + "\n";
    return s;
}

// A stored geometry component (minor 13) of scale 4 with the layer "Inner".
const std::string kComponent = "(null)=C7\n{\nb|(null)=0\n" + kCube +
                               "f|(null)=4\nf|(null)=4\nf|(null)=4\nb|(null)=1\nb|(null)=1\nb|(null)=0\n"
                               "s|(null)=Inner\nf|(null)=0\nf|(null)=0\nu|Vector.Length=0\nb|(null)=1\n"
                               "b|(null)=0\nb|(null)=1\n}\n";

class oCStaticMeshGOTest : public ::testing::Test
{
protected:
    // A member of the fixture, so what it holds lasts through the test body and TearDown.
    oCResourcesTestHolder m_oResources;

    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        // With the default left on, new meshes would get the uniform flag, and the tests that
        // expect different values per axis would see x copied to y and z.
        oSetStaticMeshDefaultFlag(false);
    }
    // GoogleTest runs this after a failed ASSERT too, so the cleared default does not leak into
    // tests that run later in the same process.
    void TearDown() override { oSetStaticMeshDefaultFlag(true); }

    // A geometry of one mesh that the library hands out for a_rRef.
    oCTResourcePtr<oIResource> HoldGeometry(const oCResourceRef& a_rRef)
    {
        oCTResourcePtr<oIResource> pHolder = m_oResources.Hold(oCGeometry::GetLibrary(), a_rRef);
        auto* pGeometry = static_cast<oCGeometry*>(pHolder.Get());
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. The check below therefore has to guard the use of the pointer.
        EXPECT_NE(nullptr, pGeometry);
        if (pGeometry)
        {
            oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
            pGeometry->AddMesh(pMesh.Get());
        }
        return pHolder;
    }
};
} // namespace

// Every stored minor: the old block moves into the component up to minor 8,
// the component is read from 9, the flags from 10 and 12.
TEST_F(oCStaticMeshGOTest, ReadsEveryStoredMinor)
{
    // One stored minor with the values the loaded mesh must show. Fields that a minor does not
    // store are expected at their defaults, which is why merge stays Default below 12.
    struct oSCase
    {
        int m_iMinor;
        // Written as the old block's last bool, so it has an effect on the text from minor 7 to
        // 10. Minor 9 and 10 still carry it, but the expected values then come from the component.
        bool m_bLit;
        // Expected.
        float m_fScale;
        const char* m_szLayer;
        bool m_bSelfIllum;
        bool m_bShadows;
        bool m_bSaveFlags;
        std::int32_t m_iMerge;
    };
    // Old block and component hold different values on purpose, scale 2 and "Glow" against 4 and
    // "Inner", so each row shows which one won. Minor 7 with lit false gives scale 2, "Glow",
    // self-illumination on and shadows off. Minor 9 with the same bool gives 4, "Inner",
    // self-illumination off and shadows on.
    const oSCase aCases[] = {
        {0, true, 1.0f, "", false, true, false, oCTriBool::Default},
        {1, true, 2.0f, "", false, true, false, oCTriBool::Default},
        {5, true, 2.0f, "", false, true, false, oCTriBool::Default},
        {6, true, 2.0f, "Glow", false, true, false, oCTriBool::Default},
        {7, false, 2.0f, "Glow", true, false, false, oCTriBool::Default},
        {8, false, 2.0f, "Glow", true, false, false, oCTriBool::Default},
        {8, true, 2.0f, "Glow", false, true, false, oCTriBool::Default},
        {9, false, 4.0f, "Inner", false, true, false, oCTriBool::Default},
        {10, false, 4.0f, "Inner", false, true, true, oCTriBool::Default},
        {11, true, 4.0f, "Inner", false, true, true, oCTriBool::Default},
        {12, true, 4.0f, "Inner", false, true, true, oCTriBool::True},
        {13, true, 4.0f, "Inner", false, true, true, oCTriBool::False},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE("minor " + std::to_string(rCase.m_iMinor));
        const int iMinor = rCase.m_iMinor;
        std::string sBody = kCube + kPlacement;
        // At minor 9 and 10 the old block is still in the stream ahead of the component and must
        // be read past; leaving it out would shift every later field.
        if (iMinor <= 10)
            sBody += OldBlock(iMinor, rCase.m_bLit);
        // The decal-receiver switch, off for the odd minors.
        if (iMinor >= 8 && iMinor <= 12)
            sBody += std::string("b|(null)=") + (iMinor % 2 ? "0" : "1") + "\n";
        if (iMinor >= 9)
            sBody += kComponent;
        if (iMinor >= 10)
            sBody += "b|(null)=1\nb|(null)=1\n";
        // Minor 12 stores 1 and minor 13 stores 0, so the two rows cover True and False, both
        // distinct from the Default of older files.
        if (iMinor >= 12)
            sBody += std::string("u|(null)=") + (iMinor == 12 ? "1" : "0") + "\n";
        oCStaticMeshGO oMesh;
        // A failed load ends the whole test, not just this case; the trace above names the minor
        // that stopped it.
        ASSERT_TRUE(LoadFromText(StaticMeshText(iMinor, sBody), &oMesh));
        const oCGoCptGeometry& rGeometry = oMesh.GetGeometry();
        EXPECT_EQ(2.0f, oMesh.GetPosition()[1]);
        EXPECT_STREQ("Props\\Cube.fbx", rGeometry.m_rGeometry.GetPath().GetText());
        EXPECT_EQ(rCase.m_fScale, rGeometry.GetScale()[2]);
        EXPECT_STREQ(rCase.m_szLayer, rGeometry.m_sLayerName.GetText());
        EXPECT_EQ(rCase.m_bSelfIllum, rGeometry.m_bSelfIllum);
        // Both node flags follow the old lit bool: a stored 0 clears them and turns
        // self-illumination on.
        EXPECT_EQ(rCase.m_bShadows, rGeometry.m_bNodeFlag4);
        EXPECT_EQ(rCase.m_bShadows, rGeometry.m_bNodeFlag5);
        EXPECT_EQ(rCase.m_bSaveFlags, oMesh.m_bSaveRuntimePosition);
        EXPECT_EQ(rCase.m_bSaveFlags, oMesh.m_bSaveRuntimeOrientation);
        EXPECT_EQ(rCase.m_iMerge, oMesh.m_bIgnoredByMerge.m_iValue);
        // False is expected for 9 and 11, the odd minors that store the switch. Minors 0 to 7 and
        // 13 have no such field in the body and must come out as receivers.
        EXPECT_EQ(!(iMinor >= 8 && iMinor <= 12 && iMinor % 2 == 1), rGeometry.IsDecalReceiver());
        // Slide enters the old block at minor 5 as (0.5, -1). From 9 on the component's own slide
        // of (0, 0) counts, so the check stops at 8.
        if (iMinor >= 5 && iMinor <= 8)
        {
            EXPECT_EQ(-1.0f, rGeometry.m_v2UvSlideSpeed.m_fY);
        }
    }
}

// The current form comes back whole from text and binary; the obsolete
// reference is written empty.
TEST_F(oCStaticMeshGOTest, CurrentFormComesBackWhole)
{
    oCStaticMeshGO oMesh;
    oMesh.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    // A quarter turn about y. The two equal parts are the square root of one half, which keeps the
    // quaternion at length 1.
    oMesh.SetRotation(oCQuaternion(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    oMesh.GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Props\\Cube.fbx"));
    oMesh.GetGeometry().m_sLayerName = oCString("Inner");
    // Three different values survive because the fixture cleared the uniform default; with the
    // flag on, y would be 2 and the check for 3 would fail.
    oMesh.SetScale(oCVec3(2.0f, 3.0f, 4.0f));
    // Just one of the two runtime flags is set, so a load that mixed them up would fail the pair
    // of checks below.
    oMesh.m_bSaveRuntimeOrientation = true;
    oMesh.m_bIgnoredByMerge.m_iValue = oCTriBool::True;

    oCString sText;
    ASSERT_TRUE(SaveToText(&oMesh, sText));
    // Ties the test to the minor that is written. Raising the class's version means updating this
    // string.
    EXPECT_NE(nullptr, std::strstr(sText.GetText(), "oCStaticMeshGO[5722](1.13)"));
    oCStaticMeshGO oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_EQ(3.0f, oRead.GetPosition()[2]);
    EXPECT_EQ(0.70710677f, oRead.GetRotation().m_fY);
    EXPECT_STREQ("Props\\Cube.fbx", oRead.GetGeometry().m_rGeometry.GetPath().GetText());
    EXPECT_STREQ("Inner", oRead.GetGeometry().m_sLayerName.GetText());
    EXPECT_EQ(3.0f, oRead.GetScale()[1]);
    EXPECT_FALSE(oRead.m_bSaveRuntimePosition);
    EXPECT_TRUE(oRead.m_bSaveRuntimeOrientation);
    EXPECT_EQ(oCTriBool::True, oRead.m_bIgnoredByMerge.m_iValue);

    oCString sLabel;
    oRead.AppendLabel(sLabel);
    // The label is the file name of the geometry path without folder and extension:
    // "Props\Cube.fbx" gives "Cube".
    EXPECT_STREQ("Cube", sLabel.GetText());
}

// The scale rules: the minimum (none here), the uniform flag, a scale equal
// to the current one, and the component's own changes passing the rules.
TEST_F(oCStaticMeshGOTest, ScaleFollowsTheRules)
{
    struct oSCase
    {
        bool m_bUniform;
        oCVec3 m_v3Start;
        // A plain function pointer, so the lambdas in the table can't capture anything; they work
        // on the mesh they are passed.
        void (*m_pfnChange)(oCStaticMeshGO&);
        oCVec3 m_v3Expected;
    };
    // With the uniform flag on, x decides for all axes. Setting (2, 3, 4) gives (2, 2, 2), and
    // setting y to 5 on (2, 2, 2) changes nothing because x is still 2. Negative values pass, as z
    // = -2 shows, while a NaN in x leaves the old scale standing on every axis.
    const oSCase aCases[] = {
        {false, oCVec3(1.0f, 1.0f, 1.0f), [](oCStaticMeshGO& r) { r.SetScale(oCVec3(2.0f, 3.0f, 4.0f)); },
         oCVec3(2.0f, 3.0f, 4.0f)},
        {true, oCVec3(1.0f, 1.0f, 1.0f), [](oCStaticMeshGO& r) { r.SetScale(oCVec3(2.0f, 3.0f, 4.0f)); },
         oCVec3(2.0f, 2.0f, 2.0f)},
        {true, oCVec3(1.0f, 1.0f, 1.0f), [](oCStaticMeshGO& r) { r.Sc_SetScaleX(3.0f); }, oCVec3(3.0f, 3.0f, 3.0f)},
        {true, oCVec3(2.0f, 2.0f, 2.0f), [](oCStaticMeshGO& r) { r.Sc_SetScaleY(5.0f); }, oCVec3(2.0f, 2.0f, 2.0f)},
        {false, oCVec3(1.0f, 1.0f, 1.0f), [](oCStaticMeshGO& r) { r.Sc_SetScaleZ(-2.0f); },
         oCVec3(1.0f, 1.0f, -2.0f)},
        {false, oCVec3(1.0f, 1.0f, 1.0f), [](oCStaticMeshGO& r) { r.Sc_SetScaleUniform(0.5f); },
         oCVec3(0.5f, 0.5f, 0.5f)},
        {true, oCVec3(1.0f, 1.0f, 1.0f), [](oCStaticMeshGO& r) { r.GetGeometry().SetScale(oCVec3(6.0f, 1.0f, 2.0f)); },
         oCVec3(6.0f, 6.0f, 6.0f)},
        {false, oCVec3(1.0f, 1.0f, 1.0f),
         [](oCStaticMeshGO& r) { r.SetScale(oCVec3(std::nanf(""), 1.0f, 1.0f)); }, oCVec3(1.0f, 1.0f, 1.0f)},
    };
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        SCOPED_TRACE("case " + std::to_string(i));
        const oSCase& rCase = aCases[i];
        oCStaticMeshGO oMesh;
        // The flag goes in before the start scale and the change, so both already pass through the
        // rule under test.
        oMesh.GetGeometry().m_bUniformScale = rCase.m_bUniform;
        oMesh.SetGeometryScale(rCase.m_v3Start);
        rCase.m_pfnChange(oMesh);
        const oCVec3& v3 = oMesh.GetScale();
        EXPECT_EQ(rCase.m_v3Expected[0], v3[0]);
        EXPECT_EQ(rCase.m_v3Expected[1], v3[1]);
        EXPECT_EQ(rCase.m_v3Expected[2], v3[2]);
    }
}

// The uniform default: a mesh built while it is set has its flag set and a
// uniform scale; the game clears it.
TEST_F(oCStaticMeshGOTest, UniformScaleTakesTheEngineDefault)
{
    oSetStaticMeshDefaultFlag(true);
    oCStaticMeshGO oUniform;
    EXPECT_TRUE(oUniform.GetGeometry().m_bUniformScale);
    // The default is taken at construction, so it has to change before the second mesh is built.
    oSetStaticMeshDefaultFlag(false);
    oCStaticMeshGO oFree;
    EXPECT_FALSE(oFree.GetGeometry().m_bUniformScale);
}

// A registered mesh puts its node at its placement, shows and hides it, and
// the self-illumination methods drive the node's unlit bit.
TEST_F(oCStaticMeshGOTest, NodeFollowsPlacementVisibilityAndSelfIllumination)
{
    oCStaticMeshGO oMesh;
    oMesh.GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Held\\StaticCube.ogeo"));
    // Uses the reference set just above, so that must come first. The holder stays in scope until
    // the test ends, past the unregistering.
    const oCTResourcePtr<oIResource> pHolder = HoldGeometry(oMesh.GetGeometry().m_rGeometry);
    const oCQuaternion qTurn(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    oMesh.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oMesh.SetRotation(qTurn);
    oMesh.GetGeometry().SetDecalReceiver(false);
    oMesh.GameRegister();
    // Fetched after GameRegister and used as a raw pointer up to GameUnregister; nothing below
    // that call touches it.
    oCBasic3dGraphNode* pNode = oMesh.GetGeometry().GetNode();
    ASSERT_NE(nullptr, pNode);
    // The switch set before the object existed reached it.
    ASSERT_NE(nullptr, oMesh.GetGeometry().GetGraphicObject());
    EXPECT_FALSE(oMesh.GetGeometry().GetGraphicObject()->m_bDecalReceiver);
    EXPECT_EQ(2.0f, pNode->GetTranslation()[1]);
    EXPECT_EQ(qTurn.m_fZ, pNode->GetRotation().m_fZ);

    oMesh.SetWorldPosition(oCVec3(7.0f, 8.0f, 9.0f));
    // World placement and stored position part here: the node moves to z = 9 while GetPosition
    // keeps 3.
    EXPECT_EQ(9.0f, pNode->GetTranslation()[2]);
    EXPECT_EQ(3.0f, oMesh.GetPosition()[2]); // the stored position stays
    oMesh.SetRotation(oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(1.0f, pNode->GetRotation().m_fW);

    oMesh.Sc_HideMesh();
    EXPECT_FALSE(oMesh.Sc_IsMeshVisible());
    EXPECT_FALSE(pNode->IsEnabled());
    oMesh.Sc_ToggleVisibility();
    EXPECT_TRUE(pNode->IsEnabled());

    oMesh.Sc_ActivateSelfIllum();
    EXPECT_NE(0, pNode->m_uFlags & oI3dGraphNode::FlagUnlit);
    oMesh.Sc_ToggleSelfIllum();
    EXPECT_EQ(0, pNode->m_uFlags & oI3dGraphNode::FlagUnlit);

    // With content the bounds are the component's.
    oCBox3 b3Bounds;
    oMesh.GetBounds(b3Bounds);
    const oCBox3 b3Component = oMesh.GetGeometry().GetWorldBounds();
    EXPECT_EQ(b3Component.m_v3Min[0], b3Bounds.m_v3Min[0]);

    // A static object plays no animation (and without the animation library
    // no file name makes a clip reference).
    EXPECT_FALSE(oMesh.IsAnimated());
    EXPECT_EQ(oMesh.GetClipPlayer(), nullptr);
    // The failed play reports through the diagnostic text, with the clip name filled in.
    // StopAnimation is then called with no clip player and has to cope with that.
    oMesh.Sc_PlayAnimOnce("Open", 0.25f, 1.0f);
    EXPECT_STREQ("Anim 'Open' could not be loaded", oMesh.m_sAnimDiagnostic.GetText());
    oMesh.StopAnimation();
    oMesh.GameUnregister();

    // Without content: the box of edge 1 scaled and placed.
    oCStaticMeshGO oEmpty;
    oEmpty.SetScale(oCVec3(2.0f, 4.0f, 6.0f));
    oEmpty.SetPosition(oCVec3(10.0f, 0.0f, 0.0f));
    oEmpty.GetBounds(b3Bounds);
    // Half the edge times the scale, around the position: x is 10 - 0.5 * 2 = 9, the upper y is
    // 0.5 * 4 = 2 and the lower z is -0.5 * 6 = -3.
    EXPECT_FLOAT_EQ(9.0f, b3Bounds.m_v3Min[0]);
    EXPECT_FLOAT_EQ(2.0f, b3Bounds.m_v3Max[1]);
    EXPECT_FLOAT_EQ(-3.0f, b3Bounds.m_v3Min[2]);
}

// Saved states: visibility, self-illumination (left alone when not set)
// and the world placement only when asked.
TEST_F(oCStaticMeshGOTest, StateSavesAndRestoresWhatItIsAskedTo)
{
    EXPECT_EQ(oCGoStateStaticMesh::GetStaticMetaClass(), oCStaticMeshGO().GetSaveStateClass());
    oCStaticMeshGO oMesh;
    oMesh.SetPosition(oCVec3(1.0f, 1.0f, 1.0f));
    // Stored and world position differ, so the 5 found in the state shows that the world one is
    // saved.
    oMesh.SetWorldPosition(oCVec3(5.0f, 5.0f, 5.0f));
    oMesh.Sc_ActivateSelfIllum();
    oMesh.SetVisible(false);
    oMesh.m_bSaveRuntimePosition = true;
    oCGoStateStaticMesh oState;
    oMesh.SaveState(&oState);
    EXPECT_FALSE(oState.m_bVisible);
    EXPECT_EQ(oCTriBool::True, oState.m_bSelfIllumActivated.m_iValue);
    EXPECT_TRUE(oState.m_bSaveRuntimePosition);
    EXPECT_EQ(5.0f, oState.m_v3RuntimePosition[0]);
    EXPECT_FALSE(oState.m_bSaveRuntimeOrientation);

    struct oSCase
    {
        std::int32_t m_iSelfIllum;
        bool m_bSavePosition;
        bool m_bExpectedSelfIllum;
        float m_fExpectedX;
    };
    // Default leaves the activated self-illumination alone and False turns it off. The position 9
    // is in the state each time but is applied in the last row alone, where its flag is set;
    // otherwise x stays 1.
    const oSCase aCases[] = {
        {oCTriBool::Default, false, true, 1.0f},
        {oCTriBool::False, false, false, 1.0f},
        {oCTriBool::True, true, true, 9.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        oCStaticMeshGO oTarget;
        oTarget.SetPosition(oCVec3(1.0f, 1.0f, 1.0f));
        // Switched on beforehand, since from an off state Default and False would give the same
        // result.
        oTarget.Sc_ActivateSelfIllum();
        oCGoStateStaticMesh oLoad;
        oLoad.m_bVisible = false;
        oLoad.m_bSelfIllumActivated.m_iValue = rCase.m_iSelfIllum;
        oLoad.m_bSaveRuntimePosition = rCase.m_bSavePosition;
        oLoad.m_v3RuntimePosition = oCVec3(9.0f, 9.0f, 9.0f);
        oTarget.LoadState(&oLoad);
        EXPECT_FALSE(oTarget.IsVisible());
        EXPECT_EQ(rCase.m_bExpectedSelfIllum, oTarget.GetGeometry().m_bSelfIllum);
        EXPECT_EQ(rCase.m_fExpectedX, oTarget.GetWorldPosition()[0]);
    }
}

// Merging: true excludes, false never does, not set unless the object asks.
TEST_F(oCStaticMeshGOTest, MergeFlagDecidesTheCooker)
{
    oCStaticMeshGO oMesh;
    // While the flag is untouched, the answer is the opposite of the argument.
    EXPECT_TRUE(oMesh.IsIgnoredByMerge(false));
    EXPECT_FALSE(oMesh.IsIgnoredByMerge(true));
    oMesh.m_bIgnoredByMerge.m_iValue = oCTriBool::True;
    // Each explicit value is tried with the argument that gave the other answer above, so the flag
    // itself must have decided.
    EXPECT_TRUE(oMesh.IsIgnoredByMerge(true));
    oMesh.m_bIgnoredByMerge.m_iValue = oCTriBool::False;
    EXPECT_FALSE(oMesh.IsIgnoredByMerge(false));
}

#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCPosRotSolidGO.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// A text object file holding one geometry component stored at minor
// a_iMinor with the given value lines after the component's own bool.
// With a_sAnimClass (a class line), the object is of that class instead.
oCString GeometryText(int a_iMinor, const std::string& a_sBody, const std::string& a_sAnimClass = std::string())
{
    std::string s = "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=";
    s += a_sAnimClass.empty() ? "5\n" : "6\n";
    s += "*Class0=oIGameAtom[45428](1.1)<[836570]\n"
         "*Class1=oISynchronizable[836570](1.1)<[1941868]\n"
         "*Class2=oISerializable[1941868](1.0)\n"
         "*Class3=oCGoComponent[3845428](1.3)<[45428]\n"
         "*Class4=oCGoCptGeometry[3862826](1." +
         std::to_string(a_iMinor) + ")<[3845428]\n";
    if (!a_sAnimClass.empty())
        s += "*Class5=" + a_sAnimClass + "\n";
    s += std::string("*Objects=0\nObject=C") + (a_sAnimClass.empty() ? "4" : "5") + "\n{\nb|(null)=0\n" + a_sBody +
         "}\n";
    return oCString(oSStringRef(s.c_str()));
}

std::string Ref(const char* a_szPath)
{
    return a_szPath[0] ? std::string("s|(null)=Materials\ns|(null)=") + a_szPath + "\n" : "s|(null)=\ns|(null)=\n";
}

const std::string kGeometry = "s|(null)=Meshes\ns|(null)=Cube.fbx\n";
const std::string kFlags = "b|(null)=0\nb|(null)=1\nb|(null)=1\ns|(null)=Glow\n"; // flag 4, flag 5, self-illum, layer
const std::string kSlide = "f|(null)=0.5\nf|(null)=-1\n";
const std::string kOldPointer = "i|(null)=2\ns|(null)=scene:Nobody\ns|(null)=dropped\n";

std::string FixedMaterials(const std::vector<const char*>& a_vszPaths)
{
    std::string s = "// typeof(_oCArray)\nu|Array.Length=16\n";
    for (std::size_t i = 0; i < 16; ++i)
        s += Ref(i < a_vszPaths.size() ? a_vszPaths[i] : "") + "// \n//\n";
    return s;
}

std::vector<std::string> MaterialPaths(const oCGoCptGeometry& a_rComponent)
{
    std::vector<std::string> vs;
    for (const oCMaterialRef& rRef : a_rComponent.m_vrMaterials)
        vs.emplace_back(rRef.IsEmpty() ? "" : rRef.GetPath().GetText());
    return vs;
}

class oCGoCptGeometryTest : public ::testing::Test
{
protected:
    oCResourcesTestHolder m_oResources;

    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
    }
    // A geometry of one mesh that the library hands out for a_rRef, as if
    // its file had loaded.
    oCTResourcePtr<oIResource> HoldGeometry(const oCResourceRef& a_rRef)
    {
        oCTResourcePtr<oIResource> pHolder = m_oResources.Hold(oCGeometry::GetLibrary(), a_rRef);
        auto* pGeometry = static_cast<oCGeometry*>(pHolder.Get());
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

// Every stored minor: what each holds and what the older fields become.
TEST_F(oCGoCptGeometryTest, ReadsEveryStoredMinor)
{
    struct oSCase
    {
        int m_iMinor;
        std::string m_sBody;
        float m_fScale;
        bool m_bFlags; // the flag and layer block was stored
        bool m_bSlide;
        std::vector<std::string> m_vsMaterials;
        bool m_bUniform;
        bool m_bFlag2;
        bool m_bFlag3;
    };
    const oSCase aCases[] = {
        {0, kGeometry, 1.0f, false, false, {}, true, false, true},
        {1, kGeometry + "f|(null)=2\n", 2.0f, false, false, {}, true, false, true},
        {2, kGeometry + "f|(null)=2\n" + kFlags, 2.0f, true, false, {}, true, false, true},
        {3, kGeometry + "f|(null)=2\n" + kFlags + kSlide, 2.0f, true, true, {}, true, false, true},
        {4, kGeometry + "f|(null)=2\n" + kFlags + kSlide + kOldPointer, 2.0f, true, true, {}, true, false, true},
        // Minor 5 stores entry 0 only: (a) stays (a).
        {5, kGeometry + "f|(null)=2\n" + kFlags + kSlide + kOldPointer + Ref("a"), 2.0f, true, true, {"a"}, true,
         false, true},
        // Minor 6: (a, b, empty, c) reads all four; (empty, b, empty, empty) reads (empty, b).
        {6, kGeometry + "f|(null)=2\n" + kFlags + kSlide + Ref("a") + Ref("b") + Ref("") + Ref("c"), 2.0f, true, true,
         {"a", "b", "", "c"}, true, false, true},
        {6, kGeometry + "f|(null)=2\n" + kFlags + kSlide + Ref("") + Ref("b") + Ref("") + Ref(""), 2.0f, true, true,
         {"", "b"}, true, false, true},
        {7, kGeometry + "f|(null)=3\n" + kFlags + kSlide + Ref("a") + Ref("") + Ref("") + Ref("") + "b|(null)=1\n",
         3.0f, true, true, {"a"}, true, false, true},
        {8, kGeometry + "f|(null)=3\nf|(null)=3\nf|(null)=3\n" + kFlags + kSlide + Ref("") + Ref("") + Ref("") +
                Ref("") + "b|(null)=1\nb|(null)=0\n",
         3.0f, true, true, {}, false, false, true},
        {9, kGeometry + "f|(null)=3\nf|(null)=3\nf|(null)=3\n" + kFlags + kSlide + Ref("") + Ref("") + Ref("") +
                Ref("") + "b|(null)=1\nb|(null)=0\nb|(null)=1\n",
         3.0f, true, true, {}, false, true, true},
        {10, kGeometry + "f|(null)=3\nf|(null)=3\nf|(null)=3\n" + kFlags + kSlide + Ref("") + Ref("") + Ref("") +
                 Ref("") + "b|(null)=1\nb|(null)=1\nb|(null)=1\nb|(null)=0\n",
         3.0f, true, true, {}, true, true, false},
        {11, kGeometry + "f|(null)=3\nf|(null)=3\nf|(null)=3\n" + kFlags + kSlide + Ref("a") + Ref("") + Ref("d") +
                 Ref("") + "b|(null)=1\nb|(null)=1\nb|(null)=0\n",
         3.0f, true, true, {"a", "", "d"}, true, true, false},
        // Minor 12: references at positions 3 and 7 of the fixed array give seven entries.
        {12, kGeometry + "f|(null)=3\nf|(null)=3\nf|(null)=3\n" + kFlags + kSlide +
                 FixedMaterials({"", "", "c", "", "", "", "g"}) + "b|(null)=1\nb|(null)=1\nb|(null)=0\n",
         3.0f, true, true, {"", "", "c", "", "", "", "g"}, true, true, false},
        {13, kGeometry + "f|(null)=3\nf|(null)=3\nf|(null)=3\n" + kFlags + kSlide + "u|Vector.Length=2\n" + Ref("") +
                 Ref("b") + "b|(null)=0\nb|(null)=1\nb|(null)=1\n",
         3.0f, true, true, {"", "b"}, false, true, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_iMinor);
        oCGoCptGeometry oRead;
        ASSERT_TRUE(LoadFromText(GeometryText(rCase.m_iMinor, rCase.m_sBody), &oRead));
        EXPECT_STREQ("Cube.fbx", oRead.m_rGeometry.GetPath().GetText());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rCase.m_fScale, oRead.m_v3Scale[i]);
        EXPECT_EQ(!rCase.m_bFlags, oRead.m_bNodeFlag4);
        EXPECT_TRUE(oRead.m_bNodeFlag5);
        EXPECT_EQ(rCase.m_bFlags, oRead.m_bSelfIllum);
        EXPECT_STREQ(rCase.m_bFlags ? "Glow" : "", oRead.m_sLayerName.GetText());
        EXPECT_EQ(rCase.m_bSlide ? 0.5f : 0.0f, oRead.m_v2UvSlideSpeed.m_fX);
        EXPECT_EQ(rCase.m_vsMaterials, MaterialPaths(oRead));
        EXPECT_EQ(rCase.m_bUniform, oRead.m_bUniformScale);
        EXPECT_EQ(rCase.m_bFlag2, oRead.m_bStoredFlag2);
        EXPECT_EQ(rCase.m_bFlag3, oRead.m_bStoredFlag3);
    }
}

// Writing drops trailing empty materials and reads back whole.
TEST_F(oCGoCptGeometryTest, WritesTheCurrentFormWithoutTrailingEmptyMaterials)
{
    oCGoCptGeometry oSource;
    oSource.m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Floor.fbx"));
    oSource.m_v3Scale = oCVec3(1.0f, 2.0f, 3.0f);
    oSource.m_bUniformScale = false;
    oSource.m_bStoredFlag2 = true;
    oSource.m_bSelfIllum = true;
    oSource.m_sLayerName = oCString("Glow");
    oSource.m_v2UvSlideSpeed = oCVec2(0.25f, 0.0f);
    oSource.m_vrMaterials.InsertDefault(0, 4);
    oSource.m_vrMaterials[1].Set(oSStringRef("Materials"), oSStringRef("b"));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    EXPECT_NE(nullptr, std::strstr(sText.GetText(), "u|Vector.Length=2")) << sText.GetText();
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary);
        oCGoCptGeometry oRead;
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
            ASSERT_TRUE(LoadFromText(sText, &oRead));
        EXPECT_STREQ("Floor.fbx", oRead.m_rGeometry.GetPath().GetText());
        EXPECT_EQ(3.0f, oRead.m_v3Scale[2]);
        EXPECT_FALSE(oRead.m_bUniformScale);
        EXPECT_TRUE(oRead.m_bStoredFlag2);
        EXPECT_TRUE(oRead.m_bSelfIllum);
        EXPECT_STREQ("Glow", oRead.m_sLayerName.GetText());
        EXPECT_EQ(0.25f, oRead.m_v2UvSlideSpeed.m_fX);
        EXPECT_EQ((std::vector<std::string>{"", "b"}), MaterialPaths(oRead));
    }
}

// The animated form adds the animation and, from minor 1, a bool; its old
// class name still loads.
TEST_F(oCGoCptGeometryTest, AnimatedFormReadsBothMinorsAndTheOldName)
{
    const std::string sGeometry = kGeometry + "f|(null)=1\nf|(null)=1\nf|(null)=1\n" + kFlags + kSlide +
                                  "u|Vector.Length=0\nb|(null)=1\nb|(null)=0\nb|(null)=1\n" +
                                  "s|(null)=Anims\ns|(null)=Walk.anim\n";
    struct oSCase
    {
        const char* m_szName;
        int m_iMinor;
        bool m_bFlag;
    };
    const oSCase aCases[] = {{"oCGoCptGeometryAnim", 0, false},
                             {"oCGoCptGeometryAnim", 1, true},
                             {"oCGoCptGeometryAnm", 1, true}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_szName) + " " + std::to_string(rCase.m_iMinor));
        const std::string sClass =
            std::string(rCase.m_szName) + "[5159192](1." + std::to_string(rCase.m_iMinor) + ")<[3862826]";
        oCGoCptGeometryAnim oRead;
        ASSERT_TRUE(LoadFromText(GeometryText(13, sGeometry + (rCase.m_iMinor >= 1 ? "b|(null)=1\n" : ""), sClass),
                                 &oRead));
        EXPECT_STREQ("Walk.anim", oRead.m_rAnimation.GetPath().GetText());
        EXPECT_EQ(rCase.m_bFlag, oRead.m_bStoredFlag);
    }
}

TEST_F(oCGoCptGeometryTest, LabelIsTheGeometryFileWithoutItsFbxEnding)
{
    struct oSCase
    {
        const char* m_szPath;
        const char* m_szName;
        const char* m_szLabel;
    };
    const oSCase aCases[] = {{"", "Body", "Body"},
                             {"", "", "Geometry component"},
                             {"Props\\Crate.FBX", "Body", "Crate"},
                             {"Props/Crate.fbx.bak", "", "Crate.fbx.bak"},
                             {"fbx", "", "fbx"}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szPath);
        oCGoCptGeometry oComponent;
        oComponent.SetName(oCString(rCase.m_szName));
        if (rCase.m_szPath[0])
            oComponent.m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef(rCase.m_szPath));
        oCString sLabel;
        oComponent.AppendLabel(sLabel);
        EXPECT_STREQ(rCase.m_szLabel, sLabel.GetText());
    }
}

namespace
{
struct oSScaleListener
{
    int m_iCalls = 0;
    oCVec3 m_v3Reset{1.0f, 1.0f, 1.0f};
    bool m_bReset = false;

    // An owner that keeps the scale uniform sets it again from the callback.
    static void OnScale(void* a_pContext, oCGoCptGeometry& a_rComponent)
    {
        auto* pListener = static_cast<oSScaleListener*>(a_pContext);
        ++pListener->m_iCalls;
        if (pListener->m_bReset)
        {
            const float f = a_rComponent.GetScale()[0];
            a_rComponent.SetScale(oCVec3(f, f, f));
        }
    }
};
} // namespace

// Scales: a change rescales the node and calls once; the same value calls
// nothing; a scale that is not finite is refused; a scale set from the
// callback is kept without calling again.
TEST_F(oCGoCptGeometryTest, ScaleChangesReachTheNodeAndCallTheOwnerOnce)
{
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    struct oSCase
    {
        const char* m_szName;
        oCVec3 m_v3Set;
        bool m_bReset;
        oCVec3 m_v3Expected;
        int m_iCalls;
    };
    const oSCase aCases[] = {
        {"uniform", oCVec3(2.0f, 2.0f, 2.0f), false, oCVec3(2.0f, 2.0f, 2.0f), 1},
        {"same value", oCVec3(1.0f, 1.0f, 1.0f), false, oCVec3(1.0f, 1.0f, 1.0f), 0},
        {"one axis", oCVec3(1.0f, 1.0f, 4.0f), false, oCVec3(1.0f, 1.0f, 4.0f), 1},
        {"owner makes it uniform", oCVec3(3.0f, 1.0f, 5.0f), true, oCVec3(3.0f, 3.0f, 3.0f), 1},
        {"not a number", oCVec3(fNan, 1.0f, 1.0f), true, oCVec3(1.0f, 1.0f, 1.0f), 0},
        {"infinite", oCVec3(2.0f, fInf, 2.0f), false, oCVec3(1.0f, 1.0f, 1.0f), 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oCBasic3dGraphNode oNode;
        oCGoCptGeometry oComponent;
        oComponent.m_pNode = &oNode;
        oSScaleListener oListener;
        oListener.m_bReset = rCase.m_bReset;
        oComponent.SetScaleCallback(&oSScaleListener::OnScale, &oListener);
        oComponent.SetScale(rCase.m_v3Set);
        EXPECT_EQ(rCase.m_iCalls, oListener.m_iCalls);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(rCase.m_v3Expected[i], oComponent.GetScale()[i]);
            EXPECT_EQ(rCase.m_v3Expected[i], oNode.GetScale()[i]);
        }
        oComponent.m_pNode = nullptr;
    }
}

// The node operations act on a node only, and only on a change.
TEST_F(oCGoCptGeometryTest, NodeOperationsFollowTheStoredValues)
{
    oCGoCptGeometry oComponent;
    // Without a node: values kept, nothing else.
    oComponent.PlaceNode(oCVec3(1.0f, 2.0f, 3.0f));
    oComponent.SetSelfIllumination(true);
    oComponent.ClearNodeFlag4();
    oComponent.SetVisible(false);
    EXPECT_TRUE(oComponent.m_bSelfIllum);
    EXPECT_FALSE(oComponent.m_bNodeFlag4);
    EXPECT_FALSE(oComponent.IsVisible());
    EXPECT_FALSE(oComponent.HasContent());
    const oCBox3 b3Empty = oComponent.GetWorldBounds();
    EXPECT_EQ(3.4028235e38f, b3Empty.m_v3Min[0]);
    EXPECT_EQ(-3.4028235e38f, b3Empty.m_v3Max[2]);

    oCBasic3dGraphNode oNode;
    oNode.SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
    oNode.m_uFlags &= std::uint8_t(~oI3dGraphNode::FlagDirty);
    oComponent.m_pNode = &oNode;
    EXPECT_TRUE(oComponent.HasContent());
    // Placing at the current translation leaves the node unmarked.
    oComponent.PlaceNode(oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(oNode.IsDirty());
    oComponent.PlaceNode(oCVec3(1.0f, 2.0f, 4.0f));
    EXPECT_TRUE(oNode.IsDirty());
    EXPECT_EQ(4.0f, oNode.GetTranslation()[2]);

    oComponent.SetSelfIllumination(false);
    EXPECT_EQ(0, oNode.m_uFlags & oI3dGraphNode::FlagUnlit);
    oComponent.SetSelfIllumination(true);
    EXPECT_NE(0, oNode.m_uFlags & oI3dGraphNode::FlagUnlit);
    EXPECT_EQ(0, oNode.m_uFlags & oI3dGraphNode::FlagCastsShadows);
    oComponent.ClearNodeFlag5();
    EXPECT_EQ(0, oNode.m_uFlags & oI3dGraphNode::FlagReceivesShadows);

    // The node was enabled while the component was hidden: a hide again
    // changes nothing, a show enables.
    oComponent.SetVisible(false);
    EXPECT_TRUE(oNode.IsEnabled());
    oComponent.SetVisible(true);
    EXPECT_TRUE(oNode.IsEnabled());
    oComponent.SetVisible(false);
    EXPECT_FALSE(oNode.IsEnabled());
    oComponent.m_pNode = nullptr;
}

// A missing geometry shows nothing; a registered geometry with meshes gets
// a node with the stored scale and flags, gone at unregistration.
TEST_F(oCGoCptGeometryTest, RegistrationBuildsTheNodeOnlyForALoadedGeometry)
{
    oCGoCptGeometry oMissing;
    oMissing.m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("NoSuchMesh.ogeo"));
    oMissing.GameRegister();
    EXPECT_EQ(nullptr, oMissing.GetNode());
    EXPECT_FALSE(oMissing.HasContent());
    oMissing.GameUnregister();
}

TEST_F(oCGoCptGeometryTest, RegistrationShowsALoadedGeometryWithTheStoredLook)
{
    oCGoCptGeometry oComponent;
    oComponent.m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Held\\Cube.ogeo"));
    const oCTResourcePtr<oIResource> pHolder = HoldGeometry(oComponent.m_rGeometry);
    auto* pGeometry = static_cast<oCGeometry*>(pHolder.Get());
    ASSERT_NE(nullptr, pGeometry);

    oComponent.m_v3Scale = oCVec3(2.0f, 2.0f, 2.0f);
    oComponent.m_bSelfIllum = true;
    oComponent.m_bNodeFlag5 = false;
    oComponent.m_vrMaterials.InsertDefault(0, 3);
    oComponent.m_vrMaterials[2].Set(oSStringRef("Materials"), oSStringRef("beyond"));
    oComponent.SetVisible(false);
    oComponent.GameRegister();
    ASSERT_NE(nullptr, oComponent.GetNode());
    ASSERT_NE(nullptr, oComponent.GetGraphicObject());
    EXPECT_EQ(pGeometry, oComponent.GetGraphicObject()->GetGeometry());
    EXPECT_EQ(2.0f, oComponent.GetNode()->GetScale()[1]);
    EXPECT_FALSE(oComponent.GetNode()->IsEnabled());
    EXPECT_NE(0, oComponent.GetNode()->m_uFlags & oI3dGraphNode::FlagUnlit);
    EXPECT_NE(0, oComponent.GetNode()->m_uFlags & oI3dGraphNode::FlagCastsShadows);
    EXPECT_EQ(0, oComponent.GetNode()->m_uFlags & oI3dGraphNode::FlagReceivesShadows);
    // The material list matches the one mesh: entries beyond it are emptied.
    ASSERT_EQ(3u, oComponent.m_vrMaterials.Count());
    EXPECT_TRUE(oComponent.m_vrMaterials[2].IsEmpty());
    EXPECT_TRUE(oComponent.HasContent());

    oComponent.GameUnregister();
    EXPECT_EQ(nullptr, oComponent.GetNode());
    EXPECT_EQ(nullptr, oComponent.GetGraphicObject());
    EXPECT_FALSE(oComponent.HasContent());
}

// The solid keeps its mesh node at the position it is given, before and
// after registration, and at the rotation copied at registration.
TEST_F(oCGoCptGeometryTest, PositionRotationSolidPlacesItsMainMesh)
{
    oCPosRotSolidGO oSolid;
    EXPECT_STREQ("Main Mesh", oSolid.GetMainMesh().GetName().GetText());
    EXPECT_EQ(&oSolid, oSolid.GetMainMesh().GetOwnerObject());
    oSolid.GetMainMesh().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Held\\Solid.ogeo"));
    const oCTResourcePtr<oIResource> pHolder = HoldGeometry(oSolid.GetMainMesh().m_rGeometry);
    const oCQuaternion qTurn(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    oSolid.SetRotation(qTurn);
    // Before registration: stored, nothing to place.
    oSolid.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oSolid.GameRegister();
    oCBasic3dGraphNode* pNode = oSolid.GetMainMesh().GetNode();
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(2.0f, pNode->GetTranslation()[1]);
    EXPECT_EQ(qTurn.m_fZ, pNode->GetRotation().m_fZ);

    oSolid.SetPosition(oCVec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(6.0f, pNode->GetTranslation()[2]);
    // A new rotation is stored only: the node keeps the registered one.
    oSolid.SetRotation(oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    oSolid.GameUpdate(oSTime());
    EXPECT_EQ(qTurn.m_fZ, pNode->GetRotation().m_fZ);
    EXPECT_EQ(1.0f, oSolid.GetRotation().m_fW);
    oSolid.GameUnregister();
    EXPECT_EQ(nullptr, oSolid.GetMainMesh().GetNode());

    // Stored: the placed object's fields, then the mesh.
    oSolid.GetMainMesh().m_v3Scale = oCVec3(3.0f, 3.0f, 3.0f);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSolid, sText));
    oCPosRotSolidGO oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_EQ(5.0f, oRead.GetPosition()[1]);
    EXPECT_EQ(3.0f, oRead.GetMainMesh().GetScale()[0]);
    EXPECT_STREQ("Held\\Solid.ogeo", oRead.GetMainMesh().m_rGeometry.GetPath().GetText());

    // An empty geometry shows nothing; the pushes do nothing.
    oCPosRotSolidGO oEmpty;
    oEmpty.GameRegister();
    oEmpty.SetPosition(oCVec3(1.0f, 1.0f, 1.0f));
    oEmpty.GameUpdate(oSTime());
    EXPECT_EQ(nullptr, oEmpty.GetMainMesh().GetNode());
    oEmpty.GameUnregister();
}

namespace
{
// An owner whose local and world transforms differ, and which records what
// it is asked.
class oCFollowedOwner : public oCGameObject
{
public:
    const oCVec3& GetPosition() const override
    {
        m_vAsked.push_back("position");
        return m_v3Local;
    }
    const oCQuaternion& GetRotation() const override
    {
        m_vAsked.push_back("rotation");
        return m_qLocal;
    }
    oCVec3 GetWorldPosition() const override
    {
        m_vAsked.push_back("world position");
        return m_v3World;
    }
    oCQuaternion GetWorldRotation() const override
    {
        m_vAsked.push_back("world rotation");
        return m_qWorld;
    }
    oCVec3 m_v3Local{1.0f, 2.0f, 3.0f};
    oCVec3 m_v3World{10.0f, 20.0f, 30.0f};
    oCQuaternion m_qLocal{0.0f, 0.0f, 0.0f, 1.0f};
    oCQuaternion m_qWorld{0.0f, 0.0f, 0.0f, 1.0f};
    mutable std::vector<std::string> m_vAsked;
};

void ClearDirty(oCBasic3dGraphNode& a_rNode)
{
    a_rNode.m_uFlags &= std::uint8_t(~oI3dGraphNode::FlagDirty);
}
} // namespace

// The two listeners copy the owner's world or local transform to the node,
// marking it only for a change, and ask the owner for the position, then
// the rotation, with or without a node.
TEST_F(oCGoCptGeometryTest, OwnerTransformListenersMoveTheNodeOnlyForAChange)
{
    const oCQuaternion qTurned(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    struct oSCase
    {
        const char* m_pName;
        bool m_bWorld;
        bool m_bMovePosition;
        bool m_bTurn;
    };
    const oSCase aCases[] = {
        {"world, unchanged", true, false, false},  {"world, moved", true, true, false},
        {"world, turned", true, false, true},      {"local, unchanged", false, false, false},
        {"local, moved and turned", false, true, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCFollowedOwner oOwner;
        oCGoCptGeometry oComponent;
        oComponent.SetOwnerObject(&oOwner);
        const auto fnListener = rCase.m_bWorld ? &oCGoCptGeometry::OnOwnerWorldTransform
                                               : &oCGoCptGeometry::OnOwnerLocalTransform;
        // No node: the owner is asked all the same, nothing else happens.
        fnListener(&oComponent, oCGameObject::TransformChanged);
        const std::vector<std::string> vAsked =
            rCase.m_bWorld ? std::vector<std::string>{"world position", "world rotation"}
                           : std::vector<std::string>{"position", "rotation"};
        EXPECT_EQ(oOwner.m_vAsked, vAsked);

        oCBasic3dGraphNode oNode;
        oNode.SetTranslation(rCase.m_bWorld ? oOwner.m_v3World : oOwner.m_v3Local);
        oNode.SetRotation(rCase.m_bWorld ? oOwner.m_qWorld : oOwner.m_qLocal);
        ClearDirty(oNode);
        oComponent.m_pNode = &oNode;
        oCVec3& rv3Position = rCase.m_bWorld ? oOwner.m_v3World : oOwner.m_v3Local;
        oCQuaternion& rqRotation = rCase.m_bWorld ? oOwner.m_qWorld : oOwner.m_qLocal;
        if (rCase.m_bMovePosition)
            rv3Position = rv3Position + oCVec3(0.0f, 0.0f, 5.0f);
        if (rCase.m_bTurn)
            rqRotation = qTurned;
        oOwner.m_vAsked.clear();
        fnListener(&oComponent, oCGameObject::TransformChanged);
        EXPECT_EQ(oOwner.m_vAsked, vAsked);
        EXPECT_EQ(oNode.IsDirty(), rCase.m_bMovePosition || rCase.m_bTurn);
        EXPECT_EQ(oNode.GetTranslation(), rv3Position);
        EXPECT_EQ(oNode.GetRotation().m_fY, rqRotation.m_fY);
        EXPECT_EQ(oNode.GetRotation().m_fW, rqRotation.m_fW);
        oComponent.m_pNode = nullptr;
        oComponent.SetOwnerObject(nullptr);
    }
}

// The follow switch: the pair listens while the component is registered
// and follows; switching it while registered adds or removes the pair once,
// leaving the game and destruction take it off the owner.
TEST_F(oCGoCptGeometryTest, TheFollowSwitchListensToTheOwnerOnlyWhileRegistered)
{
    oCFollowedOwner oOwner;
    oCBasic3dGraphNode oNode;
    const auto fnFollows = [&](oCGoCptGeometry& a_rComponent) {
        a_rComponent.m_pNode = &oNode;
        oNode.SetTranslation(oCVec3(0.0f, 0.0f, 0.0f));
        ClearDirty(oNode);
        oOwner.m_vAsked.clear();
        EXPECT_TRUE(oOwner.NotifyTransformListeners(oCGameObject::TransformChanged));
        const bool bFollowed = oNode.GetTranslation() == oOwner.m_v3World;
        a_rComponent.m_pNode = nullptr;
        return bFollowed;
    };
    {
        oCGoCptGeometry oComponent;
        oComponent.SetOwnerObject(&oOwner);
        EXPECT_FALSE(oComponent.IsFollowingOwner());
        oComponent.SetFollowOwner(true);
        EXPECT_FALSE(fnFollows(oComponent)) << "not registered yet";
        oComponent.GameRegister();
        EXPECT_TRUE(fnFollows(oComponent));
        // Asked once: the pair was added once.
        EXPECT_EQ(oOwner.m_vAsked, (std::vector<std::string>{"world position", "world rotation"}));
        oComponent.SetFollowOwner(true);
        EXPECT_TRUE(fnFollows(oComponent));
        EXPECT_EQ(oOwner.m_vAsked.size(), 2u);
        oComponent.SetFollowOwner(false);
        EXPECT_FALSE(fnFollows(oComponent));
        EXPECT_TRUE(oOwner.m_vAsked.empty());
        oComponent.SetFollowOwner(true);
        EXPECT_TRUE(fnFollows(oComponent));
        oComponent.GameUnregister();
        EXPECT_FALSE(fnFollows(oComponent));
        EXPECT_TRUE(oComponent.IsFollowingOwner());
        oComponent.GameRegister();
        EXPECT_TRUE(fnFollows(oComponent));
    }
    // The component went while registered and following: its owner no
    // longer calls it.
    oOwner.m_vAsked.clear();
    EXPECT_TRUE(oOwner.NotifyTransformListeners(oCGameObject::TransformChanged));
    EXPECT_TRUE(oOwner.m_vAsked.empty());
}

namespace
{
// What the handlers of the walk test do and saw.
struct oSWalkHandlers
{
    oCGameObject* m_pOwner = nullptr;
    oCGoCptGeometry* m_pDoomed = nullptr; // a following component the first handler destroys
    bool m_bDestroyOwner = false;
    std::vector<std::string> m_vCalls;
    oSGoTransformListener m_oFirst, m_oRemoved, m_oAdded, m_oLast;
};
oSWalkHandlers* g_pWalkHandlers = nullptr;

void WalkFirst(void*, std::uint32_t)
{
    oSWalkHandlers& r = *g_pWalkHandlers;
    r.m_vCalls.push_back("first");
    if (r.m_bDestroyOwner)
    {
        delete r.m_pOwner;
        r.m_pOwner = nullptr;
        return;
    }
    r.m_pOwner->SetTransformListener(r.m_oRemoved, r.m_oRemoved, false);
    r.m_pOwner->SetTransformListener(r.m_oAdded, r.m_oAdded, true);
    delete r.m_pDoomed;
    r.m_pDoomed = nullptr;
}
void WalkRemoved(void*, std::uint32_t)
{
    g_pWalkHandlers->m_vCalls.push_back("removed");
}
void WalkAdded(void*, std::uint32_t)
{
    g_pWalkHandlers->m_vCalls.push_back("added");
}
void WalkLast(void*, std::uint32_t)
{
    g_pWalkHandlers->m_vCalls.push_back("last");
}
} // namespace

// The owner's listeners are told while they change: a handler that removes
// one still to come, adds one and destroys a following component (whose
// pair leaves the owner) is followed by the listeners left only; the added
// one is told from the next notice on. A handler that destroys the owner
// ends the walk.
TEST_F(oCGoCptGeometryTest, OwnerListenersMayRemoveAddAndDestroyWhileTheyAreTold)
{
    oSWalkHandlers oHandlers;
    g_pWalkHandlers = &oHandlers;
    oHandlers.m_oFirst.m_pfnChanged = &WalkFirst;
    oHandlers.m_oRemoved.m_pfnChanged = &WalkRemoved;
    oHandlers.m_oAdded.m_pfnChanged = &WalkAdded;
    oHandlers.m_oLast.m_pfnChanged = &WalkLast;
    for (bool bDestroyOwner : {false, true})
    {
        SCOPED_TRACE(bDestroyOwner ? "the owner destroyed" : "listeners changed");
        oHandlers.m_vCalls.clear();
        oHandlers.m_bDestroyOwner = bDestroyOwner;
        auto* pOwner = new oCFollowedOwner;
        oHandlers.m_pOwner = pOwner;
        pOwner->SetTransformListener(oHandlers.m_oFirst, oHandlers.m_oFirst, true);
        auto* pDoomed = new oCGoCptGeometry;
        pDoomed->SetOwnerObject(pOwner);
        pDoomed->SetFollowOwner(true);
        pDoomed->GameRegister();
        oCBasic3dGraphNode oNode;
        pDoomed->m_pNode = &oNode;
        oHandlers.m_pDoomed = pDoomed;
        pOwner->SetTransformListener(oHandlers.m_oRemoved, oHandlers.m_oRemoved, true);
        pOwner->SetTransformListener(oHandlers.m_oLast, oHandlers.m_oLast, true);

        // The answer says whether the owner survived its listeners.
        EXPECT_EQ(pOwner->NotifyTransformListeners(oCGameObject::TransformChanged), !bDestroyOwner);
        if (bDestroyOwner)
        {
            EXPECT_EQ(oHandlers.m_vCalls, (std::vector<std::string>{"first"}));
            EXPECT_EQ(oHandlers.m_pOwner, nullptr);
            pDoomed->m_pNode = nullptr;
            pDoomed->SetOwnerObject(nullptr);
            delete pDoomed;
            continue;
        }
        EXPECT_EQ(oHandlers.m_vCalls, (std::vector<std::string>{"first", "last"}));
        EXPECT_EQ(oHandlers.m_pDoomed, nullptr);
        // The move listeners changed alike.
        oHandlers.m_vCalls.clear();
        EXPECT_TRUE(pOwner->NotifyMoveListeners(oCGameObject::PositionChanged));
        EXPECT_EQ(oHandlers.m_vCalls, (std::vector<std::string>{"first", "last", "added"}));
        delete pOwner;
    }
    g_pWalkHandlers = nullptr;
}

// The shown node and object hang in the scene's graph, whose listeners may
// delete them as the object is attached, and whose end deletes them: the
// component then forgets them, and its unregistration (run twice) neither
// uses nor deletes again what went, nor leaves behind what stands.
TEST_F(oCGoCptGeometryTest, WhatAListenerOrTheGraphsEndDeletedIsForgotten)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bReady;
        bool m_bNodeStands;
        bool m_bObjectStands;
    };
    const oSCase aCases[] = {
        {"removes the node from its parent", true, true, true},
        {"adds another object to the node", true, true, true},
        {"deletes the object", false, true, false},
        {"deletes the node", false, false, false},
        {"rebuilds the node in its storage", false, false, false},
        {"destroys the scene", false, false, false},
        {"the scene ends after the registration", true, false, false},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::string sWhat = rCase.m_pWhat;
        auto* pScene = new oCGameScene();
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oCGraphic3dObject* pAdded = nullptr;
        oSActAtAttach oListener;
        oListener.m_fnAct = [&](oI3dObject& a_rObject)
        {
            oI3dGraphNode* pNode = a_rObject.GetNode();
            if (sWhat == "removes the node from its parent")
                EXPECT_TRUE(pNode->RemoveFromParent());
            else if (sWhat == "adds another object to the node")
            {
                pAdded = new oCGraphic3dObject();
                EXPECT_NE(nullptr, pNode->AttachObject(pAdded));
            }
            else if (sWhat == "deletes the object")
                delete &a_rObject;
            else if (sWhat == "deletes the node")
                delete pNode;
            else if (sWhat == "rebuilds the node in its storage")
                pRebuilt = oRebuildNodeInItsStorage(pNode);
            else if (sWhat == "destroys the scene")
            {
                delete pScene;
                pScene = nullptr;
            }
        };
        pScene->GetSceneGraph().AddListener(&oListener, &oSActAtAttach::Hear);
        auto* pComponent = new oCGoCptGeometry();
        pComponent->m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Held\\Listened.ogeo"));
        const oCTResourcePtr<oIResource> pHolder = HoldGeometry(pComponent->m_rGeometry);
        pComponent->SetContext(nullptr, pScene);
        pComponent->GameRegister();
        EXPECT_EQ(rCase.m_bReady, pComponent->m_bReady) << sWhat;
        if (sWhat == "the scene ends after the registration")
        {
            ASSERT_NE(nullptr, pComponent->GetNode()) << sWhat;
            delete pScene;
            pScene = nullptr;
        }
        EXPECT_EQ(rCase.m_bNodeStands, pComponent->GetNode() != nullptr) << sWhat;
        EXPECT_EQ(rCase.m_bObjectStands, pComponent->GetGraphicObject() != nullptr) << sWhat;
        if (pRebuilt)
            EXPECT_NE(pRebuilt, pComponent->GetNode()) << sWhat;
        // What stands is still placed and shown through the component.
        pComponent->PlaceNode(oCVec3(1.0f, 2.0f, 3.0f));
        pComponent->SetVisible(false);
        (void)pComponent->GetWorldBounds();
        pComponent->GameUnregister();
        pComponent->GameUnregister();
        EXPECT_EQ(nullptr, pComponent->GetNode()) << sWhat;
        EXPECT_EQ(nullptr, pComponent->GetGraphicObject()) << sWhat;
        if (pScene)
            EXPECT_TRUE(pScene->GetSceneGraph().GetRoot().GetChildren().IsEmpty()) << sWhat;
        delete pComponent;
        delete pRebuilt;
        delete pScene;
        // The unregistration detaches every object of its node: one another
        // attached is left to it.
        if (pAdded)
            EXPECT_EQ(nullptr, pAdded->GetNode()) << sWhat;
        delete pAdded;
    }
}

// The link component and the placed link: where the link's ends come from,
// when it enters its mesh, opening and closing, and the stored forms.

#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourOffMeshLinkGo.h"
#include "Engine/Navigation/Objects/oCDetourOffMeshLinkGoCpt.h"

#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourOffMeshLink.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oIMetaClass.h"

#include "oNavObjectClassRows.h"

#include <gtest/gtest.h>

namespace oDetourOffMeshLinkObjectsTest
{
// The 2 x 2 floor's mesh object "Floor" (8 m square from the origin) in a
// scene with a navigation context.
struct oSLinkScene
{
    // The scene is handed the addresses of the context and the mesh object, so the destructor
    // below takes both out by hand before the members are destroyed.
    oCGameScene m_oScene;
    oCDetourSceneContext m_oContext;
    oCBasicDetourNavMeshByTilesGo m_oMeshGo;

    oSLinkScene()
    {
        m_oScene.AddContext(&m_oContext);
        // No tile is added here, so the links below enter a mesh that has its grid but no floor
        // polygons from this fixture.
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(*m_oMeshGo.GetNavMesh(), oSNavigationTestFloor()));
        // The name is what the links' path "scene:Floor" looks up.
        m_oMeshGo.SetName(oCString("Floor"));
        EXPECT_TRUE(m_oScene.AddObject(&m_oMeshGo));
        m_oMeshGo.GameRegister();
    }
    // Undoes the constructor in reverse. Each test declares this scene before its objects, so the
    // objects are destroyed first and a link can still leave a living mesh.
    ~oSLinkScene()
    {
        m_oMeshGo.GameUnregister();
        EXPECT_TRUE(m_oScene.RemoveObject(&m_oMeshGo));
        m_oScene.RemoveContext(&m_oContext);
    }
    // A failed ASSERT_TRUE returns from this helper only; the calling test carries on with an
    // object that was never registered.
    void Add(oCGameObject& a_rObject)
    {
        ASSERT_TRUE(m_oScene.AddObject(&a_rObject));
        a_rObject.GameRegister();
        a_rObject.OnPostGameRegister();
        a_rObject.GameStart();
    }
    void Remove(oCGameObject& a_rObject)
    {
        a_rObject.GameStop();
        a_rObject.GameUnregister();
        EXPECT_TRUE(m_oScene.RemoveObject(&a_rObject));
    }
};

TEST(DetourOffMeshLinkObjects, ClassesAreRegisteredAsStored)
{
    oExpectNavObjectClasses({
        {oCDetourOffMeshLinkGoCpt::GetStaticMetaClass(), 3900, "Detour offMesh link component", 3},
        {oCBasicDetourOffMeshLinkGo::GetStaticMetaClass(), 3701, "Basic detour offMesh Link", 0},
    });
}

// A link object that never moves enters its mesh once its pointers
// resolve; one whose end leaves the grid stays out. The ends come from the
// owner's frame, the end from the end object when it resolves.
TEST(DetourOffMeshLinkObjects, LinkEntersItsMeshAtRegistration)
{
    // The owner stands at (1, 0, 1). Offset (4, 0, 0) puts the end at (5, 0, 1), inside the 8 m
    // square; offset (20, 0, 0) puts it at x = 21, outside. The third case keeps that outside
    // offset, so the link can only enter because the landing's position (6, 0, 6) replaces it.
    const struct
    {
        const char* m_pszWhat;
        oCVec3 m_v3EndOffset;
        const char* m_pszEndGo;
        bool m_bInMesh;
        oCVec3 m_v3End;
    } aCases[] = {
        {"an end on the floor", oCVec3(4, 0, 0), "", true, oCVec3(5, 0, 1)},
        {"an end off the grid", oCVec3(20, 0, 0), "", false, oCVec3(21, 0, 1)},
        {"an end object", oCVec3(20, 0, 0), "scene:Landing", true, oCVec3(6, 0, 6)},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszWhat);
        // A fresh scene for each case keeps the link count at 0 or 1.
        oSLinkScene o;
        oCPosRotGo oLanding;
        oLanding.SetName(oCString("Landing"));
        oLanding.SetPosition(oCVec3(6, 0, 6));
        // Being in the scene is enough for the path to resolve; the landing is never registered or
        // started. It has to be there before the link object is added.
        ASSERT_TRUE(o.m_oScene.AddObject(&oLanding));
        oCBasicDetourOffMeshLinkGo oLinkGo;
        oLinkGo.SetPosition(oCVec3(1, 0, 1));
        oCDetourOffMeshLinkGoCpt& rCpt = oLinkGo.GetLinkComponent();
        // The paths, offset and radius are set before Add, since the link's ends and its place in
        // the mesh are settled by the time Add returns.
        rCpt.m_oNavMeshGo.SetPath(oSStringRef("scene:Floor"));
        rCpt.m_oEndGo.SetPath(oSStringRef(rCase.m_pszEndGo));
        rCpt.m_v3EndOffset = rCase.m_v3EndOffset;
        rCpt.m_fLinkRadius = 0.75f;
        rCpt.m_bLinkUseRadius = true;
        o.Add(oLinkGo);
        // The link belongs to the component, so this pointer stays usable after Remove, until
        // oLinkGo is destroyed at the end of the pass.
        const oCDetourOffMeshLink* pLink = rCpt.GetLink();
        ASSERT_NE(pLink, nullptr);
        EXPECT_EQ(pLink->m_v3Start, oCVec3(1, 0, 1));
        EXPECT_EQ(pLink->m_v3End, rCase.m_v3End);
        EXPECT_FLOAT_EQ(pLink->GetEffectiveRadius(), 0.75f);
        // Membership is checked from both sides: the link's pointer to its mesh and the mesh's own
        // list must agree.
        EXPECT_EQ(pLink->m_pNavMesh != nullptr, rCase.m_bInMesh);
        EXPECT_EQ(o.m_oMeshGo.GetNavMesh()->GetLinks().Count(), rCase.m_bInMesh ? 1u : 0u);
        // Closing and opening keep the link where it is; the switch says
        // what its connection carries.
        oLinkGo.Sc_Close();
        EXPECT_FALSE(pLink->m_bOpen);
        oLinkGo.Sc_Open();
        EXPECT_TRUE(pLink->m_bOpen);
        o.Remove(oLinkGo);
        // Unregistration leaves the link in its mesh; destruction takes it
        // out (the scene's mesh outlives the object here).
        EXPECT_EQ(pLink->m_pNavMesh != nullptr, rCase.m_bInMesh);
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oLanding));
    }
}

TEST(DetourOffMeshLinkObjects, DestroyedComponentTakesItsLinkOut)
{
    oSLinkScene o;
    {
        // The inner block ends the link object's life while the mesh is still there to be counted.
        oCBasicDetourOffMeshLinkGo oLinkGo;
        oLinkGo.SetPosition(oCVec3(1, 0, 1));
        oLinkGo.GetLinkComponent().m_oNavMeshGo.SetPath(oSStringRef("scene:Floor"));
        oLinkGo.GetLinkComponent().m_v3EndOffset = oCVec3(2, 0, 0);
        // Set before Add, which leaves the link closed; a closed link still counts as one of the
        // mesh's links.
        oLinkGo.m_bOpenAtStart = false;
        o.Add(oLinkGo);
        EXPECT_FALSE(oLinkGo.GetLinkComponent().GetLink()->m_bOpen);
        EXPECT_EQ(o.m_oMeshGo.GetNavMesh()->GetLinks().Count(), 1u);
        o.Remove(oLinkGo);
    }
    // Remove alone leaves the link listed, so the drop from 1 to 0 comes from the destructor.
    EXPECT_EQ(o.m_oMeshGo.GetNavMesh()->GetLinks().Count(), 0u);
}

TEST(DetourOffMeshLinkObjects, StoredFormsRoundTrip)
{
    // No scene is involved: the paths are stored as text and need not resolve.
    oCBasicDetourOffMeshLinkGo oWritten;
    oWritten.m_bOpenAtStart = false;
    oCDetourOffMeshLinkGoCpt& rCpt = oWritten.GetLinkComponent();
    rCpt.m_oNavMeshGo.SetPath(oSStringRef("level:Mesh"));
    rCpt.m_oEndGo.SetPath(oSStringRef("level:Landing"));
    rCpt.m_bUpdateOnMove = true;
    rCpt.GetLink()->m_oFlags.m_u8Value = 0x09;
    // Written straight to the link. The object is never registered, so nothing recomputes the end
    // from the owner's frame before it is saved.
    rCpt.GetLink()->m_v3End = oCVec3(3, 4, 5);
    for (bool bBinary : {true, false})
    {
        SCOPED_TRACE(bBinary);
        // A new object for each form, so the text pass can't succeed on values left by the binary
        // one.
        oCBasicDetourOffMeshLinkGo oRead;
        if (bBinary)
        {
            oCTVector<std::uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oWritten, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oWritten, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead));
        }
        EXPECT_FALSE(oRead.m_bOpenAtStart);
        const oCDetourOffMeshLinkGoCpt& rRead = oRead.GetLinkComponent();
        EXPECT_STREQ(rRead.m_oNavMeshGo.GetPath().GetText(), "level:Mesh");
        EXPECT_STREQ(rRead.m_oEndGo.GetPath().GetText(), "level:Landing");
        EXPECT_TRUE(rRead.m_bUpdateOnMove);
        ASSERT_NE(rRead.GetLink(), nullptr);
        EXPECT_EQ(rRead.GetLink()->m_oFlags.m_u8Value, 0x09);
        EXPECT_EQ(rRead.GetLink()->m_v3End, oCVec3(3, 4, 5));
    }
}
} // namespace oDetourOffMeshLinkObjectsTest

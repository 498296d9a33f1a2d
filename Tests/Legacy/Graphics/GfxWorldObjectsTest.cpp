#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Core/GfxPipeline.h"
#include "Legacy/Graphics/Core/GfxResArena.h"
#include "Legacy/Graphics/Extensions/GfxWorldMembership.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxLight.h"
#include "Legacy/Graphics/World/GfxWorld.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Graphics/World/GfxWorldObjects.h"

#include "Tools/LegacyRecords/oGfxWorldRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::int32_t s_iObjectsTestDraws = 0;
std::int32_t s_iObjectsTestModelCalls = 0;

GfxAtomic* ObjectsTestRender(GfxAtomic* a_pAtomic)
{
    ++s_iObjectsTestDraws;
    return a_pAtomic;
}

GfxModel* ObjectsTestModelCallback(GfxModel* a_pModel)
{
    ++s_iObjectsTestModelCalls;
    return a_pModel;
}

std::int32_t ObjectsTestCount(const GfxLink* a_pHead)
{
    std::int32_t n = 0;
    for (const GfxLink* p = a_pHead->m_pNext; p != a_pHead; p = p->m_pNext)
        ++n;
    return n;
}

// Three sectors along x in a box of +-30: L1 [-30, -10], L2 [-10, 0], R [0, 30].
struct GfxWorldObjectsTest : ::testing::Test
{
    GfxWorldEngine m_oEngine;
    GfxWorld* m_pWorld = nullptr;
    std::vector<GfxWorldSector*> m_vSectors;

    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Started());
        s_iObjectsTestDraws = 0;
        s_iObjectsTestModelCalls = 0;
        oSGfxWorldRecord oRecord;
        for (float& f : oRecord.m_afBoxUpper)
            f = 30;
        for (float& f : oRecord.m_afBoxLower)
            f = -30;
        oRecord.m_oRoot = oGfxPlaneNode(
            0, 0, 0, 0, oGfxPlaneNode(0, -10, -10, -10, oGfxWorldSectorNode({}), oGfxWorldSectorNode({})),
            oGfxWorldSectorNode({}));
        oCGfxChunkBuilder oOut;
        oGfxWriteWorldChunk(oOut, oRecord);
        GfxReadStream oStream(oOut.Bytes());
        ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkWorld, nullptr, nullptr));
        m_pWorld = GfxWorldStreamRead(oStream.Get());
        ASSERT_NE(m_pWorld, nullptr);
        GfxWorldForAllWorldSectors(
            m_pWorld,
            [](GfxWorldSector* a_pSector, void* a_pData)
            {
                static_cast<std::vector<GfxWorldSector*>*>(a_pData)->push_back(a_pSector);
                return a_pSector;
            },
            &m_vSectors);
        ASSERT_EQ(m_vSectors.size(), 3u);
    }
    void TearDown() override
    {
        if (m_pWorld)
            GfxWorldDestroy(m_pWorld);
    }

    // An atomic on its own frame at (x, 0, z) with a bounding sphere of that radius.
    GfxAtomic* Atomic(float a_fX, float a_fRadius, float a_fZ = 0)
    {
        VoRovorive* pGeometry = GfxGeometryCreate(0, 0, 0);
        pGeometry->m_pMorphTargets[0].m_oSphere = GfxSphere{{0, 0, 0}, a_fRadius};
        GfxAtomic* pAtomic = GfxAtomicCreate();
        EXPECT_EQ(GfxAtomicSetGeometry(pAtomic, pGeometry), pAtomic);
        GfxGeometryDestroy(pGeometry);
        GfxFrame* pFrame = GfxFrameCreate();
        const GfxVector3 vAt{a_fX, 0, a_fZ};
        GfxFrameTranslate(pFrame, &vAt);
        GfxAtomicSetFrame(pAtomic, pFrame);
        pAtomic->m_pfnRender = &ObjectsTestRender;
        return pAtomic;
    }
    static void DestroyAtomic(GfxAtomic* a_pAtomic)
    {
        GfxFrame* pFrame = GfxAtomicGetFrame(a_pAtomic);
        GfxAtomicDestroy(a_pAtomic);
        GfxFrameDestroy(pFrame);
    }
    // A camera at x looking along +z.
    GfxCamera* Camera(float a_fX, float a_fWindow = 1.0f)
    {
        GfxCamera* pCamera = GfxCameraCreate();
        GfxFrame* pFrame = GfxFrameCreate();
        const GfxVector3 vAt{a_fX, 0, 0};
        GfxFrameTranslate(pFrame, &vAt);
        GfxCameraSetFrame(pCamera, pFrame);
        const GfxVector2 vWindow{a_fWindow, a_fWindow};
        GfxCameraSetViewWindow(pCamera, &vWindow);
        GfxCameraSetFarClipPlane(pCamera, 100.0f);
        return pCamera;
    }
    static void DestroyCamera(GfxCamera* a_pCamera)
    {
        GfxFrame* pFrame = GfxCameraGetFrame(a_pCamera);
        GfxCameraDestroy(a_pCamera);
        GfxFrameDestroy(pFrame);
    }
    std::vector<std::int32_t> Seen(GfxCamera* a_pCamera)
    {
        const GfxCameraWorldData* pData = GfxCameraGetWorldData(a_pCamera);
        std::vector<std::int32_t> v;
        for (std::int32_t i = 0; i < pData->m_iCount; ++i)
            for (std::size_t k = 0; k < m_vSectors.size(); ++k)
                if (pData->m_ppSectors[i] == m_vSectors[k])
                    v.push_back(std::int32_t(k));
        return v;
    }
};
} // namespace

TEST_F(GfxWorldObjectsTest, AStraddlingAtomicIsTiedToBothSidesAndRetiedWhenItMoves)
{
    GfxAtomic* pAtomic = Atomic(-10, 2); // reaches x -12 to -8 across the split at -10
    GfxAtomicAddToWorld(m_pWorld, pAtomic);
    EXPECT_EQ(GfxAtomicGetWorld(pAtomic), m_pWorld);
    GfxFrameSyncDirty();
    EXPECT_EQ(ObjectsTestCount(&pAtomic->m_oSectors), 2);
    EXPECT_EQ(ObjectsTestCount(&m_vSectors[0]->m_oAtomicTies), 1);
    EXPECT_EQ(ObjectsTestCount(&m_vSectors[1]->m_oAtomicTies), 1);
    EXPECT_EQ(ObjectsTestCount(&m_vSectors[2]->m_oAtomicTies), 0);
    std::vector<GfxWorldSector*> vSectors;
    GfxAtomicForAllWorldSectors(
        pAtomic,
        [](GfxWorldSector* a_pSector, void* a_pData)
        {
            static_cast<std::vector<GfxWorldSector*>*>(a_pData)->push_back(a_pSector);
            return a_pSector;
        },
        &vSectors);
    EXPECT_EQ(vSectors.size(), 2u);

    const GfxVector3 vMove{15, 0, 0};
    GfxFrameTranslate(GfxAtomicGetFrame(pAtomic), &vMove);
    GfxFrameSyncDirty();
    EXPECT_EQ(ObjectsTestCount(&pAtomic->m_oSectors), 1);
    EXPECT_EQ(ObjectsTestCount(&m_vSectors[0]->m_oAtomicTies), 0);
    EXPECT_EQ(ObjectsTestCount(&m_vSectors[2]->m_oAtomicTies), 1);

    EXPECT_EQ(GfxAtomicRemoveFromWorld(m_pWorld, pAtomic), m_pWorld);
    EXPECT_EQ(ObjectsTestCount(&pAtomic->m_oSectors), 0);
    EXPECT_EQ(GfxAtomicGetWorld(pAtomic), nullptr);
    // Destroying an atomic in a world unties it.
    GfxAtomicAddToWorld(m_pWorld, pAtomic);
    GfxFrameSyncDirty();
    DestroyAtomic(pAtomic);
    EXPECT_EQ(ObjectsTestCount(&m_vSectors[2]->m_oAtomicTies), 0);
}

TEST_F(GfxWorldObjectsTest, LocalLightsAreTiedAndGlobalLightsAreNot)
{
    GfxLight* pGlobal = GfxLightCreate(1);
    GfxLight* pLocal = GfxLightCreate(0x80);
    GfxFrame* pGlobalFrame = GfxFrameCreate();
    GfxFrame* pLocalFrame = GfxFrameCreate();
    GfxLightSetFrame(pGlobal, pGlobalFrame);
    GfxLightSetFrame(pLocal, pLocalFrame);
    GfxLightSetRadius(pLocal, 5);
    GfxFrameSyncDirty();
    GfxLightAddToWorld(m_pWorld, pGlobal);
    EXPECT_FALSE(GfxFrameIsDirty(pGlobalFrame)); // a global light's frame is not marked
    GfxLightAddToWorld(m_pWorld, pLocal);
    EXPECT_TRUE(GfxFrameIsDirty(pLocalFrame));
    GfxFrameSyncDirty();
    EXPECT_EQ(ObjectsTestCount(&pGlobal->m_oSectors), 0);
    EXPECT_EQ(ObjectsTestCount(&pLocal->m_oSectors), 2); // x -5 to 5: L2 and R
    EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oGlobalLights), 1);
    EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oLocalLights), 1);
    // Lights affecting R: the tied local light, then the global one.
    std::vector<GfxLight*> vLights;
    GfxWorldSectorForAllAffectingLights(
        m_vSectors[2],
        [](GfxLight* a_pLight, void* a_pData)
        {
            static_cast<std::vector<GfxLight*>*>(a_pData)->push_back(a_pLight);
            return a_pLight;
        },
        &vLights);
    EXPECT_EQ(vLights, (std::vector<GfxLight*>{pLocal, pGlobal}));
    std::int32_t iSectors = 0;
    GfxLightForAllSectors(
        pGlobal,
        [](GfxWorldSector* a_pSector, void* a_pData)
        { return ++*static_cast<std::int32_t*>(a_pData), a_pSector; },
        &iSectors);
    EXPECT_EQ(iSectors, 3);
    GfxLightRemoveFromWorld(m_pWorld, pLocal);
    EXPECT_EQ(ObjectsTestCount(&pLocal->m_oSectors), 0);
    EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oLocalLights), 0);
    // A light destroyed in a world leaves its list.
    GfxLightDestroy(pGlobal);
    EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oGlobalLights), 0);
    GfxLightDestroy(pLocal);
    GfxFrameDestroy(pGlobalFrame);
    GfxFrameDestroy(pLocalFrame);
}

TEST_F(GfxWorldObjectsTest, CamerasCollectSectorsInRenderOrderAndAdvanceTheFrameCounter)
{
    GfxCamera* pCamera = Camera(5);
    GfxCameraAddToWorld(m_pWorld, pCamera);
    const std::uint16_t uFrame = GfxWorldGetRenderFrame();
    ASSERT_TRUE(GfxCameraBeginUpdate(pCamera));
    EXPECT_EQ(GfxWorldGetCurrent(), m_pWorld);
    GfxCameraEndUpdate(pCamera);
    EXPECT_EQ(GfxWorldGetCurrent(), nullptr);
    EXPECT_EQ(GfxWorldGetRenderFrame(), std::uint16_t(uFrame + 1));
    EXPECT_EQ(Seen(pCamera), (std::vector<std::int32_t>{0, 1, 2})); // order 2: back to front
    m_pWorld->m_iRenderOrder = 1;
    GfxFrameMarkDirty(GfxCameraGetFrame(pCamera));
    GfxCameraBeginUpdate(pCamera);
    GfxCameraEndUpdate(pCamera);
    EXPECT_EQ(Seen(pCamera), (std::vector<std::int32_t>{2, 1, 0})); // front to back

    // A narrow view at x = 25 sees R only.
    GfxCamera* pNarrow = Camera(25, 0.1f);
    GfxCameraAddToWorld(m_pWorld, pNarrow);
    GfxCameraBeginUpdate(pNarrow);
    GfxCameraEndUpdate(pNarrow);
    EXPECT_EQ(Seen(pNarrow), (std::vector<std::int32_t>{2}));

    // A copy is in the same world with an empty list.
    GfxCamera* pCopy = GfxCameraClone(pCamera);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(GfxCameraGetWorld(pCopy), m_pWorld);
    EXPECT_EQ(GfxCameraGetWorldData(pCopy)->m_iCount, 0);
    EXPECT_EQ(GfxCameraGetWorldData(pCopy)->m_ppSectors, nullptr);
    GfxCameraDestroy(pCopy);

    // The counter wraps at 65536.
    GfxWorldSetRenderFrame(0xFFFF);
    GfxCameraBeginUpdate(pCamera);
    GfxCameraEndUpdate(pCamera);
    EXPECT_EQ(GfxWorldGetRenderFrame(), 0);
    EXPECT_EQ(GfxCameraRemoveFromWorld(m_pWorld, pCamera), m_pWorld);
    EXPECT_EQ(GfxCameraRemoveFromWorld(m_pWorld, pCamera), nullptr);
    DestroyCamera(pCamera);
    DestroyCamera(pNarrow);
}

TEST_F(GfxWorldObjectsTest, ACameraInAOneSectorWorldSeesItOnlyInsideItsFrustum)
{
    struct SCase
    {
        GfxBBox m_oBox;
        std::int32_t m_iSeen;
    };
    const SCase aCases[] = {{{{10, 10, 10}, {-10, -10, -10}}, 1}, {{{10, 10, -20}, {-10, -10, -30}}, 0}};
    for (const SCase& rCase : aCases)
    {
        GfxWorld* pWorld = GfxWorldCreate(&rCase.m_oBox);
        GfxCamera* pCamera = Camera(0);
        GfxCameraAddToWorld(pWorld, pCamera);
        GfxCameraBeginUpdate(pCamera);
        GfxCameraEndUpdate(pCamera);
        EXPECT_EQ(GfxCameraGetWorldData(pCamera)->m_iCount, rCase.m_iSeen);
        DestroyCamera(pCamera);
        GfxWorldDestroy(pWorld);
    }
}

TEST_F(GfxWorldObjectsTest, VisibleAtomicsAndModelsAreVisitedOncePerWalk)
{
    GfxCamera* pCamera = Camera(5);
    GfxCameraAddToWorld(m_pWorld, pCamera);
    GfxAtomic* pWide = Atomic(-5, 20);   // in all three sectors
    GfxAtomic* pHidden = Atomic(-5, 20); // not drawn
    GfxAtomic* pBehind = Atomic(20, 1);  // R, but behind the camera
    pHidden->m_oHead.m_oObject.m_uFlags &= std::uint8_t(~GfxAtomicDraw);
    const GfxVector3 vBack{0, 0, -20};
    GfxFrameTranslate(GfxAtomicGetFrame(pBehind), &vBack);
    for (GfxAtomic* p : {pWide, pHidden, pBehind})
        GfxAtomicAddToWorld(m_pWorld, p);
    ASSERT_TRUE(GfxCameraBeginUpdate(pCamera));
    EXPECT_EQ(ObjectsTestCount(&pWide->m_oSectors), 3);
    GfxCameraRenderSectors(pCamera);
    GfxCameraRenderSectors(pCamera); // the same camera update: nothing drawn twice
    GfxCameraEndUpdate(pCamera);
    EXPECT_EQ(s_iObjectsTestDraws, 1);

    std::int32_t iVisits = 0;
    GfxCameraForAllAtomicsInView(
        pCamera,
        [](GfxAtomic* a_pAtomic, void* a_pData) { return ++*static_cast<std::int32_t*>(a_pData), a_pAtomic; },
        &iVisits);
    EXPECT_EQ(iVisits, 2); // the wide and the hidden one, once each; not the one behind

    // Two atomics of one model: its callback once per walk.
    GfxModel* pModel = GfxModelCreate();
    pModel->m_pfnCallback = &ObjectsTestModelCallback;
    GfxAtomic* pFirst = Atomic(-20, 1, 29); // L1, in view
    GfxAtomic* pSecond = Atomic(-5, 1, 29); // L2, in view
    GfxModelAddAtomic(pModel, pFirst);
    GfxModelAddAtomic(pModel, pSecond);
    EXPECT_EQ(GfxModelAddToWorld(m_pWorld, pModel), m_pWorld);
    EXPECT_EQ(m_pWorld->m_iModelCount, 1);
    EXPECT_EQ(GfxAtomicGetWorld(pFirst), m_pWorld);
    GfxFrameSyncDirty();
    GfxCameraForAllModelsInView(pCamera, nullptr);
    EXPECT_EQ(s_iObjectsTestModelCalls, 1);
    GfxCameraForAllModelsInView(pCamera, nullptr);
    EXPECT_EQ(s_iObjectsTestModelCalls, 2);

    // Removing the world's current model moves the link on.
    GfxModel* pOther = GfxModelCreate();
    EXPECT_EQ(GfxModelAddToWorld(m_pWorld, pOther), m_pWorld); // at the front: pOther, pModel
    m_pWorld->m_pCurrentModelLink = &pOther->m_oWorldLink;
    EXPECT_EQ(GfxModelRemoveFromWorld(m_pWorld, pOther), m_pWorld);
    EXPECT_EQ(m_pWorld->m_pCurrentModelLink, &pModel->m_oWorldLink);
    EXPECT_EQ(m_pWorld->m_iModelCount, 1);
    GfxTakeError();
    EXPECT_EQ(GfxModelRemoveFromWorld(m_pWorld, pOther), nullptr);
    const GfxError oError = GfxTakeError();
    EXPECT_EQ(oError.m_uPluginId, GfxWorldPluginId);
    EXPECT_EQ(oError.m_uCode, GfxErrModelInNoWorld);
    GfxModelDestroy(pOther);
    // A model destroyed in a world leaves it, with its atomics.
    GfxFrame* apFrames[2] = {GfxAtomicGetFrame(pFirst), GfxAtomicGetFrame(pSecond)};
    GfxModelDestroy(pModel);
    EXPECT_EQ(m_pWorld->m_iModelCount, 0);
    EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oModels), 0);
    for (GfxFrame* pFrame : apFrames)
        GfxFrameDestroy(pFrame);

    for (GfxAtomic* p : {pWide, pHidden, pBehind})
        DestroyAtomic(p);
    DestroyCamera(pCamera);
}

// An atomic or camera whose frame is destroyed is left frameless in its
// world, where it was last placed: the atomic keeps its ties and its last
// world sphere, so walks, draws and view tests reach it without a frame (ASan
// holds the test to that), a camera without a frame looks from the origin,
// and a new frame places the atomic again.
TEST_F(GfxWorldObjectsTest, ObjectsWhoseFrameWentStayWhereTheyWereInTheirWorld)
{
    GfxCamera* const pCamera = Camera(5);
    GfxCameraAddToWorld(m_pWorld, pCamera);
    GfxAtomic* const pAtomic = Atomic(-5, 20); // in all three sectors
    GfxAtomicAddToWorld(m_pWorld, pAtomic);
    ASSERT_TRUE(GfxCameraBeginUpdate(pCamera));
    GfxCameraRenderSectors(pCamera);
    GfxCameraEndUpdate(pCamera);
    ASSERT_EQ(s_iObjectsTestDraws, 1);
    const GfxSphere oSphere = *GfxAtomicGetWorldBoundingSphere(pAtomic);

    GfxFrameDestroy(GfxAtomicGetFrame(pAtomic));
    ASSERT_EQ(GfxAtomicGetFrame(pAtomic), nullptr);
    GfxFrameSyncDirty();
    EXPECT_EQ(GfxAtomicGetWorld(pAtomic), m_pWorld);
    EXPECT_EQ(ObjectsTestCount(&pAtomic->m_oSectors), 3);
    const GfxSphere* pSphere = GfxAtomicGetWorldBoundingSphere(pAtomic);
    EXPECT_EQ(pSphere->m_vCentre.x, oSphere.m_vCentre.x);
    EXPECT_EQ(pSphere->m_fRadius, oSphere.m_fRadius);
    ASSERT_TRUE(GfxCameraBeginUpdate(pCamera));
    GfxCameraRenderSectors(pCamera);
    GfxCameraEndUpdate(pCamera);
    EXPECT_EQ(s_iObjectsTestDraws, 2);
    std::int32_t iVisits = 0;
    GfxCameraForAllAtomicsInView(
        pCamera,
        [](GfxAtomic* a_pAtomic, void* a_pData) { return ++*static_cast<std::int32_t*>(a_pData), a_pAtomic; },
        &iVisits);
    EXPECT_EQ(iVisits, 1);

    // The camera's frame goes too: it looks from the origin along +z, and
    // still sees the atomic in all three sectors.
    GfxFrameDestroy(GfxCameraGetFrame(pCamera));
    ASSERT_EQ(GfxCameraGetFrame(pCamera), nullptr);
    ASSERT_TRUE(GfxCameraBeginUpdate(pCamera));
    GfxCameraRenderSectors(pCamera);
    GfxCameraEndUpdate(pCamera);
    EXPECT_EQ(s_iObjectsTestDraws, 3);
    EXPECT_EQ(GfxCameraGetWorldData(pCamera)->m_iCount, 3);

    // A new frame at x = 20 ties it to R only.
    GfxFrame* const pFrame = GfxFrameCreate();
    const GfxVector3 vAt{20, 0, 0};
    GfxFrameTranslate(pFrame, &vAt);
    GfxAtomicSetFrame(pAtomic, pFrame);
    GfxFrameSyncDirty();
    EXPECT_EQ(ObjectsTestCount(&pAtomic->m_oSectors), 1);
    EXPECT_EQ(GfxAtomicGetWorldBoundingSphere(pAtomic)->m_vCentre.x, 20);

    if (GfxWorldGetCurrent() == m_pWorld)
        GfxWorldSetCurrent(nullptr);
    EXPECT_EQ(GfxWorldDestroy(m_pWorld), 1); // with a frameless camera in it
    m_pWorld = nullptr;
    EXPECT_EQ(GfxCameraGetWorld(pCamera), nullptr);
    GfxCameraDestroy(pCamera);
    DestroyAtomic(pAtomic);
}

TEST_F(GfxWorldObjectsTest, DefaultPipelinesExistWhileTheEngineRuns)
{
    for (std::int32_t iKind : {GfxWorldPipelineAtomic, GfxWorldPipelineSector, GfxWorldPipelineMaterial})
    {
        ZoVararaze* pDefault = GfxWorldGetDefaultPipeline(iKind);
        ASSERT_NE(pDefault, nullptr);
        EXPECT_EQ(pDefault->m_uPluginId, 2u);
        EXPECT_EQ(GfxWorldGetCurrentPipeline(iKind), pDefault);
    }
    EXPECT_NE(GfxWorldGetDefaultPipeline(GfxWorldPipelineAtomic),
              GfxWorldGetDefaultPipeline(GfxWorldPipelineSector));
    GfxWorldDestroyAtomicPipeline();
    EXPECT_EQ(GfxWorldGetDefaultPipeline(GfxWorldPipelineAtomic), nullptr);
    ZoVararaze* pNew = GfxWorldCreateAtomicPipeline();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(GfxWorldResetAtomicPipeline(), pNew);
}

namespace
{
// A light walk whose callback, on its first visit at each level below
// m_iDepth, walks the world's lights again one level deeper; with
// m_bRemoveOuter the innermost walk takes the light the walk above it stands
// on out of the world when it meets it.
struct SNestedLightWalk
{
    GfxWorld* m_pWorld = nullptr;
    std::int32_t m_iDepth = 0;
    bool m_bRemoveOuter = false;
    std::int32_t m_iLevel = 0;
    std::vector<std::vector<GfxLight*>> m_vSeen; // per level
    std::vector<GfxLight*> m_vStandingOn;        // per level, the light the walk is on
    std::vector<bool> m_vNested;                 // per level, a deeper walk was started
};

GfxLight* NestedLightWalkVisit(GfxLight* a_pLight, void* a_pData)
{
    auto* p = static_cast<SNestedLightWalk*>(a_pData);
    const std::int32_t iLevel = p->m_iLevel;
    p->m_vSeen[iLevel].push_back(a_pLight);
    p->m_vStandingOn[iLevel] = a_pLight;
    if (p->m_bRemoveOuter && iLevel == p->m_iDepth && iLevel > 0 && a_pLight == p->m_vStandingOn[iLevel - 1])
        GfxLightRemoveFromWorld(p->m_pWorld, a_pLight);
    if (iLevel < p->m_iDepth && !p->m_vNested[iLevel])
    {
        p->m_vNested[iLevel] = true;
        p->m_iLevel = iLevel + 1;
        GfxWorldForAllLights(p->m_pWorld, &NestedLightWalkVisit, p);
        p->m_iLevel = iLevel;
    }
    return a_pLight;
}
} // namespace

TEST_F(GfxWorldObjectsTest, ALightWalkNestedInItsOwnCallbackVisitsEveryLightOnceAtEachLevel)
{
    struct SCase
    {
        const char* m_pName;
        std::int32_t m_iDepth;
        bool m_bRemoveOuter;
    };
    const SCase aCases[] = {
        {"one nested walk", 1, false},
        {"the nested walk removes the light the outer walk is on", 1, true},
        {"two nested levels", 2, false},
        {"two nested levels, the innermost removes the light its caller is on", 2, true},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::vector<GfxLight*> vLights;
        for (std::int32_t i = 0; i < 3; ++i)
        {
            vLights.push_back(GfxLightCreate(1));
            GfxLightAddToWorld(m_pWorld, vLights.back());
        }
        std::vector<GfxLight*> vPlain;
        GfxWorldForAllLights(
            m_pWorld,
            [](GfxLight* a_pLight, void* a_pData)
            {
                static_cast<std::vector<GfxLight*>*>(a_pData)->push_back(a_pLight);
                return a_pLight;
            },
            &vPlain);
        ASSERT_EQ(vPlain.size(), 3u);

        SNestedLightWalk oWalk;
        oWalk.m_pWorld = m_pWorld;
        oWalk.m_iDepth = rCase.m_iDepth;
        oWalk.m_bRemoveOuter = rCase.m_bRemoveOuter;
        oWalk.m_vSeen.resize(std::size_t(rCase.m_iDepth + 1));
        oWalk.m_vStandingOn.resize(std::size_t(rCase.m_iDepth + 1));
        oWalk.m_vNested.resize(std::size_t(rCase.m_iDepth + 1));
        GfxWorldForAllLights(m_pWorld, &NestedLightWalkVisit, &oWalk);
        // Every walk started at the front: each sees the three lights in order,
        // the light removed under an outer walk included (it was met first).
        for (std::size_t iLevel = 0; iLevel < oWalk.m_vSeen.size(); ++iLevel)
            EXPECT_EQ(oWalk.m_vSeen[iLevel], vPlain) << "level " << iLevel;
        EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oGlobalLights), rCase.m_bRemoveOuter ? 2 : 3);
        // No walk left a marker behind: the list reads the same both ways.
        std::vector<GfxLight*> vAfter;
        GfxWorldForAllLights(
            m_pWorld,
            [](GfxLight* a_pLight, void* a_pData)
            {
                static_cast<std::vector<GfxLight*>*>(a_pData)->push_back(a_pLight);
                return a_pLight;
            },
            &vAfter);
        std::vector<GfxLight*> vExpected(vPlain.begin() + (rCase.m_bRemoveOuter ? 1 : 0), vPlain.end());
        EXPECT_EQ(vAfter, vExpected);
        for (GfxLight* pLight : vLights)
            GfxLightDestroy(pLight);
        EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oGlobalLights), 0);
    }
}

namespace
{
// What a destroying visitor tears down: the world (its lights and models
// first, since they do not outlive it on their own) and the engine's current
// world if it was that one.
struct SWorldTeardownProbe
{
    GfxWorld** m_ppWorld = nullptr;
    std::vector<GfxLight*> m_vLights;
    std::vector<GfxModel*> m_vModels;
    std::int32_t m_iVisits = 0;
    bool m_bNest = false; // the first visit starts a walk of the world's lights that tears down
};
SWorldTeardownProbe* g_pWorldTeardownProbe = nullptr;

void WorldTeardownVisit()
{
    SWorldTeardownProbe& rProbe = *g_pWorldTeardownProbe;
    ++rProbe.m_iVisits;
    GfxWorld* pWorld = *rProbe.m_ppWorld;
    if (!pWorld)
        return;
    for (GfxLight* pLight : rProbe.m_vLights)
        GfxWorldRemoveLight(pLight, pWorld);
    for (GfxModel* pModel : rProbe.m_vModels)
        EXPECT_EQ(GfxModelRemoveFromWorld(pWorld, pModel), pWorld);
    if (GfxWorldGetCurrent() == pWorld)
        GfxWorldSetCurrent(nullptr);
    GfxWorldDestroy(pWorld);
    *rProbe.m_ppWorld = nullptr;
}

GfxLight* WorldTeardownLight(GfxLight* a_pLight, void*)
{
    if (g_pWorldTeardownProbe->m_bNest && g_pWorldTeardownProbe->m_iVisits == 0)
    {
        g_pWorldTeardownProbe->m_bNest = false;
        ++g_pWorldTeardownProbe->m_iVisits;
        GfxWorldForAllLights(*g_pWorldTeardownProbe->m_ppWorld, &WorldTeardownLight, nullptr);
        return a_pLight;
    }
    WorldTeardownVisit();
    return a_pLight;
}
GfxAtomic* WorldTeardownAtomic(GfxAtomic* a_pAtomic, void*)
{
    WorldTeardownVisit();
    return a_pAtomic;
}
GfxAtomic* WorldTeardownRender(GfxAtomic* a_pAtomic)
{
    WorldTeardownVisit();
    return a_pAtomic;
}
GfxModel* WorldTeardownModel(GfxModel* a_pModel, void*)
{
    WorldTeardownVisit();
    return a_pModel;
}
} // namespace

// A visitor that destroys the world ends every walk of the world's or its
// sectors' lists at once: no further visit, and nothing of the freed world
// or sector is read or written afterwards (ASan holds the test to that).
TEST_F(GfxWorldObjectsTest, AVisitorThatDestroysTheWorldEndsTheWalkOfItsListsAtOnce)
{
    struct SCase
    {
        const char* m_pName;
        void (*m_pfnWalk)(GfxWorld* a_pWorld, GfxWorldSector* a_pSector);
        std::int32_t m_iVisits; // nested: the outer visit and the inner one
        bool m_bNest;
    };
    const SCase aCases[] = {
        {"the world's lights",
         [](GfxWorld* a_pWorld, GfxWorldSector*)
         { GfxWorldForAllLights(a_pWorld, &WorldTeardownLight, nullptr); },
         1, false},
        {"the current world's global lights",
         [](GfxWorld* a_pWorld, GfxWorldSector*)
         {
             GfxWorldSetCurrent(a_pWorld);
             GfxWorldForAllGlobalLightsOfCurrentWorld(&WorldTeardownLight, nullptr);
         },
         1, false},
        {"the world's models",
         [](GfxWorld* a_pWorld, GfxWorldSector*)
         { GfxWorldForAllModels(a_pWorld, &WorldTeardownModel, nullptr); },
         1, false},
        {"a sector's atomics",
         [](GfxWorld*, GfxWorldSector* a_pSector)
         { GfxWorldSectorForAllAtomics(a_pSector, &WorldTeardownAtomic, nullptr); },
         1, false},
        {"the lights affecting a sector",
         [](GfxWorld*, GfxWorldSector* a_pSector)
         { GfxWorldSectorForAllAffectingLights(a_pSector, &WorldTeardownLight, nullptr); },
         1, false},
        {"a sector's atomics drawn",
         [](GfxWorld*, GfxWorldSector* a_pSector) { GfxWorldSectorRenderAtomics(a_pSector); }, 1, false},
        {"a light walk nested in a light walk",
         [](GfxWorld* a_pWorld, GfxWorldSector*)
         { GfxWorldForAllLights(a_pWorld, &WorldTeardownLight, nullptr); },
         2, true},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        if (!m_pWorld)
            SetUp();
        SWorldTeardownProbe oProbe;
        oProbe.m_ppWorld = &m_pWorld;
        oProbe.m_bNest = rCase.m_bNest;
        g_pWorldTeardownProbe = &oProbe;
        for (std::int32_t i = 0; i < 2; ++i)
        {
            oProbe.m_vLights.push_back(GfxLightCreate(1));
            GfxLightAddToWorld(m_pWorld, oProbe.m_vLights.back());
            oProbe.m_vModels.push_back(GfxModelCreate());
            EXPECT_EQ(GfxModelAddToWorld(m_pWorld, oProbe.m_vModels.back()), m_pWorld);
        }
        std::vector<GfxAtomic*> vAtomics = {Atomic(20, 1), Atomic(25, 1)}; // both in R only
        for (GfxAtomic* pAtomic : vAtomics)
        {
            pAtomic->m_pfnRender = &WorldTeardownRender;
            GfxAtomicAddToWorld(m_pWorld, pAtomic);
        }
        GfxFrameSyncDirty();
        GfxWorldSector* pRight = m_vSectors.back();
        ASSERT_EQ(ObjectsTestCount(&pRight->m_oAtomicTies), 2);

        rCase.m_pfnWalk(m_pWorld, pRight);
        EXPECT_EQ(oProbe.m_iVisits, rCase.m_iVisits);
        EXPECT_EQ(m_pWorld, nullptr);
        g_pWorldTeardownProbe = nullptr;
        for (GfxAtomic* pAtomic : vAtomics)
            DestroyAtomic(pAtomic);
        for (GfxLight* pLight : oProbe.m_vLights)
            GfxLightDestroy(pLight);
        for (GfxModel* pModel : oProbe.m_vModels)
            GfxModelDestroy(pModel);
        m_vSectors.clear();
        GfxTakeError();
    }
}

namespace
{
// The world a visitor destroys on its first visit.
GfxWorld* g_pWorldGoneInVisit = nullptr;
std::int32_t g_iWorldGoneVisits = 0;

void WorldGoneVisit()
{
    ++g_iWorldGoneVisits;
    if (GfxWorld* pWorld = g_pWorldGoneInVisit)
    {
        g_pWorldGoneInVisit = nullptr;
        GfxWorldDestroy(pWorld);
    }
}
} // namespace

// A world destroyed with lights, models and atomics in it takes each out
// first, as their removal does: each is in no world and tied nowhere, and
// can be moved, destroyed, taken out or put into another world afterwards
// without touching the freed world (ASan holds the test to that). The same
// when the world goes in a visitor of its lights or models.
TEST_F(GfxWorldObjectsTest, AWorldDestroyedWithLightsAndModelsInItLeavesThemInNoWorld)
{
    struct SObjects
    {
        GfxLight* m_pGlobal;
        GfxLight* m_pLocal;
        GfxModel* m_pModel;
        GfxAtomic* m_pAtomic; // the model's
        GfxAtomic* m_pLone;   // in the world on its own
    };
    struct SAfter
    {
        const char* m_pName;
        void (*m_pfnAfter)(const SObjects& a_rObjects);
    };
    const SAfter aAfters[] = {
        {"destroyed", [](const SObjects&) {}},
        {"moved",
         [](const SObjects& a_rObjects)
         {
             const GfxVector3 vBy{1, 0, 0};
             for (GfxAtomic* pAtomic : {a_rObjects.m_pAtomic, a_rObjects.m_pLone})
                 GfxFrameTranslate(GfxAtomicGetFrame(pAtomic), &vBy);
             GfxFrameTranslate(GfxLightGetFrame(a_rObjects.m_pLocal), &vBy);
             GfxFrameSyncDirty();
             EXPECT_EQ(ObjectsTestCount(&a_rObjects.m_pLone->m_oSectors), 0);
             EXPECT_EQ(ObjectsTestCount(&a_rObjects.m_pLocal->m_oSectors), 0);
         }},
        {"taken out of their world",
         [](const SObjects& a_rObjects)
         {
             EXPECT_EQ(GfxLightRemoveFromWorld(GfxLightGetWorld(a_rObjects.m_pGlobal), a_rObjects.m_pGlobal),
                       nullptr);
             EXPECT_EQ(GfxLightRemoveFromWorld(GfxLightGetWorld(a_rObjects.m_pLocal), a_rObjects.m_pLocal),
                       nullptr);
             GfxTakeError();
             EXPECT_EQ(GfxModelRemoveFromWorld(GfxModelGetWorld(a_rObjects.m_pModel), a_rObjects.m_pModel),
                       nullptr);
             EXPECT_EQ(GfxTakeError().m_uCode, GfxErrModelInNoWorld);
             EXPECT_EQ(GfxAtomicRemoveFromWorld(GfxAtomicGetWorld(a_rObjects.m_pLone), a_rObjects.m_pLone),
                       nullptr); // in no world
         }},
        {"put into another world, which is destroyed too",
         [](const SObjects& a_rObjects)
         {
             const GfxBBox oBox{{30, 30, 30}, {-30, -30, -30}};
             GfxWorld* pOther = GfxWorldCreate(&oBox);
             GfxLightAddToWorld(pOther, a_rObjects.m_pGlobal);
             GfxLightAddToWorld(pOther, a_rObjects.m_pLocal);
             EXPECT_EQ(GfxModelAddToWorld(pOther, a_rObjects.m_pModel), pOther);
             GfxAtomicAddToWorld(pOther, a_rObjects.m_pLone);
             GfxFrameSyncDirty();
             EXPECT_EQ(ObjectsTestCount(&pOther->m_oGlobalLights), 1);
             EXPECT_EQ(ObjectsTestCount(&pOther->m_oLocalLights), 1);
             EXPECT_EQ(ObjectsTestCount(&pOther->m_oModels), 1);
             EXPECT_EQ(GfxAtomicGetWorld(a_rObjects.m_pAtomic), pOther);
             EXPECT_EQ(ObjectsTestCount(&a_rObjects.m_pLocal->m_oSectors), 1);
             EXPECT_EQ(ObjectsTestCount(&a_rObjects.m_pAtomic->m_oSectors), 1);
             EXPECT_EQ(ObjectsTestCount(&a_rObjects.m_pLone->m_oSectors), 1);
             GfxWorldDestroy(pOther);
             EXPECT_EQ(GfxLightGetWorld(a_rObjects.m_pLocal), nullptr);
             EXPECT_EQ(GfxModelGetWorld(a_rObjects.m_pModel), nullptr);
             EXPECT_EQ(GfxAtomicGetWorld(a_rObjects.m_pLone), nullptr);
             EXPECT_EQ(ObjectsTestCount(&a_rObjects.m_pAtomic->m_oSectors), 0);
             EXPECT_EQ(ObjectsTestCount(&a_rObjects.m_pLone->m_oSectors), 0);
         }},
    };
    struct SGone
    {
        const char* m_pName;
        void (*m_pfnDestroy)(GfxWorld* a_pWorld);
    };
    const SGone aGones[] = {
        {"destroyed", [](GfxWorld* a_pWorld) { GfxWorldDestroy(a_pWorld); }},
        {"destroyed by a visitor of its lights",
         [](GfxWorld* a_pWorld)
         {
             g_pWorldGoneInVisit = a_pWorld;
             GfxWorldForAllLights(
                 a_pWorld, [](GfxLight* a_pLight, void*) { return WorldGoneVisit(), a_pLight; }, nullptr);
         }},
        {"destroyed by a visitor of its models",
         [](GfxWorld* a_pWorld)
         {
             g_pWorldGoneInVisit = a_pWorld;
             GfxWorldForAllModels(
                 a_pWorld, [](GfxModel* a_pModel, void*) { return WorldGoneVisit(), a_pModel; }, nullptr);
         }},
    };
    for (const SGone& rGone : aGones)
        for (const SAfter& rAfter : aAfters)
        {
            SCOPED_TRACE(std::string(rGone.m_pName) + ", then " + rAfter.m_pName);
            const GfxBBox oBox{{30, 30, 30}, {-30, -30, -30}};
            GfxWorld* pWorld = GfxWorldCreate(&oBox);
            ASSERT_NE(pWorld, nullptr);
            SObjects oObjects{GfxLightCreate(1), GfxLightCreate(0x80), GfxModelCreate(), Atomic(5, 1),
                              Atomic(-5, 1)};
            GfxFrame* pLightFrame = GfxFrameCreate();
            GfxLightSetFrame(oObjects.m_pLocal, pLightFrame);
            GfxFrame* pAtomicFrame = GfxAtomicGetFrame(oObjects.m_pAtomic);
            GfxModelAddAtomic(oObjects.m_pModel, oObjects.m_pAtomic);
            GfxLightAddToWorld(pWorld, oObjects.m_pGlobal);
            GfxLightAddToWorld(pWorld, oObjects.m_pLocal);
            EXPECT_EQ(GfxModelAddToWorld(pWorld, oObjects.m_pModel), pWorld);
            GfxAtomicAddToWorld(pWorld, oObjects.m_pLone);
            GfxFrameSyncDirty();
            ASSERT_EQ(ObjectsTestCount(&oObjects.m_pLone->m_oSectors), 1);
            ASSERT_EQ(ObjectsTestCount(&oObjects.m_pLocal->m_oSectors), 1);
            ASSERT_EQ(ObjectsTestCount(&oObjects.m_pAtomic->m_oSectors), 1);

            g_iWorldGoneVisits = 0;
            rGone.m_pfnDestroy(pWorld);
            EXPECT_EQ(g_pWorldGoneInVisit, nullptr);
            EXPECT_LE(g_iWorldGoneVisits, 1); // the walk ends with its world
            EXPECT_EQ(GfxLightGetWorld(oObjects.m_pGlobal), nullptr);
            EXPECT_EQ(GfxLightGetWorld(oObjects.m_pLocal), nullptr);
            EXPECT_EQ(GfxModelGetWorld(oObjects.m_pModel), nullptr);
            EXPECT_EQ(GfxAtomicGetWorld(oObjects.m_pAtomic), nullptr);
            EXPECT_EQ(GfxAtomicGetWorld(oObjects.m_pLone), nullptr);
            EXPECT_EQ(ObjectsTestCount(&oObjects.m_pLone->m_oSectors), 0);
            EXPECT_EQ(ObjectsTestCount(&oObjects.m_pLocal->m_oSectors), 0);
            EXPECT_EQ(ObjectsTestCount(&oObjects.m_pAtomic->m_oSectors), 0);
            rAfter.m_pfnAfter(oObjects);

            GfxLightDestroy(oObjects.m_pGlobal);
            GfxLightDestroy(oObjects.m_pLocal);
            GfxModelDestroy(oObjects.m_pModel);
            GfxFrameDestroy(pLightFrame);
            GfxFrameDestroy(pAtomicFrame);
            DestroyAtomic(oObjects.m_pLone);
            GfxTakeError();
        }
}

namespace
{
// The light or atomic a destroying visitor of its sectors destroys.
struct SElementTeardownProbe
{
    GfxLight* m_pLight = nullptr;
    GfxAtomic* m_pAtomic = nullptr;
    std::int32_t m_iVisits = 0;
};
SElementTeardownProbe* g_pElementTeardownProbe = nullptr;

GfxWorldSector* ElementTeardownSector(GfxWorldSector* a_pSector, void*)
{
    SElementTeardownProbe& rProbe = *g_pElementTeardownProbe;
    ++rProbe.m_iVisits;
    if (rProbe.m_pLight)
        GfxLightDestroy(rProbe.m_pLight);
    if (rProbe.m_pAtomic)
        GfxAtomicDestroy(rProbe.m_pAtomic);
    rProbe.m_pLight = nullptr;
    rProbe.m_pAtomic = nullptr;
    return a_pSector;
}
} // namespace

// A visitor of a light's or an atomic's sectors that destroys that light or
// atomic ends the walk at once, and the sectors it was tied to are left
// without its ties.
TEST_F(GfxWorldObjectsTest, AVisitorThatDestroysTheLightOrAtomicEndsTheWalkOfItsSectorsAtOnce)
{
    for (const bool bLight : {true, false})
    {
        SCOPED_TRACE(bLight ? "a local light's sectors" : "an atomic's sectors");
        SElementTeardownProbe oProbe;
        g_pElementTeardownProbe = &oProbe;
        GfxFrame* pFrame = nullptr;
        if (bLight)
        {
            oProbe.m_pLight = GfxLightCreate(0x80);
            pFrame = GfxFrameCreate();
            GfxLightSetFrame(oProbe.m_pLight, pFrame);
            GfxLightSetRadius(oProbe.m_pLight, 5);
            GfxFrameSyncDirty();
            GfxLightAddToWorld(m_pWorld, oProbe.m_pLight);
        }
        else
        {
            oProbe.m_pAtomic = Atomic(-5, 20); // in all three sectors
            pFrame = GfxAtomicGetFrame(oProbe.m_pAtomic);
            GfxAtomicAddToWorld(m_pWorld, oProbe.m_pAtomic);
        }
        GfxFrameSyncDirty();
        if (bLight)
        {
            ASSERT_EQ(ObjectsTestCount(&oProbe.m_pLight->m_oSectors), 2);
            GfxLightForAllSectors(oProbe.m_pLight, &ElementTeardownSector, nullptr);
        }
        else
        {
            ASSERT_EQ(ObjectsTestCount(&oProbe.m_pAtomic->m_oSectors), 3);
            GfxAtomicForAllWorldSectors(oProbe.m_pAtomic, &ElementTeardownSector, nullptr);
        }
        EXPECT_EQ(oProbe.m_iVisits, 1);
        for (GfxWorldSector* pSector : m_vSectors)
        {
            EXPECT_EQ(ObjectsTestCount(&pSector->m_oAtomicTies), 0);
            EXPECT_EQ(ObjectsTestCount(&pSector->m_oLightTies), 0);
        }
        GfxFrameDestroy(pFrame);
        g_pElementTeardownProbe = nullptr;
    }
}

namespace
{
// The world's list walks with callbacks that change the list walked: the
// elements are made 0, 1, 2 in walk order (each linked at the front), and the
// callback acts once, at the first element it gets.
enum class EWorldWalkAct
{
    Nothing,
    RemoveSelf,  // take it out and destroy it
    RemoveNext,  // take the next out and destroy it
    DestroyNext, // destroy the next, which leaves the list as it goes
    RebuildNext, // destroy the next, build another in its storage, link it
    RelinkNext,  // take the next out and link it again
    AddOne,
    AddToTheListAfter, // link one to the list the same call walks after this one
    WalkAgain,
    DestroyOwner,
    Stop,
};

struct SWorldWalkCase
{
    const char* m_pszName;
    EWorldWalkAct m_eAct;
    std::vector<int> m_viVisited;  // the elements the walk reached, -1 for one linked during it
    std::vector<int> m_viNextWalk; // those the next walk reaches
};

const std::vector<SWorldWalkCase>& WorldWalkCases()
{
    static const std::vector<SWorldWalkCase> s_vCases = {
        {"nothing", EWorldWalkAct::Nothing, {0, 1, 2}, {0, 1, 2}},
        {"remove itself", EWorldWalkAct::RemoveSelf, {0, 1, 2}, {1, 2}},
        {"remove the next", EWorldWalkAct::RemoveNext, {0, 2}, {0, 2}},
        {"destroy the next", EWorldWalkAct::DestroyNext, {0, 2}, {0, 2}},
        {"rebuild the next in its storage", EWorldWalkAct::RebuildNext, {0, 2}, {-1, 0, 2}},
        {"take the next out and link it again", EWorldWalkAct::RelinkNext, {0, 2}, {1, 0, 2}},
        {"link one", EWorldWalkAct::AddOne, {0, 1, 2}, {-1, 0, 1, 2}},
        {"link one to the list walked after", EWorldWalkAct::AddToTheListAfter, {0, 1, 2}, {0, 1, 2, -1}},
        {"walk again", EWorldWalkAct::WalkAgain, {0, 1, 2}, {0, 1, 2}},
        {"destroy the owner", EWorldWalkAct::DestroyOwner, {0}, {}},
        {"stop", EWorldWalkAct::Stop, {0}, {0, 1, 2}},
    };
    return s_vCases;
}

// One walk under test, described by K: K::T the element the callback gets;
// Make(fixture) links a new element at the walk's front (MakeAfter: one in
// the list walked after, where K::HasListAfter; K::CanStop where the callback
// can stop the walk); Unlink, Relink and Destroy
// an element; Walk(fixture, callback) the public walk (the callback answers
// false to stop); DestroyOwner(fixture, elements), which destroys the world
// (taking out of it what would outlive it).
struct GfxWorldWalkHarness
{
    GfxWorldObjectsTest* m_pFixture = nullptr;
    const SWorldWalkCase* m_pCase = nullptr;
    std::vector<void*> m_vpElements; // the first three by index, then the ones linked; null once destroyed
    std::vector<int> m_viVisited;
    std::size_t m_uInner = 0;
    bool m_bActed = false;
    bool m_bOwnerGone = false;
    bool (*m_pfnAct)(GfxWorldWalkHarness&, void*) = nullptr;

    int IndexOf(const void* a_p) const
    {
        for (std::size_t u = 0; u < 3; ++u)
            if (m_vpElements[u] == a_p)
                return int(u);
        return -1;
    }
};
GfxWorldWalkHarness* g_pWorldWalk = nullptr;

template <typename K> struct SWorldWalk
{
    using T = typename K::T;

    static bool Count(T*)
    {
        ++g_pWorldWalk->m_uInner;
        return true;
    }

    static bool Act(T* a_pElement)
    {
        GfxWorldWalkHarness& rWalk = *g_pWorldWalk;
        GfxWorldObjectsTest& rFixture = *rWalk.m_pFixture;
        rWalk.m_viVisited.push_back(rWalk.IndexOf(a_pElement));
        if (rWalk.m_bActed)
            return true;
        rWalk.m_bActed = true;
        T* pNext = static_cast<T*>(rWalk.m_vpElements[1]);
        switch (rWalk.m_pCase->m_eAct)
        {
        case EWorldWalkAct::Nothing:
            break;
        case EWorldWalkAct::RemoveSelf:
            K::Unlink(rFixture, a_pElement);
            K::Destroy(rFixture, a_pElement);
            rWalk.m_vpElements[0] = nullptr;
            break;
        case EWorldWalkAct::RemoveNext:
            K::Unlink(rFixture, pNext);
            K::Destroy(rFixture, pNext);
            rWalk.m_vpElements[1] = nullptr;
            break;
        case EWorldWalkAct::DestroyNext:
            K::Destroy(rFixture, pNext);
            rWalk.m_vpElements[1] = nullptr;
            break;
        case EWorldWalkAct::RebuildNext:
        {
            K::Destroy(rFixture, pNext);
            rWalk.m_vpElements[1] = nullptr;
            // In the same storage where the engine's pools give it back
            // first (the plain allocation of this test build may not).
            rWalk.m_vpElements.push_back(K::Make(rFixture));
            break;
        }
        case EWorldWalkAct::RelinkNext:
            K::Relink(rFixture, pNext);
            break;
        case EWorldWalkAct::AddOne:
            rWalk.m_vpElements.push_back(K::Make(rFixture));
            break;
        case EWorldWalkAct::AddToTheListAfter:
            rWalk.m_vpElements.push_back(K::MakeAfter(rFixture));
            break;
        case EWorldWalkAct::WalkAgain:
            K::Walk(rFixture, &Count);
            EXPECT_EQ(3u, rWalk.m_uInner);
            break;
        case EWorldWalkAct::DestroyOwner:
            K::DestroyOwner(rFixture, rWalk.m_vpElements);
            rWalk.m_bOwnerGone = true;
            break;
        case EWorldWalkAct::Stop:
            return false;
        }
        return true;
    }

    static void Run(GfxWorldObjectsTest& a_rFixture, const SWorldWalkCase& a_rCase)
    {
        if ((a_rCase.m_eAct == EWorldWalkAct::AddToTheListAfter && !K::HasListAfter) ||
            (a_rCase.m_eAct == EWorldWalkAct::Stop && !K::CanStop))
            return;
        GfxWorldWalkHarness oWalk;
        oWalk.m_pFixture = &a_rFixture;
        oWalk.m_pCase = &a_rCase;
        g_pWorldWalk = &oWalk;
        for (int i = 0; i < 3; ++i)
            oWalk.m_vpElements.push_back(K::Make(a_rFixture));
        std::swap(oWalk.m_vpElements[0], oWalk.m_vpElements[2]); // the last linked is met first
        K::Walk(a_rFixture, &Act);
        // One built in a destroyed one's storage is another one: not reached.
        EXPECT_EQ(a_rCase.m_viVisited, oWalk.m_viVisited);
        if (!oWalk.m_bOwnerGone)
        {
            oWalk.m_viVisited.clear();
            oWalk.m_bActed = true;
            K::Walk(a_rFixture, &Act);
            EXPECT_EQ(a_rCase.m_viNextWalk, oWalk.m_viVisited);
        }
        for (void* p : oWalk.m_vpElements)
            if (p)
                K::Destroy(a_rFixture, static_cast<T*>(p));
        K::Finish(a_rFixture);
        g_pWorldWalk = nullptr;
    }
};

// What most walks share: the callback can stop them, there is no list walked
// after, nothing to end after a case.
struct SWorldWalkKind
{
    static constexpr bool CanStop = true;
    static constexpr bool HasListAfter = false;
    static void Finish(GfxWorldObjectsTest&) {}
};

// Callbacks of the walks' own signatures.
template <bool (*Visit)(GfxLight*)> GfxLight* WorldWalkLight(GfxLight* a_pLight, void*)
{
    return Visit(a_pLight) ? a_pLight : nullptr;
}
template <bool (*Visit)(GfxAtomic*)> GfxAtomic* WorldWalkAtomic(GfxAtomic* a_pAtomic, void*)
{
    return Visit(a_pAtomic) ? a_pAtomic : nullptr;
}
template <bool (*Visit)(GfxModel*)> GfxModel* WorldWalkModel(GfxModel* a_pModel, void*)
{
    return Visit(a_pModel) ? a_pModel : nullptr;
}
bool (*g_pfnWorldWalkRender)(GfxAtomic*) = nullptr;
GfxAtomic* WorldWalkRender(GfxAtomic* a_pAtomic)
{
    static_cast<void>(g_pfnWorldWalkRender(a_pAtomic)); // a render callback cannot stop the walk
    return a_pAtomic;
}

void WorldWalkDestroyWorld(GfxWorldObjectsTest& a_rFixture)
{
    if (GfxWorldGetCurrent() == a_rFixture.m_pWorld)
        GfxWorldSetCurrent(nullptr);
    GfxWorldDestroy(a_rFixture.m_pWorld);
    a_rFixture.m_pWorld = nullptr;
}

// The world's global lights (GfxWorldForAllLights walks its local ones after).
struct SWorldLights : SWorldWalkKind
{
    using T = GfxLight;
    static constexpr bool HasListAfter = true;
    static GfxLight* Make(GfxWorldObjectsTest& a_rFixture)
    {
        GfxLight* pLight = GfxLightCreate(1);
        GfxLightAddToWorld(a_rFixture.m_pWorld, pLight);
        return pLight;
    }
    static GfxLight* MakeAfter(GfxWorldObjectsTest& a_rFixture)
    {
        GfxLight* pLight = GfxLightCreate(0x80); // a local light without a frame: tied nowhere
        GfxLightAddToWorld(a_rFixture.m_pWorld, pLight);
        return pLight;
    }
    static void Unlink(GfxWorldObjectsTest& a_rFixture, GfxLight* a_pLight)
    {
        GfxWorldRemoveLight(a_pLight, a_rFixture.m_pWorld);
    }
    static void Relink(GfxWorldObjectsTest& a_rFixture, GfxLight* a_pLight)
    {
        GfxWorldRemoveLight(a_pLight, a_rFixture.m_pWorld);
        GfxLightAddToWorld(a_rFixture.m_pWorld, a_pLight);
    }
    static void Destroy(GfxWorldObjectsTest&, GfxLight* a_pLight) { GfxLightDestroy(a_pLight); }
    static void DestroyOwner(GfxWorldObjectsTest& a_rFixture, const std::vector<void*>& a_vpElements)
    {
        for (void* p : a_vpElements)
            if (p)
                GfxWorldRemoveLight(static_cast<GfxLight*>(p), a_rFixture.m_pWorld);
        WorldWalkDestroyWorld(a_rFixture);
    }
    static void Walk(GfxWorldObjectsTest& a_rFixture, bool (*a_pfnVisit)(GfxLight*))
    {
        GfxWorld* pWorld = a_rFixture.m_pWorld;
        GfxWorld* pAnswer =
            a_pfnVisit == &SWorldWalk<SWorldLights>::Act
                ? GfxWorldForAllLights(pWorld, &WorldWalkLight<&SWorldWalk<SWorldLights>::Act>, nullptr)
                : GfxWorldForAllLights(pWorld, &WorldWalkLight<&SWorldWalk<SWorldLights>::Count>, nullptr);
        EXPECT_EQ(pWorld, pAnswer);
    }
};

// The engine's current world's global lights.
struct SCurrentWorldGlobalLights : SWorldLights
{
    static constexpr bool HasListAfter = false;
    static void Walk(GfxWorldObjectsTest& a_rFixture, bool (*a_pfnVisit)(GfxLight*))
    {
        GfxWorldSetCurrent(a_rFixture.m_pWorld);
        const int iAnswer =
            a_pfnVisit == &SWorldWalk<SCurrentWorldGlobalLights>::Act
                ? GfxWorldForAllGlobalLightsOfCurrentWorld(
                      &WorldWalkLight<&SWorldWalk<SCurrentWorldGlobalLights>::Act>, nullptr)
                : GfxWorldForAllGlobalLightsOfCurrentWorld(
                      &WorldWalkLight<&SWorldWalk<SCurrentWorldGlobalLights>::Count>, nullptr);
        EXPECT_EQ(1, iAnswer);
        if (a_rFixture.m_pWorld)
            GfxWorldSetCurrent(nullptr);
    }
};

struct SWorldModels : SWorldWalkKind
{
    using T = GfxModel;
    static GfxModel* Make(GfxWorldObjectsTest& a_rFixture)
    {
        GfxModel* pModel = GfxModelCreate();
        EXPECT_EQ(GfxModelAddToWorld(a_rFixture.m_pWorld, pModel), a_rFixture.m_pWorld);
        return pModel;
    }
    static GfxModel* MakeAfter(GfxWorldObjectsTest&) { return nullptr; }
    static void Unlink(GfxWorldObjectsTest& a_rFixture, GfxModel* a_pModel)
    {
        EXPECT_EQ(GfxModelRemoveFromWorld(a_rFixture.m_pWorld, a_pModel), a_rFixture.m_pWorld);
    }
    static void Relink(GfxWorldObjectsTest& a_rFixture, GfxModel* a_pModel)
    {
        EXPECT_EQ(GfxModelRemoveFromWorld(a_rFixture.m_pWorld, a_pModel), a_rFixture.m_pWorld);
        EXPECT_EQ(GfxModelAddToWorld(a_rFixture.m_pWorld, a_pModel), a_rFixture.m_pWorld);
    }
    static void Destroy(GfxWorldObjectsTest&, GfxModel* a_pModel) { GfxModelDestroy(a_pModel); }
    static void DestroyOwner(GfxWorldObjectsTest& a_rFixture, const std::vector<void*>& a_vpElements)
    {
        for (void* p : a_vpElements)
            if (p)
                EXPECT_EQ(GfxModelRemoveFromWorld(a_rFixture.m_pWorld, static_cast<GfxModel*>(p)),
                          a_rFixture.m_pWorld);
        WorldWalkDestroyWorld(a_rFixture);
    }
    static void Walk(GfxWorldObjectsTest& a_rFixture, bool (*a_pfnVisit)(GfxModel*))
    {
        GfxWorld* pWorld = a_rFixture.m_pWorld;
        GfxWorld* pAnswer =
            a_pfnVisit == &SWorldWalk<SWorldModels>::Act
                ? GfxWorldForAllModels(pWorld, &WorldWalkModel<&SWorldWalk<SWorldModels>::Act>, nullptr)
                : GfxWorldForAllModels(pWorld, &WorldWalkModel<&SWorldWalk<SWorldModels>::Count>, nullptr);
        EXPECT_EQ(pWorld, pAnswer);
    }
};

// The atomics tied to the right sector R (each at x 20, radius 1: R only).
struct SSectorAtomics : SWorldWalkKind
{
    using T = GfxAtomic;
    static GfxAtomic* Make(GfxWorldObjectsTest& a_rFixture)
    {
        GfxAtomic* pAtomic = a_rFixture.Atomic(20, 1);
        GfxAtomicAddToWorld(a_rFixture.m_pWorld, pAtomic);
        GfxFrameSyncDirty(); // ties it: its frame is the only dirty one
        return pAtomic;
    }
    static GfxAtomic* MakeAfter(GfxWorldObjectsTest&) { return nullptr; }
    static void Unlink(GfxWorldObjectsTest& a_rFixture, GfxAtomic* a_pAtomic)
    {
        EXPECT_EQ(GfxAtomicRemoveFromWorld(a_rFixture.m_pWorld, a_pAtomic), a_rFixture.m_pWorld);
    }
    static void Relink(GfxWorldObjectsTest& a_rFixture, GfxAtomic* a_pAtomic)
    {
        GfxWorldUntieAtomic(a_pAtomic);
        GfxWorldTieAtomic(a_rFixture.m_pWorld, a_pAtomic);
    }
    static void Destroy(GfxWorldObjectsTest&, GfxAtomic* a_pAtomic)
    {
        GfxWorldObjectsTest::DestroyAtomic(a_pAtomic);
    }
    static void DestroyOwner(GfxWorldObjectsTest& a_rFixture, const std::vector<void*>&)
    {
        WorldWalkDestroyWorld(a_rFixture);
    }
    static void Walk(GfxWorldObjectsTest& a_rFixture, bool (*a_pfnVisit)(GfxAtomic*))
    {
        GfxWorldSector* pRight = a_rFixture.m_vSectors.back();
        GfxWorldSector* pAnswer =
            a_pfnVisit == &SWorldWalk<SSectorAtomics>::Act
                ? GfxWorldSectorForAllAtomics(pRight, &WorldWalkAtomic<&SWorldWalk<SSectorAtomics>::Act>,
                                              nullptr)
                : GfxWorldSectorForAllAtomics(pRight, &WorldWalkAtomic<&SWorldWalk<SSectorAtomics>::Count>,
                                              nullptr);
        EXPECT_EQ(pRight, pAnswer);
    }
};

// The same atomics drawn: each one's render callback is the visit.
struct SSectorAtomicsDrawn : SSectorAtomics
{
    static constexpr bool CanStop = false;
    static GfxAtomic* Make(GfxWorldObjectsTest& a_rFixture)
    {
        GfxAtomic* pAtomic = SSectorAtomics::Make(a_rFixture);
        pAtomic->m_pfnRender = &WorldWalkRender;
        return pAtomic;
    }
    static void Walk(GfxWorldObjectsTest& a_rFixture, bool (*a_pfnVisit)(GfxAtomic*))
    {
        bool (*const pfnOuter)(GfxAtomic*) = g_pfnWorldWalkRender;
        g_pfnWorldWalkRender = a_pfnVisit;
        GfxWorldSetRenderFrame(
            std::uint16_t(GfxWorldGetRenderFrame() + 1)); // every atomic is drawn once a frame
        GfxWorldSector* pRight = a_rFixture.m_vSectors.back();
        EXPECT_EQ(pRight, GfxWorldSectorRenderAtomics(pRight));
        g_pfnWorldWalkRender = pfnOuter;
    }
};

// The local lights tied to R (each at x 20, radius 1).
struct SSectorLights : SWorldWalkKind
{
    using T = GfxLight;
    static GfxLight* Make(GfxWorldObjectsTest& a_rFixture)
    {
        GfxLight* pLight = GfxLightCreate(0x80);
        GfxFrame* pFrame = GfxFrameCreate();
        const GfxVector3 vAt{20, 0, 0};
        GfxFrameTranslate(pFrame, &vAt);
        GfxLightSetFrame(pLight, pFrame);
        GfxLightSetRadius(pLight, 1);
        GfxLightAddToWorld(a_rFixture.m_pWorld, pLight);
        GfxFrameSyncDirty(); // ties it
        return pLight;
    }
    static GfxLight* MakeAfter(GfxWorldObjectsTest& a_rFixture) { return SWorldLights::Make(a_rFixture); }
    static void Unlink(GfxWorldObjectsTest& a_rFixture, GfxLight* a_pLight)
    {
        GfxWorldRemoveLight(a_pLight, a_rFixture.m_pWorld);
    }
    static void Relink(GfxWorldObjectsTest& a_rFixture, GfxLight* a_pLight)
    {
        GfxWorldUntieLight(a_pLight);
        GfxWorldTieLight(a_rFixture.m_pWorld, a_pLight);
    }
    static void Destroy(GfxWorldObjectsTest&, GfxLight* a_pLight)
    {
        GfxFrame* pFrame = GfxLightGetFrame(a_pLight);
        GfxLightDestroy(a_pLight);
        if (pFrame)
            GfxFrameDestroy(pFrame);
    }
    static void DestroyOwner(GfxWorldObjectsTest& a_rFixture, const std::vector<void*>& a_vpElements)
    {
        SWorldLights::DestroyOwner(a_rFixture, a_vpElements);
    }
    static void Walk(GfxWorldObjectsTest& a_rFixture, bool (*a_pfnVisit)(GfxLight*))
    {
        GfxWorldSector* pRight = a_rFixture.m_vSectors.back();
        GfxWorldSector* pAnswer =
            a_pfnVisit == &SWorldWalk<SSectorLights>::Act
                ? GfxWorldSectorForAllLights(pRight, &WorldWalkLight<&SWorldWalk<SSectorLights>::Act>,
                                             nullptr)
                : GfxWorldSectorForAllLights(pRight, &WorldWalkLight<&SWorldWalk<SSectorLights>::Count>,
                                             nullptr);
        EXPECT_EQ(pRight, pAnswer);
    }
};

// The lights affecting R: its tied lights, then the world's global ones.
struct SAffectingLights : SSectorLights
{
    static constexpr bool HasListAfter = true;
    static void Walk(GfxWorldObjectsTest& a_rFixture, bool (*a_pfnVisit)(GfxLight*))
    {
        GfxWorldSector* pRight = a_rFixture.m_vSectors.back();
        GfxWorldSector* pAnswer =
            a_pfnVisit == &SWorldWalk<SAffectingLights>::Act
                ? GfxWorldSectorForAllAffectingLights(
                      pRight, &WorldWalkLight<&SWorldWalk<SAffectingLights>::Act>, nullptr)
                : GfxWorldSectorForAllAffectingLights(
                      pRight, &WorldWalkLight<&SWorldWalk<SAffectingLights>::Count>, nullptr);
        EXPECT_EQ(pRight, pAnswer);
    }
};

// The atomics a camera at x -1 sees in R (each at x 20, z 29, radius 1: R
// only). The camera sees R, L1, then L2 (back to front); the list walked
// after is L2's (an atomic at x -5).
struct SAtomicsInView : SSectorAtomics
{
    static constexpr bool HasListAfter = true;
    static GfxCamera*& Camera()
    {
        static GfxCamera* s_pCamera = nullptr;
        return s_pCamera;
    }
    static GfxAtomic* MakeAt(GfxWorldObjectsTest& a_rFixture, float a_fX)
    {
        if (!Camera())
        {
            Camera() = a_rFixture.Camera(-1);
            EXPECT_EQ(GfxCameraAddToWorld(a_rFixture.m_pWorld, Camera()), a_rFixture.m_pWorld);
        }
        GfxAtomic* pAtomic = a_rFixture.Atomic(a_fX, 1, 29);
        // The walk's stamp shares the atomic's frame word: an older stamp,
        // neither the one of a walk under way nor the next walk's.
        pAtomic->m_uRenderFrame = std::uint16_t(GfxWorldModuleGet()->m_iEnumerationStamp - 1);
        GfxAtomicAddToWorld(a_rFixture.m_pWorld, pAtomic);
        GfxFrameSyncDirty(); // ties it (and has the camera collect its sectors)
        EXPECT_EQ(a_rFixture.Seen(Camera()), (std::vector<std::int32_t>{2, 0, 1}));
        return pAtomic;
    }
    static GfxAtomic* Make(GfxWorldObjectsTest& a_rFixture) { return MakeAt(a_rFixture, 20); }
    static GfxAtomic* MakeAfter(GfxWorldObjectsTest& a_rFixture) { return MakeAt(a_rFixture, -5); }
    static void Finish(GfxWorldObjectsTest&)
    {
        GfxWorldObjectsTest::DestroyCamera(Camera());
        Camera() = nullptr;
    }
    static void Walk(GfxWorldObjectsTest&, bool (*a_pfnVisit)(GfxAtomic*))
    {
        GfxCamera* pAnswer =
            a_pfnVisit == &SWorldWalk<SAtomicsInView>::Act
                ? GfxCameraForAllAtomicsInView(Camera(), &WorldWalkAtomic<&SWorldWalk<SAtomicsInView>::Act>,
                                               nullptr)
                : GfxCameraForAllAtomicsInView(Camera(), &WorldWalkAtomic<&SWorldWalk<SAtomicsInView>::Count>,
                                               nullptr);
        EXPECT_EQ(Camera(), pAnswer);
    }
};

template <typename K>
void RunWorldWalk(GfxWorldObjectsTest& a_rFixture, const char* a_pszWalk, const SWorldWalkCase& a_rCase)
{
    SCOPED_TRACE(a_pszWalk);
    if (!a_rFixture.m_pWorld)
    {
        a_rFixture.m_vSectors.clear();
        a_rFixture.SetUp();
    }
    SWorldWalk<K>::Run(a_rFixture, a_rCase);
    GfxTakeError();
}
} // namespace

TEST_F(GfxWorldObjectsTest, TheListWalksSurviveCallbacksThatChangeTheListWalked)
{
    for (const SWorldWalkCase& rCase : WorldWalkCases())
    {
        SCOPED_TRACE(rCase.m_pszName);
        RunWorldWalk<SWorldLights>(*this, "GfxWorldForAllLights", rCase);
        RunWorldWalk<SCurrentWorldGlobalLights>(*this, "GfxWorldForAllGlobalLightsOfCurrentWorld", rCase);
        RunWorldWalk<SWorldModels>(*this, "GfxWorldForAllModels", rCase);
        RunWorldWalk<SSectorAtomics>(*this, "GfxWorldSectorForAllAtomics", rCase);
        RunWorldWalk<SSectorAtomicsDrawn>(*this, "GfxWorldSectorRenderAtomics", rCase);
        RunWorldWalk<SSectorLights>(*this, "GfxWorldSectorForAllLights", rCase);
        RunWorldWalk<SAffectingLights>(*this, "GfxWorldSectorForAllAffectingLights", rCase);
        RunWorldWalk<SAtomicsInView>(*this, "GfxCameraForAllAtomicsInView", rCase);
    }
}

namespace
{
// A walk of the sectors a local light or an atomic is tied to (all three),
// whose callback acts once, at the first sector it gets.
enum class ETiesAct
{
    Nothing,
    UntieSelf, // the tie to the sector it is on
    UntieNext, // the tie to the next sector
    TieAgain,  // untie everywhere and tie again: new ties, in the old ones' storage where the pool gives it
               // back
    TieMore,   // tie to every sector once more
    WalkAgain,
    Stop,
};

struct SObjectTies
{
    GfxLight* m_pLight = nullptr;
    GfxAtomic* m_pAtomic = nullptr;
    GfxWorld* m_pWorld = nullptr;
    ETiesAct m_eAct = ETiesAct::Nothing;
    std::vector<GfxWorldSector*> m_vOrder; // as a plain walk meets them
    std::vector<int> m_viVisited;
    std::int32_t m_iInner = 0;
    bool m_bActed = false;

    GfxLink* Ties() const { return m_pLight ? &m_pLight->m_oSectors : &m_pAtomic->m_oSectors; }
    void Untie(const GfxWorldSector* a_pSector) const
    {
        for (GfxLink* p = Ties()->m_pNext; p != Ties(); p = p->m_pNext)
            if (GfxWorldTieOfObjectLink(p)->m_pSector == a_pSector)
            {
                if (m_pLight)
                    GfxWorldTieRemoveLight(GfxWorldTieOfObjectLink(p));
                else
                    GfxWorldTieRemoveAtomic(GfxWorldTieOfObjectLink(p));
                return;
            }
    }
    void Tie() const
    {
        if (m_pLight)
            GfxWorldTieLight(m_pWorld, m_pLight);
        else
            GfxWorldTieAtomic(m_pWorld, m_pAtomic);
    }
    void Walk(GfxWorldSector* (*a_pfnVisit)(GfxWorldSector*, void*))
    {
        if (m_pLight)
            EXPECT_EQ(m_pLight, GfxLightForAllSectors(m_pLight, a_pfnVisit, this));
        else
            EXPECT_EQ(m_pAtomic, GfxAtomicForAllWorldSectors(m_pAtomic, a_pfnVisit, this));
    }
    static GfxWorldSector* Order(GfxWorldSector* a_pSector, void* a_pData)
    {
        static_cast<SObjectTies*>(a_pData)->m_vOrder.push_back(a_pSector);
        return a_pSector;
    }
    static GfxWorldSector* Count(GfxWorldSector* a_pSector, void* a_pData)
    {
        ++static_cast<SObjectTies*>(a_pData)->m_iInner;
        return a_pSector;
    }
    static GfxWorldSector* Act(GfxWorldSector* a_pSector, void* a_pData)
    {
        auto& r = *static_cast<SObjectTies*>(a_pData);
        int iIndex = -1;
        for (std::size_t u = 0; u < r.m_vOrder.size(); ++u)
            if (r.m_vOrder[u] == a_pSector)
                iIndex = int(u);
        r.m_viVisited.push_back(iIndex);
        if (r.m_bActed)
            return a_pSector;
        r.m_bActed = true;
        switch (r.m_eAct)
        {
        case ETiesAct::Nothing:
            break;
        case ETiesAct::UntieSelf:
            r.Untie(a_pSector);
            break;
        case ETiesAct::UntieNext:
            r.Untie(r.m_vOrder[1]);
            break;
        case ETiesAct::TieAgain:
            if (r.m_pLight)
                GfxWorldUntieLight(r.m_pLight);
            else
                GfxWorldUntieAtomic(r.m_pAtomic);
            r.Tie();
            break;
        case ETiesAct::TieMore:
            r.Tie();
            break;
        case ETiesAct::WalkAgain:
            r.Walk(&Count);
            EXPECT_EQ(r.m_iInner, 3);
            break;
        case ETiesAct::Stop:
            return nullptr;
        }
        return a_pSector;
    }
};
} // namespace

// The walks of a light's or an atomic's ties hold the ties linked when they
// begin (a tie taken out, also one built again in its storage, is passed
// over; one made meanwhile waits). A callback that destroys the light or the
// atomic: AVisitorThatDestroysTheLightOrAtomicEndsTheWalkOfItsSectorsAtOnce.
TEST_F(GfxWorldObjectsTest, TheWalksOfAnObjectsSectorsSurviveCallbacksThatChangeItsTies)
{
    struct SCase
    {
        const char* m_pszName;
        ETiesAct m_eAct;
        std::vector<int> m_viVisited;
        std::vector<int> m_viNextWalk;
    };
    const SCase aCases[] = {
        {"nothing", ETiesAct::Nothing, {0, 1, 2}, {0, 1, 2}},
        {"untie from the sector it is on", ETiesAct::UntieSelf, {0, 1, 2}, {1, 2}},
        {"untie from the next sector", ETiesAct::UntieNext, {0, 2}, {0, 2}},
        {"untie everywhere and tie again", ETiesAct::TieAgain, {0}, {0, 1, 2}},
        {"tie once more", ETiesAct::TieMore, {0, 1, 2}, {0, 1, 2, 0, 1, 2}},
        {"walk again", ETiesAct::WalkAgain, {0, 1, 2}, {0, 1, 2}},
        {"stop", ETiesAct::Stop, {0}, {0, 1, 2}},
    };
    for (const SCase& rCase : aCases)
        for (const bool bLight : {true, false})
        {
            SCOPED_TRACE(rCase.m_pszName);
            SCOPED_TRACE(bLight ? "GfxLightForAllSectors" : "GfxAtomicForAllWorldSectors");
            SObjectTies oTies;
            oTies.m_pWorld = m_pWorld;
            oTies.m_eAct = rCase.m_eAct;
            GfxFrame* pFrame = nullptr;
            if (bLight)
            {
                oTies.m_pLight = GfxLightCreate(0x80);
                pFrame = GfxFrameCreate();
                const GfxVector3 vAt{-5, 0, 0};
                GfxFrameTranslate(pFrame, &vAt);
                GfxLightSetFrame(oTies.m_pLight, pFrame);
                GfxLightSetRadius(oTies.m_pLight, 20); // in all three sectors
                GfxLightAddToWorld(m_pWorld, oTies.m_pLight);
            }
            else
            {
                oTies.m_pAtomic = Atomic(-5, 20); // in all three sectors
                GfxAtomicAddToWorld(m_pWorld, oTies.m_pAtomic);
            }
            GfxFrameSyncDirty();
            oTies.Walk(&SObjectTies::Order);
            ASSERT_EQ(oTies.m_vOrder.size(), 3u);
            oTies.Walk(&SObjectTies::Act);
            EXPECT_EQ(rCase.m_viVisited, oTies.m_viVisited);
            oTies.m_viVisited.clear();
            oTies.Walk(&SObjectTies::Act);
            EXPECT_EQ(rCase.m_viNextWalk, oTies.m_viVisited);
            if (bLight)
            {
                GfxLightDestroy(oTies.m_pLight);
                GfxFrameDestroy(pFrame);
            }
            else
                DestroyAtomic(oTies.m_pAtomic);
            for (GfxWorldSector* pSector : m_vSectors)
            {
                EXPECT_EQ(ObjectsTestCount(&pSector->m_oAtomicTies), 0);
                EXPECT_EQ(ObjectsTestCount(&pSector->m_oLightTies), 0);
            }
        }
}

namespace
{
struct SCameraTeardownProbe
{
    GfxCamera* m_pCamera = nullptr;
    std::int32_t m_iVisits = 0;
};

GfxAtomic* CameraTeardownAtomic(GfxAtomic* a_pAtomic, void* a_pData)
{
    auto& rProbe = *static_cast<SCameraTeardownProbe*>(a_pData);
    ++rProbe.m_iVisits;
    if (rProbe.m_pCamera)
        GfxWorldObjectsTest::DestroyCamera(rProbe.m_pCamera);
    rProbe.m_pCamera = nullptr;
    return a_pAtomic;
}
} // namespace

// A visitor of the atomics a camera sees that destroys the camera ends the
// walk at once: the sectors left of the camera's list went with it.
TEST_F(GfxWorldObjectsTest, AVisitorThatDestroysTheCameraEndsTheWalkOfItsViewAtOnce)
{
    SCameraTeardownProbe oProbe;
    oProbe.m_pCamera = Camera(5);
    GfxCameraAddToWorld(m_pWorld, oProbe.m_pCamera);
    std::vector<GfxAtomic*> vAtomics = {Atomic(-20, 1, 29), Atomic(-5, 1, 29),
                                        Atomic(20, 1, 29)}; // L1, L2, R: in view
    for (GfxAtomic* pAtomic : vAtomics)
        GfxAtomicAddToWorld(m_pWorld, pAtomic);
    ASSERT_TRUE(GfxCameraBeginUpdate(oProbe.m_pCamera));
    GfxCameraEndUpdate(oProbe.m_pCamera);
    ASSERT_GE(GfxCameraGetWorldData(oProbe.m_pCamera)->m_iCount, 2);
    GfxCameraForAllAtomicsInView(oProbe.m_pCamera, &CameraTeardownAtomic, &oProbe);
    EXPECT_EQ(oProbe.m_iVisits, 1);
    for (GfxAtomic* pAtomic : vAtomics)
        DestroyAtomic(pAtomic);
}

namespace
{
// Instance data whose resource entry's destroy callback records the entry's
// value and, at the first entry it gets, does what the case says.
enum class EInstanceAct
{
    Nothing,
    DestroyItsAtomic,
    DestroyTheModel,
    TakeTheNextOutOfTheModel,
    DestroyTheNext,
    RebuildTheNext,  // destroy the next, build another in its storage and put it in the model and the world
    AddOne,          // one more atomic in the model and the world
    MoveTheModel,    // put the model into the other world
    PutTheModelBack, // put the model into the fixture's world
    PutTheModelBackAndTakeItOut,
    PutTheModelBackAndDestroyIt,
};

struct SInstanceProbe
{
    GfxWorldObjectsTest* m_pFixture = nullptr;
    EInstanceAct m_eAct = EInstanceAct::Nothing;
    bool m_bActed = false;
    GfxModel* m_pModel = nullptr;
    GfxWorld* m_pOther = nullptr;  // where MoveTheModel puts the model
    bool m_bModelTornDown = false; // the model is being destroyed: its adds are refused
    std::vector<GfxAtomic*>
        m_vpAtomics; // by value: 0, 1, 2 in the model's walk order, then the ones built; null once destroyed
    std::vector<std::uint32_t> m_vuFreed;
};
SInstanceProbe* g_pInstanceProbe = nullptr;

void InstanceProbeFreed(GfxResEntry* a_pEntry);

void InstanceProbeGive(GfxAtomic* a_pAtomic, std::uint32_t a_uValue)
{
    ASSERT_NE(
        GfxResArenaAlloc(&a_pAtomic->m_pInstanceData, &a_pAtomic->m_oLife, a_uValue, 16, &InstanceProbeFreed),
        nullptr);
}

GfxAtomic* InstanceProbeBuild(SInstanceProbe& a_rProbe)
{
    GfxAtomic* pAtomic = a_rProbe.m_pFixture->Atomic(20, 1);
    InstanceProbeGive(pAtomic, std::uint32_t(a_rProbe.m_vpAtomics.size()));
    a_rProbe.m_vpAtomics.push_back(pAtomic);
    if (a_rProbe.m_pModel)
        GfxModelAddAtomic(a_rProbe.m_pModel, pAtomic);
    return pAtomic;
}

void InstanceProbeFreed(GfxResEntry* a_pEntry)
{
    SInstanceProbe* pProbe = g_pInstanceProbe;
    if (!pProbe)
        return;
    const std::uint32_t uValue = a_pEntry->m_uUserValue;
    pProbe->m_vuFreed.push_back(uValue);
    if (pProbe->m_bActed)
        return;
    pProbe->m_bActed = true;
    GfxWorld* pWorld = pProbe->m_pFixture->m_pWorld;
    GfxAtomic* pNext = pProbe->m_vpAtomics.size() > 1 ? pProbe->m_vpAtomics[1] : nullptr;
    switch (pProbe->m_eAct)
    {
    case EInstanceAct::Nothing:
        break;
    case EInstanceAct::DestroyItsAtomic:
        GfxWorldObjectsTest::DestroyAtomic(pProbe->m_vpAtomics[uValue]);
        pProbe->m_vpAtomics[uValue] = nullptr;
        break;
    case EInstanceAct::DestroyTheModel:
    {
        std::vector<GfxFrame*> vpFrames;
        for (GfxAtomic*& rpAtomic : pProbe->m_vpAtomics)
        {
            vpFrames.push_back(GfxAtomicGetFrame(rpAtomic));
            rpAtomic = nullptr;
        }
        GfxModelDestroy(pProbe->m_pModel); // with its atomics
        pProbe->m_pModel = nullptr;
        for (GfxFrame* pFrame : vpFrames)
            GfxFrameDestroy(pFrame);
        break;
    }
    case EInstanceAct::TakeTheNextOutOfTheModel:
        EXPECT_EQ(GfxModelRemoveAtomic(pProbe->m_pModel, pNext), pProbe->m_pModel);
        break;
    case EInstanceAct::DestroyTheNext:
        GfxWorldObjectsTest::DestroyAtomic(pNext);
        pProbe->m_vpAtomics[1] = nullptr;
        break;
    case EInstanceAct::RebuildTheNext:
        GfxWorldObjectsTest::DestroyAtomic(pNext);
        pProbe->m_vpAtomics[1] = nullptr;
        GfxAtomicAddToWorld(pWorld, InstanceProbeBuild(*pProbe));
        break;
    case EInstanceAct::AddOne:
        GfxAtomicAddToWorld(pWorld, InstanceProbeBuild(*pProbe));
        break;
    case EInstanceAct::MoveTheModel:
        EXPECT_EQ(GfxModelAddToWorld(pProbe->m_pOther, pProbe->m_pModel),
                  pProbe->m_bModelTornDown ? nullptr : pProbe->m_pOther);
        break;
    case EInstanceAct::PutTheModelBack:
        EXPECT_EQ(GfxModelAddToWorld(pWorld, pProbe->m_pModel), pProbe->m_bModelTornDown ? nullptr : pWorld);
        break;
    case EInstanceAct::PutTheModelBackAndTakeItOut:
        EXPECT_EQ(GfxModelAddToWorld(pWorld, pProbe->m_pModel), pWorld);
        EXPECT_EQ(GfxModelRemoveFromWorld(pWorld, pProbe->m_pModel), pWorld);
        break;
    case EInstanceAct::PutTheModelBackAndDestroyIt:
    {
        EXPECT_EQ(GfxModelAddToWorld(pWorld, pProbe->m_pModel), pWorld);
        std::vector<GfxFrame*> vpFrames;
        for (GfxAtomic*& rpAtomic : pProbe->m_vpAtomics)
        {
            vpFrames.push_back(GfxAtomicGetFrame(rpAtomic));
            rpAtomic = nullptr;
        }
        GfxModelDestroy(pProbe->m_pModel); // with its atomics
        pProbe->m_pModel = nullptr;
        for (GfxFrame* pFrame : vpFrames)
            GfxFrameDestroy(pFrame);
        break;
    }
    }
}
} // namespace

// Taking a model out of its world frees its atomics' instance data, whose
// destroy callbacks may change the model's atomics or destroy the model: an
// atomic taken out or destroyed is passed over, one added waits (it stays in
// the world), each entry is freed once, and a model destroyed ends the
// removal, which answers it gone and has taken it out of the world once.
TEST_F(GfxWorldObjectsTest, ACallbackOfAnAtomicsDataThatChangesTheModelDuringItsRemovalIsMet)
{
    struct SCase
    {
        const char* m_pName;
        EInstanceAct m_eAct;
        std::vector<std::uint32_t> m_vuFreed; // the entries freed during the removal
        bool m_bModelGone;
        std::vector<bool> m_vbStaysInWorld; // by value, for the atomics left
    };
    const SCase aCases[] = {
        {"nothing", EInstanceAct::Nothing, {0, 1, 2}, false, {false, false, false}},
        {"destroy its atomic", EInstanceAct::DestroyItsAtomic, {0, 1, 2}, false, {false, false, false}},
        // The model's destruction destroys its atomics, freeing their data.
        {"destroy the model", EInstanceAct::DestroyTheModel, {0, 1, 2}, true, {}},
        {"take the next out of the model",
         EInstanceAct::TakeTheNextOutOfTheModel,
         {0, 2},
         false,
         {false, true, false}},
        {"destroy the next", EInstanceAct::DestroyTheNext, {0, 1, 2}, false, {false, false, false}},
        {"rebuild the next in its storage",
         EInstanceAct::RebuildTheNext,
         {0, 1, 2},
         false,
         {false, false, false, true}},
        {"add one", EInstanceAct::AddOne, {0, 1, 2}, false, {false, false, false, true}},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SInstanceProbe oProbe;
        oProbe.m_pFixture = this;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_pModel = GfxModelCreate();
        for (int i = 0; i < 3; ++i)
            InstanceProbeBuild(oProbe);
        std::swap(oProbe.m_vpAtomics[0], oProbe.m_vpAtomics[2]); // the model walks the last added first
        for (std::uint32_t u = 0; u < 3; ++u)
            oProbe.m_vpAtomics[u]->m_pInstanceData->m_uUserValue = u;
        ASSERT_EQ(GfxModelAddToWorld(m_pWorld, oProbe.m_pModel), m_pWorld);
        GfxFrameSyncDirty();
        ASSERT_EQ(m_pWorld->m_iModelCount, 1);
        GfxModel* const pModel = oProbe.m_pModel;

        g_pInstanceProbe = &oProbe;
        GfxWorld* const pAnswer = GfxModelRemoveFromWorld(m_pWorld, pModel);
        g_pInstanceProbe = nullptr;
        EXPECT_EQ(pAnswer, rCase.m_bModelGone ? nullptr : m_pWorld);
        EXPECT_EQ(oProbe.m_vuFreed, rCase.m_vuFreed);
        EXPECT_EQ(m_pWorld->m_iModelCount, 0);
        EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oModels), 0);
        EXPECT_EQ(oProbe.m_pModel == nullptr, rCase.m_bModelGone);
        if (oProbe.m_pModel)
            EXPECT_EQ(GfxModelGetWorld(oProbe.m_pModel), nullptr);
        std::size_t uLeft = 0;
        for (std::size_t u = 0; u < oProbe.m_vpAtomics.size(); ++u)
            if (GfxAtomic* pAtomic = oProbe.m_vpAtomics[u])
            {
                ASSERT_LT(u, rCase.m_vbStaysInWorld.size());
                EXPECT_EQ(GfxAtomicGetWorld(pAtomic), rCase.m_vbStaysInWorld[u] ? m_pWorld : nullptr) << u;
                ++uLeft;
            }
        EXPECT_EQ(
            ObjectsTestCount(&m_pWorld->m_oAtomics),
            std::int32_t(std::count(rCase.m_vbStaysInWorld.begin(), rCase.m_vbStaysInWorld.end(), true)));
        EXPECT_EQ(uLeft == 0, rCase.m_bModelGone);

        std::vector<GfxFrame*> vpModelFrames;
        for (GfxAtomic*& rpAtomic : oProbe.m_vpAtomics)
            if (rpAtomic)
            {
                if (rpAtomic->m_pModel)
                    vpModelFrames.push_back(GfxAtomicGetFrame(rpAtomic));
                else
                    DestroyAtomic(rpAtomic);
                rpAtomic = nullptr;
            }
        if (oProbe.m_pModel)
            GfxModelDestroy(oProbe.m_pModel); // with its atomics
        for (GfxFrame* pFrame : vpModelFrames)
            GfxFrameDestroy(pFrame);
        GfxTakeError();
    }
}

// The other ways an atomic's or a model's data is freed in a removal: the
// callback destroys the atomic (taken out on its own, or as the world goes)
// or the model (moved to another world, or as the world goes).
TEST_F(GfxWorldObjectsTest, ACallbackOfAnAtomicsDataThatDestroysItsOwnerEndsTheRemoval)
{
    struct SWay
    {
        const char* m_pName;
        EInstanceAct m_eAct;
        bool m_bInModel;
        void (*m_pfnLeave)(GfxWorldObjectsTest& a_rFixture, SInstanceProbe& a_rProbe);
    };
    const SWay aWays[] = {
        {"an atomic taken out on its own", EInstanceAct::DestroyItsAtomic, false,
         [](GfxWorldObjectsTest& a_rFixture, SInstanceProbe& a_rProbe)
         {
             GfxAtomic* pAtomic = a_rProbe.m_vpAtomics[0];
             EXPECT_EQ(GfxAtomicRemoveFromWorld(a_rFixture.m_pWorld, pAtomic), nullptr); // gone
         }},
        {"an atomic of a world destroyed", EInstanceAct::DestroyItsAtomic, false,
         [](GfxWorldObjectsTest& a_rFixture, SInstanceProbe&) { WorldWalkDestroyWorld(a_rFixture); }},
        {"a model moved to another world", EInstanceAct::DestroyTheModel, true,
         [](GfxWorldObjectsTest& a_rFixture, SInstanceProbe& a_rProbe)
         {
             const GfxBBox oBox{{30, 30, 30}, {-30, -30, -30}};
             GfxWorld* pOther = GfxWorldCreate(&oBox);
             EXPECT_EQ(GfxModelAddToWorld(pOther, a_rProbe.m_pModel), nullptr); // gone
             EXPECT_EQ(a_rFixture.m_pWorld->m_iModelCount, 0);
             EXPECT_EQ(pOther->m_iModelCount, 0);
             EXPECT_EQ(ObjectsTestCount(&pOther->m_oModels), 0);
             GfxWorldDestroy(pOther);
         }},
        {"a model of a world destroyed", EInstanceAct::DestroyTheModel, true,
         [](GfxWorldObjectsTest& a_rFixture, SInstanceProbe&) { WorldWalkDestroyWorld(a_rFixture); }},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const SWay& rWay : aWays)
    {
        SCOPED_TRACE(rWay.m_pName);
        if (!m_pWorld)
        {
            m_vSectors.clear();
            SetUp();
        }
        SInstanceProbe oProbe;
        oProbe.m_pFixture = this;
        oProbe.m_eAct = rWay.m_eAct;
        if (rWay.m_bInModel)
            oProbe.m_pModel = GfxModelCreate();
        GfxAtomic* pAtomic = InstanceProbeBuild(oProbe);
        if (oProbe.m_pModel)
            ASSERT_EQ(GfxModelAddToWorld(m_pWorld, oProbe.m_pModel), m_pWorld);
        else
            GfxAtomicAddToWorld(m_pWorld, pAtomic);
        GfxFrameSyncDirty();
        ASSERT_EQ(ObjectsTestCount(&pAtomic->m_oSectors), 1);

        g_pInstanceProbe = &oProbe;
        rWay.m_pfnLeave(*this, oProbe);
        g_pInstanceProbe = nullptr;
        EXPECT_EQ(oProbe.m_vuFreed, std::vector<std::uint32_t>{0});
        EXPECT_EQ(oProbe.m_vpAtomics[0], nullptr);
        EXPECT_EQ(oProbe.m_pModel, nullptr);
        if (m_pWorld)
        {
            EXPECT_EQ(m_pWorld->m_iModelCount, 0);
            EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oAtomics), 0);
            for (GfxWorldSector* pSector : m_vSectors)
                EXPECT_EQ(ObjectsTestCount(&pSector->m_oAtomicTies), 0);
        }
        GfxTakeError();
    }
}

// Taking an atomic out of a world leaves one in another world alone: so a
// model whose removal's destroy callback moved it to another world keeps the
// rest of its atomics there.
TEST_F(GfxWorldObjectsTest, TakingAnAtomicOutOfAWorldLeavesOneInAnotherAlone)
{
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    const GfxBBox oBox{{60, 60, 60}, {-60, -60, -60}};
    GfxWorld* const pOther = GfxWorldCreate(&oBox);
    ASSERT_NE(pOther, nullptr);

    GfxAtomic* const pAtomic = Atomic(20, 1);
    InstanceProbeGive(pAtomic, 9);
    EXPECT_EQ(GfxAtomicAddToWorld(pOther, pAtomic), pOther);
    EXPECT_EQ(GfxAtomicRemoveFromWorld(m_pWorld, pAtomic), m_pWorld);
    EXPECT_EQ(GfxAtomicGetWorld(pAtomic), pOther);
    EXPECT_EQ(ObjectsTestCount(&pOther->m_oAtomics), 1);
    EXPECT_NE(pAtomic->m_pInstanceData, nullptr);
    DestroyAtomic(pAtomic);

    SInstanceProbe oProbe;
    oProbe.m_pFixture = this;
    oProbe.m_eAct = EInstanceAct::MoveTheModel;
    oProbe.m_pOther = pOther;
    oProbe.m_pModel = GfxModelCreate();
    for (int i = 0; i < 3; ++i)
        InstanceProbeBuild(oProbe);
    std::swap(oProbe.m_vpAtomics[0], oProbe.m_vpAtomics[2]); // the model walks the last added first
    for (std::uint32_t u = 0; u < 3; ++u)
        oProbe.m_vpAtomics[u]->m_pInstanceData->m_uUserValue = u;
    ASSERT_EQ(GfxModelAddToWorld(m_pWorld, oProbe.m_pModel), m_pWorld);
    GfxFrameSyncDirty();
    g_pInstanceProbe = &oProbe;
    EXPECT_EQ(GfxModelRemoveFromWorld(m_pWorld, oProbe.m_pModel), m_pWorld);
    g_pInstanceProbe = nullptr;
    EXPECT_EQ(oProbe.m_vuFreed, std::vector<std::uint32_t>{0}); // the others were not taken out
    EXPECT_EQ(GfxModelGetWorld(oProbe.m_pModel), pOther);
    EXPECT_EQ(GfxAtomicGetWorld(oProbe.m_vpAtomics[1]), pOther);
    EXPECT_EQ(GfxAtomicGetWorld(oProbe.m_vpAtomics[2]), pOther);
    EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oAtomics), 0);
    EXPECT_EQ(pOther->m_iModelCount, 1);
    std::vector<GfxFrame*> vpFrames;
    for (GfxAtomic* pModelAtomic : oProbe.m_vpAtomics)
        vpFrames.push_back(GfxAtomicGetFrame(pModelAtomic));
    GfxModelDestroy(oProbe.m_pModel); // with its atomics
    for (GfxFrame* pFrame : vpFrames)
        GfxFrameDestroy(pFrame);
    EXPECT_EQ(GfxWorldDestroy(pOther), 1);
    GfxTakeError();
}

namespace
{
// A block (a world's, a geometry's) kept back when it is freed and handed out
// again by the next allocation of its size: an object built next is built in
// the storage of the one destroyed.
struct SWorldStorageReuse
{
    GfxMemoryFunctions m_oSaved{};
    void* m_pKeep = nullptr; // the block to keep back when it is freed
    void* m_pKept = nullptr;
    std::size_t m_uSize = 0;
};
SWorldStorageReuse* g_pWorldStorageReuse = nullptr;

void WorldStorageReuseFree(void* a_pMemory);
void* WorldStorageReuseAlloc(std::size_t a_uSize, std::uint32_t a_uHint);
void* WorldStorageReuseZeroAlloc(std::size_t a_uCount, std::size_t a_uSize, std::uint32_t a_uHint);

// Puts the reuse in the engine's memory table while it stands.
struct SWorldStorageReuseScope
{
    SWorldStorageReuse m_oReuse;
    explicit SWorldStorageReuseScope(std::size_t a_uSize)
    {
        m_oReuse.m_oSaved = *GfxMemoryGetFunctions();
        m_oReuse.m_uSize = a_uSize;
        GfxMemoryGetFunctions()->m_pfnAlloc = &WorldStorageReuseAlloc;
        GfxMemoryGetFunctions()->m_pfnFree = &WorldStorageReuseFree;
        GfxMemoryGetFunctions()->m_pfnZeroAlloc = &WorldStorageReuseZeroAlloc;
        g_pWorldStorageReuse = &m_oReuse;
    }
    ~SWorldStorageReuseScope()
    {
        g_pWorldStorageReuse = nullptr;
        *GfxMemoryGetFunctions() = m_oReuse.m_oSaved;
        if (m_oReuse.m_pKept)
            m_oReuse.m_oSaved.m_pfnFree(m_oReuse.m_pKept);
    }
    SWorldStorageReuseScope(const SWorldStorageReuseScope&) = delete;
    SWorldStorageReuseScope& operator=(const SWorldStorageReuseScope&) = delete;
};

void WorldStorageReuseFree(void* a_pMemory)
{
    SWorldStorageReuse* pReuse = g_pWorldStorageReuse;
    if (pReuse && a_pMemory && a_pMemory == pReuse->m_pKeep)
    {
        pReuse->m_pKept = std::exchange(pReuse->m_pKeep, nullptr);
        return;
    }
    (pReuse ? pReuse->m_oSaved.m_pfnFree : GfxMemoryGetFunctions()->m_pfnFree)(a_pMemory);
}

void* WorldStorageReuseAlloc(std::size_t a_uSize, std::uint32_t a_uHint)
{
    SWorldStorageReuse* pReuse = g_pWorldStorageReuse;
    if (pReuse->m_pKept && a_uSize == pReuse->m_uSize)
        return std::exchange(pReuse->m_pKept, nullptr);
    return pReuse->m_oSaved.m_pfnAlloc(a_uSize, a_uHint);
}

void* WorldStorageReuseZeroAlloc(std::size_t a_uCount, std::size_t a_uSize, std::uint32_t a_uHint)
{
    SWorldStorageReuse* pReuse = g_pWorldStorageReuse;
    if (pReuse->m_pKept && a_uCount * a_uSize == pReuse->m_uSize)
        return std::memset(std::exchange(pReuse->m_pKept, nullptr), 0, pReuse->m_uSize);
    return pReuse->m_oSaved.m_pfnZeroAlloc(a_uCount, a_uSize, a_uHint);
}

// What the destroy callback of a lone atomic's instance data does while the
// atomic is taken out of its world.
enum class EWorldLeaveAct
{
    Nothing,
    TakeItOut,
    TakeItOutAndPutItBack,
    MoveIt,        // into the other world
    MoveItAndSync, // into the other world, tied to its sectors there
    DestroyTheWorld,
    RebuildTheWorld, // destroy the world, build another in its storage and put the atomic in it
    DestroyIt,
};

struct SWorldLeaveProbe
{
    EWorldLeaveAct m_eAct = EWorldLeaveAct::Nothing;
    GfxWorld* m_pWorld = nullptr; // null once destroyed
    GfxWorld* m_pOther = nullptr;
    GfxWorld* m_pRebuilt = nullptr;
    GfxAtomic* m_pAtomic = nullptr; // null once destroyed
    GfxFrame* m_pFrame = nullptr;
    SWorldStorageReuse* m_pReuse = nullptr;
    int m_iFrees = 0;
};
SWorldLeaveProbe* g_pWorldLeaveProbe = nullptr;

const GfxBBox s_oWorldLeaveBox{{30, 30, 30}, {-30, -30, -30}};

void WorldLeaveFreed(GfxResEntry*)
{
    SWorldLeaveProbe* pProbe = g_pWorldLeaveProbe;
    if (!pProbe || pProbe->m_iFrees++)
        return;
    GfxWorld* const pWorld = pProbe->m_pWorld;
    GfxAtomic* const pAtomic = pProbe->m_pAtomic;
    const auto fnDestroyTheWorld = [pProbe, pWorld]
    {
        if (GfxWorldGetCurrent() == pWorld)
            GfxWorldSetCurrent(nullptr);
        EXPECT_EQ(GfxWorldDestroy(pWorld), 1);
        pProbe->m_pWorld = nullptr;
    };
    switch (pProbe->m_eAct)
    {
    case EWorldLeaveAct::Nothing:
        break;
    case EWorldLeaveAct::TakeItOut:
        EXPECT_EQ(GfxAtomicRemoveFromWorld(pWorld, pAtomic), pWorld);
        break;
    case EWorldLeaveAct::TakeItOutAndPutItBack:
        EXPECT_EQ(GfxAtomicRemoveFromWorld(pWorld, pAtomic), pWorld);
        EXPECT_EQ(GfxAtomicAddToWorld(pWorld, pAtomic), pWorld);
        break;
    case EWorldLeaveAct::MoveIt:
        EXPECT_EQ(GfxAtomicAddToWorld(pProbe->m_pOther, pAtomic), pProbe->m_pOther);
        break;
    case EWorldLeaveAct::MoveItAndSync:
        EXPECT_EQ(GfxAtomicAddToWorld(pProbe->m_pOther, pAtomic), pProbe->m_pOther);
        GfxFrameSyncDirty();
        break;
    case EWorldLeaveAct::DestroyTheWorld:
        fnDestroyTheWorld();
        break;
    case EWorldLeaveAct::RebuildTheWorld:
        pProbe->m_pReuse->m_pKeep = pWorld;
        fnDestroyTheWorld();
        pProbe->m_pRebuilt = GfxWorldCreate(&s_oWorldLeaveBox);
        EXPECT_EQ(pProbe->m_pRebuilt, pWorld); // in the storage of the one destroyed
        EXPECT_EQ(GfxAtomicAddToWorld(pProbe->m_pRebuilt, pAtomic), pProbe->m_pRebuilt);
        GfxFrameSyncDirty();
        break;
    case EWorldLeaveAct::DestroyIt:
        GfxAtomicDestroy(pAtomic);
        pProbe->m_pAtomic = nullptr;
        break;
    }
}

std::int32_t WorldLeaveTies(GfxWorld* a_pWorld)
{
    std::int32_t n = 0;
    GfxWorldForAllWorldSectors(
        a_pWorld,
        [](GfxWorldSector* a_pSector, void* a_pCount)
        {
            *static_cast<std::int32_t*>(a_pCount) += ObjectsTestCount(&a_pSector->m_oAtomicTies);
            return a_pSector;
        },
        &n);
    return n;
}
} // namespace

// Taking an atomic out of a world frees its instance data, whose destroy
// callback may take the atomic out, move it to another world, destroy the
// world (also building another in its storage) or destroy the atomic: the
// removal stops where the atomic is no longer in that world, leaving it where
// the callback put it, and answers null when the atomic or the world went. It
// keeps no tie to the world it left.
TEST_F(GfxWorldObjectsTest, AnAtomicThatItsDataCallbackMovesIsLeftWhereTheCallbackPutIt)
{
    enum class EWhere
    {
        NoWorld,
        Other,
        Rebuilt,
        Gone,
    };
    struct SCase
    {
        const char* m_pName;
        EWorldLeaveAct m_eAct;
        bool m_bAnswersTheWorld;
        EWhere m_eWhere;
        std::int32_t m_iTiesThere; // in the sectors of the world it is in
    };
    const SCase aCases[] = {
        {"nothing", EWorldLeaveAct::Nothing, true, EWhere::NoWorld, 0},
        {"take it out", EWorldLeaveAct::TakeItOut, true, EWhere::NoWorld, 0},
        // Back in the world as the removal goes on: the removal asked for is done.
        {"take it out and put it back", EWorldLeaveAct::TakeItOutAndPutItBack, true, EWhere::NoWorld, 0},
        {"move it to another world", EWorldLeaveAct::MoveIt, true, EWhere::Other, 0},
        {"move it to another world and sync it", EWorldLeaveAct::MoveItAndSync, true, EWhere::Other, 1},
        {"destroy the world", EWorldLeaveAct::DestroyTheWorld, false, EWhere::NoWorld, 0},
        {"rebuild the world in its storage", EWorldLeaveAct::RebuildTheWorld, false, EWhere::Rebuilt, 1},
        {"destroy it", EWorldLeaveAct::DestroyIt, false, EWhere::Gone, 0},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    SWorldStorageReuseScope oReuseScope(std::size_t(g_oGfxWorldRegistry.m_iSize));
    SWorldStorageReuse& oReuse = oReuseScope.m_oReuse;
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SWorldLeaveProbe oProbe;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_pReuse = &oReuse;
        oProbe.m_pWorld = GfxWorldCreate(&s_oWorldLeaveBox);
        oProbe.m_pOther = GfxWorldCreate(&s_oWorldLeaveBox);
        ASSERT_NE(oProbe.m_pWorld, nullptr);
        ASSERT_NE(oProbe.m_pOther, nullptr);
        GfxWorld* const pWorld = oProbe.m_pWorld;
        oProbe.m_pAtomic = Atomic(20, 1);
        oProbe.m_pFrame = GfxAtomicGetFrame(oProbe.m_pAtomic);
        ASSERT_NE(GfxResArenaAlloc(&oProbe.m_pAtomic->m_pInstanceData, &oProbe.m_pAtomic->m_oLife, 0, 16,
                                   &WorldLeaveFreed),
                  nullptr);
        ASSERT_EQ(GfxAtomicAddToWorld(pWorld, oProbe.m_pAtomic), pWorld);
        GfxFrameSyncDirty();
        ASSERT_EQ(WorldLeaveTies(pWorld), 1);

        g_pWorldLeaveProbe = &oProbe;
        GfxWorld* const pAnswer = GfxAtomicRemoveFromWorld(pWorld, oProbe.m_pAtomic);
        g_pWorldLeaveProbe = nullptr;
        EXPECT_EQ(pAnswer, rCase.m_bAnswersTheWorld ? pWorld : nullptr);
        EXPECT_EQ(oProbe.m_iFrees, 1);
        EXPECT_EQ(oProbe.m_pAtomic == nullptr, rCase.m_eWhere == EWhere::Gone);
        GfxWorld* pThere = nullptr;
        if (rCase.m_eWhere == EWhere::Other)
            pThere = oProbe.m_pOther;
        else if (rCase.m_eWhere == EWhere::Rebuilt)
            pThere = oProbe.m_pRebuilt;
        if (GfxAtomic* pAtomic = oProbe.m_pAtomic)
        {
            EXPECT_EQ(GfxAtomicGetWorld(pAtomic), pThere);
            EXPECT_EQ(pAtomic->m_pInstanceData, nullptr);
        }
        for (GfxWorld* pLeft : {oProbe.m_pWorld, oProbe.m_pOther, oProbe.m_pRebuilt})
            if (pLeft)
            {
                EXPECT_EQ(ObjectsTestCount(&pLeft->m_oAtomics), pLeft == pThere ? 1 : 0);
                EXPECT_EQ(WorldLeaveTies(pLeft), pLeft == pThere ? rCase.m_iTiesThere : 0);
            }

        if (oProbe.m_pAtomic)
            GfxAtomicDestroy(oProbe.m_pAtomic);
        GfxFrameDestroy(oProbe.m_pFrame);
        for (GfxWorld* pLeft : {oProbe.m_pWorld, oProbe.m_pOther, oProbe.m_pRebuilt})
            if (pLeft)
                EXPECT_EQ(GfxWorldDestroy(pLeft), 1);
        GfxTakeError();
    }
}

namespace
{
// Frees an atomic's instance data once: the first time, destroys the world
// it names.
GfxWorld* g_pWorldToDestroy = nullptr;
int g_iWorldDestroyingFrees = 0;
void WorldDestroyingFreed(GfxResEntry*)
{
    ++g_iWorldDestroyingFrees;
    if (GfxWorld* pWorld = std::exchange(g_pWorldToDestroy, nullptr))
    {
        if (GfxWorldGetCurrent() == pWorld)
            GfxWorldSetCurrent(nullptr);
        EXPECT_EQ(GfxWorldDestroy(pWorld), 1);
    }
}
} // namespace

// A model taken out of its world, or moved to another, whose first atomic's
// data callback destroys the world it leaves or the one it goes to: the
// removal or the move stops there (null), the model and its atomics in no
// world, nothing of the world destroyed touched again.
TEST_F(GfxWorldObjectsTest, AModelWhoseAtomicsDataCallbackDestroysAWorldStopsThere)
{
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const bool bMove : {false, true})
        for (const bool bDestroyTheTarget : {false, true})
        {
            if (!bMove && bDestroyTheTarget)
                continue;
            SCOPED_TRACE(!bMove ? "taken out, its world destroyed"
                                : (bDestroyTheTarget ? "moved, the world it goes to destroyed"
                                                     : "moved, the world it leaves destroyed"));
            GfxWorld* pWorld = GfxWorldCreate(&s_oWorldLeaveBox);
            GfxWorld* pOther = GfxWorldCreate(&s_oWorldLeaveBox);
            GfxModel* const pModel = GfxModelCreate();
            std::vector<GfxAtomic*> vpAtomics;
            std::vector<GfxFrame*> vpFrames;
            for (int i = 0; i < 3; ++i)
            {
                vpAtomics.push_back(Atomic(20, 1));
                vpFrames.push_back(GfxAtomicGetFrame(vpAtomics.back()));
                ASSERT_NE(GfxResArenaAlloc(&vpAtomics.back()->m_pInstanceData, &vpAtomics.back()->m_oLife, 0,
                                           16, &WorldDestroyingFreed),
                          nullptr);
                GfxModelAddAtomic(pModel, vpAtomics.back());
            }
            ASSERT_EQ(GfxModelAddToWorld(pWorld, pModel), pWorld);
            GfxFrameSyncDirty();
            g_iWorldDestroyingFrees = 0;
            g_pWorldToDestroy = bDestroyTheTarget ? pOther : pWorld;
            GfxWorld* const pAnswer =
                bMove ? GfxModelAddToWorld(pOther, pModel) : GfxModelRemoveFromWorld(pWorld, pModel);
            EXPECT_EQ(g_pWorldToDestroy, nullptr); // it ran
            EXPECT_EQ(pAnswer, nullptr);
            (bDestroyTheTarget ? pOther : pWorld) = nullptr;
            EXPECT_EQ(GfxModelGetWorld(pModel), nullptr);
            for (GfxAtomic* pAtomic : vpAtomics)
                EXPECT_EQ(GfxAtomicGetWorld(pAtomic), nullptr);
            EXPECT_EQ(g_iWorldDestroyingFrees, 3); // each once
            for (GfxWorld* pLeft : {pWorld, pOther})
                if (pLeft)
                {
                    EXPECT_EQ(pLeft->m_iModelCount, 0);
                    EXPECT_EQ(ObjectsTestCount(&pLeft->m_oModels), 0);
                    EXPECT_EQ(ObjectsTestCount(&pLeft->m_oAtomics), 0);
                    EXPECT_EQ(WorldLeaveTies(pLeft), 0);
                    EXPECT_EQ(GfxWorldDestroy(pLeft), 1);
                }
            GfxModelDestroy(pModel); // with its atomics
            for (GfxFrame* pFrame : vpFrames)
                GfxFrameDestroy(pFrame);
            GfxTakeError();
        }
}

// A callback of an atomic's data that puts the model into a world while the
// model leaves its world (taken out, or moved to the other world) leaves it
// there with all its atomics: the removal or the move stops, and the atomic
// whose removal ran is put back with the others. Put back and taken out
// again, the model is in no world (and a move goes on); put back and
// destroyed, it is gone. A model being destroyed cannot be put into a world:
// the add is refused.
TEST_F(GfxWorldObjectsTest, AModelThatItsAtomicsDataCallbackPutsIntoAWorldStaysThere)
{
    enum class EWhere
    {
        None,
        Here,
        Other,
        Gone
    };
    enum class EHow
    {
        TakeOut,
        Move, // to the other world
        Destroy,
    };
    struct SCase
    {
        const char* m_pName;
        EHow m_eHow;
        EInstanceAct m_eAct;
        EWhere m_eAnswer;
        EWhere m_eModel;
    };
    const SCase aCases[] = {
        {"taken out: put back", EHow::TakeOut, EInstanceAct::PutTheModelBack, EWhere::Here, EWhere::Here},
        {"taken out: moved to the other", EHow::TakeOut, EInstanceAct::MoveTheModel, EWhere::Here,
         EWhere::Other},
        {"taken out: put back and taken out", EHow::TakeOut, EInstanceAct::PutTheModelBackAndTakeItOut,
         EWhere::Here, EWhere::None},
        {"taken out: put back and destroyed", EHow::TakeOut, EInstanceAct::PutTheModelBackAndDestroyIt,
         EWhere::None, EWhere::Gone},
        {"moved: put back", EHow::Move, EInstanceAct::PutTheModelBack, EWhere::None, EWhere::Here},
        {"moved: moved to the other", EHow::Move, EInstanceAct::MoveTheModel, EWhere::Other, EWhere::Other},
        {"moved: put back and taken out", EHow::Move, EInstanceAct::PutTheModelBackAndTakeItOut,
         EWhere::Other, EWhere::Other},
        {"moved: put back and destroyed", EHow::Move, EInstanceAct::PutTheModelBackAndDestroyIt, EWhere::None,
         EWhere::Gone},
        // The model's destruction takes it out of its world first.
        {"destroyed: put back", EHow::Destroy, EInstanceAct::PutTheModelBack, EWhere::None, EWhere::Gone},
        {"destroyed: moved to the other", EHow::Destroy, EInstanceAct::MoveTheModel, EWhere::None,
         EWhere::Gone},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    const GfxBBox oBox{{60, 60, 60}, {-60, -60, -60}};
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        GfxWorld* const pOther = GfxWorldCreate(&oBox);
        ASSERT_NE(pOther, nullptr);
        const auto fnWorld = [this, pOther](EWhere a_eWhere) -> GfxWorld*
        { return a_eWhere == EWhere::Here ? m_pWorld : (a_eWhere == EWhere::Other ? pOther : nullptr); };
        SInstanceProbe oProbe;
        oProbe.m_pFixture = this;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_pOther = pOther;
        oProbe.m_pModel = GfxModelCreate();
        for (int i = 0; i < 3; ++i)
            InstanceProbeBuild(oProbe);
        std::swap(oProbe.m_vpAtomics[0], oProbe.m_vpAtomics[2]); // the model walks the last added first
        for (std::uint32_t u = 0; u < 3; ++u)
            oProbe.m_vpAtomics[u]->m_pInstanceData->m_uUserValue = u;
        ASSERT_EQ(GfxModelAddToWorld(m_pWorld, oProbe.m_pModel), m_pWorld);
        GfxFrameSyncDirty();

        std::vector<GfxFrame*> vpFrames; // of a model this test destroys
        if (rCase.m_eHow == EHow::Destroy)
            for (GfxAtomic* pAtomic : oProbe.m_vpAtomics)
                vpFrames.push_back(GfxAtomicGetFrame(pAtomic));
        g_pInstanceProbe = &oProbe;
        GfxWorld* pAnswer = nullptr;
        switch (rCase.m_eHow)
        {
        case EHow::TakeOut:
            pAnswer = GfxModelRemoveFromWorld(m_pWorld, oProbe.m_pModel);
            break;
        case EHow::Move:
            pAnswer = GfxModelAddToWorld(pOther, oProbe.m_pModel);
            break;
        case EHow::Destroy:
            oProbe.m_bModelTornDown = true;
            EXPECT_EQ(GfxModelDestroy(oProbe.m_pModel), 1); // with its atomics
            oProbe.m_pModel = nullptr;
            oProbe.m_vpAtomics.clear();
            break;
        }
        g_pInstanceProbe = nullptr;
        EXPECT_EQ(pAnswer, fnWorld(rCase.m_eAnswer));
        EXPECT_EQ(oProbe.m_pModel == nullptr, rCase.m_eModel == EWhere::Gone);
        GfxWorld* const pIn = fnWorld(rCase.m_eModel);
        if (oProbe.m_pModel)
        {
            EXPECT_EQ(GfxModelGetWorld(oProbe.m_pModel), pIn);
            for (std::size_t u = 0; u < oProbe.m_vpAtomics.size(); ++u)
                EXPECT_EQ(GfxAtomicGetWorld(oProbe.m_vpAtomics[u]), pIn) << u;
        }
        GfxFrameSyncDirty();
        for (GfxWorld* pWorld : {m_pWorld, pOther})
        {
            const bool bHolds = pWorld == pIn;
            EXPECT_EQ(pWorld->m_iModelCount, bHolds ? 1 : 0);
            EXPECT_EQ(ObjectsTestCount(&pWorld->m_oModels), bHolds ? 1 : 0);
            EXPECT_EQ(ObjectsTestCount(&pWorld->m_oAtomics), bHolds ? 3 : 0);
            if (!bHolds)
                EXPECT_EQ(WorldLeaveTies(pWorld), 0);
        }
        for (GfxAtomic* pAtomic : oProbe.m_vpAtomics)
            if (pAtomic)
                vpFrames.push_back(GfxAtomicGetFrame(pAtomic));
        GfxModelDestroy(oProbe.m_pModel); // with its atomics, out of its world
        for (GfxFrame* pFrame : vpFrames)
            GfxFrameDestroy(pFrame);
        EXPECT_EQ(m_pWorld->m_iModelCount, 0);
        EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oAtomics), 0);
        EXPECT_EQ(GfxWorldDestroy(pOther), 1);
        GfxTakeError();
    }
}

namespace
{
// A destroy callback of instance data run while a model is destroyed (it is
// freed as the model's atomic leaves the world, or as the atomic is
// destroyed): it puts the model back into the world and, when that is taken,
// gives the atomic new data (so that the next removal calls it again; at most
// 8 times), or destroys the model again.
enum class EDyingModelAct
{
    PutItBackEveryTime,
    DestroyItAgain,
    PutItBackAndDestroyItAgain,
};

struct SDyingModelProbe
{
    EDyingModelAct m_eAct = EDyingModelAct::PutItBackEveryTime;
    GfxWorld* m_pWorld = nullptr;
    GfxModel* m_pModel = nullptr;
    GfxAtomic* m_pAtomic = nullptr;
    int m_iCalls = 0;
    std::vector<GfxWorld*> m_vpAddAnswers;
    std::vector<int> m_viDestroyAnswers;
};
SDyingModelProbe* g_pDyingModelProbe = nullptr;

void DyingModelFreed(GfxResEntry*)
{
    SDyingModelProbe* pProbe = g_pDyingModelProbe;
    if (!pProbe || pProbe->m_iCalls == 8)
        return;
    ++pProbe->m_iCalls;
    if (pProbe->m_eAct != EDyingModelAct::DestroyItAgain)
    {
        pProbe->m_vpAddAnswers.push_back(GfxModelAddToWorld(pProbe->m_pWorld, pProbe->m_pModel));
        if (pProbe->m_vpAddAnswers.back() && pProbe->m_eAct == EDyingModelAct::PutItBackEveryTime)
            EXPECT_NE(GfxResArenaAlloc(&pProbe->m_pAtomic->m_pInstanceData, &pProbe->m_pAtomic->m_oLife, 0,
                                       16, &DyingModelFreed),
                      nullptr);
    }
    if (pProbe->m_eAct != EDyingModelAct::PutItBackEveryTime)
        pProbe->m_viDestroyAnswers.push_back(GfxModelDestroy(pProbe->m_pModel));
}
} // namespace

// A model being destroyed can neither be put into a world nor destroyed again
// by a callback of its teardown: the add is refused (so the destruction ends,
// and no world keeps a link to the freed model) and the second destruction
// does nothing (the first frees the model once).
TEST_F(GfxWorldObjectsTest, ACallbackOfAModelsTeardownCannotPutItIntoAWorldOrDestroyItAgain)
{
    struct SCase
    {
        const char* m_pName;
        EDyingModelAct m_eAct;
        bool m_bInWorld; // else the data is freed as the atomic is destroyed
    };
    const SCase aCases[] = {
        {"in a world: put it back every time", EDyingModelAct::PutItBackEveryTime, true},
        {"in a world: destroy it again", EDyingModelAct::DestroyItAgain, true},
        {"in a world: put it back and destroy it again", EDyingModelAct::PutItBackAndDestroyItAgain, true},
        {"in no world: put it back every time", EDyingModelAct::PutItBackEveryTime, false},
        {"in no world: destroy it again", EDyingModelAct::DestroyItAgain, false},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SDyingModelProbe oProbe;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_pWorld = m_pWorld;
        oProbe.m_pModel = GfxModelCreate();
        ASSERT_NE(oProbe.m_pModel, nullptr);
        oProbe.m_pAtomic = Atomic(20, 1);
        GfxFrame* const pFrame = GfxAtomicGetFrame(oProbe.m_pAtomic);
        ASSERT_NE(GfxResArenaAlloc(&oProbe.m_pAtomic->m_pInstanceData, &oProbe.m_pAtomic->m_oLife, 0, 16,
                                   &DyingModelFreed),
                  nullptr);
        GfxModelAddAtomic(oProbe.m_pModel, oProbe.m_pAtomic);
        if (rCase.m_bInWorld)
            ASSERT_EQ(GfxModelAddToWorld(m_pWorld, oProbe.m_pModel), m_pWorld);
        GfxFrameSyncDirty();

        g_pDyingModelProbe = &oProbe;
        EXPECT_EQ(GfxModelDestroy(oProbe.m_pModel), 1);
        g_pDyingModelProbe = nullptr;
        EXPECT_EQ(oProbe.m_iCalls, 1);
        for (GfxWorld* pAnswer : oProbe.m_vpAddAnswers)
            EXPECT_EQ(pAnswer, nullptr);
        for (int iAnswer : oProbe.m_viDestroyAnswers)
            EXPECT_EQ(iAnswer, 0);
        GfxFrameSyncDirty();
        EXPECT_EQ(m_pWorld->m_iModelCount, 0);
        EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oModels), 0);
        EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oAtomics), 0);
        EXPECT_EQ(WorldLeaveTies(m_pWorld), 0);
        GfxFrameDestroy(pFrame);
        GfxTakeError();
    }
}

namespace
{
// A destroy callback of the instance data of a model's atomic, run as the
// model's destruction destroys that atomic: it adds an atomic to the dying
// model.
enum class EDyingModelAddAtomic
{
    AStandaloneOne,
    OneOfAnotherModel,
    TheDyingAtomicAgain,
};
struct SDyingModelAddProbe
{
    GfxModel* m_pModel = nullptr;
    GfxAtomic* m_pAdded = nullptr;
    int m_iCalls = 0;
    GfxModel* m_pAnswer = nullptr;
    GfxModel* m_pAddedsModel = nullptr; // the added atomic's model after the add
};
SDyingModelAddProbe* g_pDyingModelAddProbe = nullptr;

void DyingModelAddFreed(GfxResEntry*)
{
    SDyingModelAddProbe* pProbe = g_pDyingModelAddProbe;
    if (!pProbe || pProbe->m_iCalls++)
        return;
    pProbe->m_pAnswer = GfxModelAddAtomic(pProbe->m_pModel, pProbe->m_pAdded);
    pProbe->m_pAddedsModel = pProbe->m_pAdded->m_pModel;
}
} // namespace

// A model being destroyed takes no atomic from a callback of its teardown:
// the add answers null and changes nothing, so an atomic its caller still
// holds is not destroyed with the model.
TEST_F(GfxWorldObjectsTest, AModelBeingDestroyedTakesNoAtomic)
{
    struct SCase
    {
        const char* m_pName;
        EDyingModelAddAtomic m_eAdd;
    };
    const SCase aCases[] = {
        {"a standalone one", EDyingModelAddAtomic::AStandaloneOne},
        {"one of another model", EDyingModelAddAtomic::OneOfAnotherModel},
        {"the dying atomic again", EDyingModelAddAtomic::TheDyingAtomicAgain},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SDyingModelAddProbe oProbe;
        oProbe.m_pModel = GfxModelCreate();
        GfxModel* const pOther = GfxModelCreate();
        GfxAtomic* const pDying = GfxAtomicCreate();
        GfxAtomic* const pKept = GfxAtomicCreate();
        ASSERT_TRUE(oProbe.m_pModel && pOther && pDying && pKept);
        GfxModelAddAtomic(oProbe.m_pModel, pDying);
        if (rCase.m_eAdd == EDyingModelAddAtomic::OneOfAnotherModel)
            GfxModelAddAtomic(pOther, pKept);
        GfxModel* const pKeptsModel = pKept->m_pModel;
        oProbe.m_pAdded = rCase.m_eAdd == EDyingModelAddAtomic::TheDyingAtomicAgain ? pDying : pKept;
        ASSERT_NE(GfxResArenaAlloc(&pDying->m_pInstanceData, &pDying->m_oLife, 0, 16, &DyingModelAddFreed),
                  nullptr);

        g_pDyingModelAddProbe = &oProbe;
        EXPECT_EQ(GfxModelDestroy(oProbe.m_pModel), 1);
        g_pDyingModelAddProbe = nullptr;
        EXPECT_EQ(oProbe.m_iCalls, 1);
        EXPECT_EQ(oProbe.m_pAnswer, nullptr);
        EXPECT_EQ(oProbe.m_pAddedsModel,
                  rCase.m_eAdd == EDyingModelAddAtomic::TheDyingAtomicAgain ? oProbe.m_pModel : pKeptsModel);
        // The atomic the test holds is alive, in the model it was in.
        EXPECT_EQ(pKept->m_pModel, pKeptsModel);
        EXPECT_EQ(ObjectsTestCount(&pOther->m_oAtomics),
                  rCase.m_eAdd == EDyingModelAddAtomic::OneOfAnotherModel ? 1 : 0);
        EXPECT_EQ(GfxModelDestroy(pOther), 1);
        if (rCase.m_eAdd != EDyingModelAddAtomic::OneOfAnotherModel)
            EXPECT_EQ(GfxAtomicDestroy(pKept), 1);
        GfxTakeError();
    }
}

namespace
{
// What a callback does to the other atomics of a model whose destruction
// destroys them (atomics 0, 1 and 2, in the model's order): the destroy
// callback of atomic 0's instance data acts, or (its own destruction) that of
// its geometry's, run after atomic 0 is torn down.
enum class EModelTeardownAct
{
    Nothing,
    TakesTheNextOut, // takes atomic 1 out of the model
    DestroysTheNext,
    RebuildsTheNext,   // destroys atomic 1, creates another (from the atomics' free list) and adds it to the
                       // model
    DestroysTheModel,  // again: that does nothing
    ItsOwnDestruction, // atomic 0 destroyed by the test; its geometry's callback destroys the model
};
struct SModelTeardownProbe
{
    EModelTeardownAct m_eAct = EModelTeardownAct::Nothing;
    GfxModel* m_pModel = nullptr;
    GfxAtomic* m_apAtomics[3] = {};
    GfxAtomic* m_pRebuilt = nullptr;
    GfxModel* m_pAddAnswer = nullptr;
    int m_iDestroyAnswer = -1;
    std::vector<int> m_viFreed; // the atomics whose instance data was freed, in order
    bool m_bActed = false;
};
SModelTeardownProbe* g_pModelTeardownProbe = nullptr;

void ModelTeardownAct(SModelTeardownProbe& a_rProbe)
{
    if (std::exchange(a_rProbe.m_bActed, true))
        return;
    GfxAtomic* const pNext = a_rProbe.m_apAtomics[1];
    switch (a_rProbe.m_eAct)
    {
    case EModelTeardownAct::Nothing:
        break;
    case EModelTeardownAct::TakesTheNextOut:
        EXPECT_EQ(GfxModelRemoveAtomic(a_rProbe.m_pModel, pNext), a_rProbe.m_pModel);
        break;
    case EModelTeardownAct::DestroysTheNext:
        EXPECT_EQ(GfxAtomicDestroy(pNext), 1);
        a_rProbe.m_apAtomics[1] = nullptr;
        break;
    case EModelTeardownAct::RebuildsTheNext:
        EXPECT_EQ(GfxAtomicDestroy(pNext), 1);
        a_rProbe.m_apAtomics[1] = nullptr;
        a_rProbe.m_pRebuilt = GfxAtomicCreate(); // from the atomics' free list
        a_rProbe.m_pAddAnswer = GfxModelAddAtomic(a_rProbe.m_pModel, a_rProbe.m_pRebuilt);
        break;
    case EModelTeardownAct::DestroysTheModel:
    case EModelTeardownAct::ItsOwnDestruction:
        a_rProbe.m_iDestroyAnswer = GfxModelDestroy(a_rProbe.m_pModel);
        break;
    }
}

template <int I> void ModelTeardownFreed(GfxResEntry*)
{
    SModelTeardownProbe* pProbe = g_pModelTeardownProbe;
    if (!pProbe)
        return;
    pProbe->m_viFreed.push_back(I);
    if (I == 0 && pProbe->m_eAct != EModelTeardownAct::ItsOwnDestruction)
        ModelTeardownAct(*pProbe);
}

void ModelTeardownGeometryFreed(GfxResEntry*)
{
    if (SModelTeardownProbe* pProbe = g_pModelTeardownProbe)
        ModelTeardownAct(*pProbe);
}
} // namespace

// A model's destruction destroys the atomics it has when it starts, in the
// model's order, while their callbacks change them: one taken out of the
// model or destroyed is passed over (the model takes no new atomic, also one
// created in a destroyed one's place), a destruction of the model again does
// nothing, and an atomic whose own destruction destroys the model is taken
// out of it (that destruction frees it; it names no freed model).
TEST_F(GfxWorldObjectsTest, AModelsDestructionWalksTheAtomicsItHasAtItsStart)
{
    struct SCase
    {
        const char* m_pName;
        EModelTeardownAct m_eAct;
        std::vector<int> m_viFreed;
    };
    const SCase aCases[] = {
        {"nothing", EModelTeardownAct::Nothing, {0, 1, 2}},
        {"takes the next out", EModelTeardownAct::TakesTheNextOut, {0, 2}},
        {"destroys the next", EModelTeardownAct::DestroysTheNext, {0, 1, 2}},
        {"destroys the next and adds another", EModelTeardownAct::RebuildsTheNext, {0, 1, 2}},
        {"destroys the model again", EModelTeardownAct::DestroysTheModel, {0, 1, 2}},
        {"an atomic's own destruction destroys the model", EModelTeardownAct::ItsOwnDestruction, {0, 1, 2}},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SModelTeardownProbe oProbe;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_pModel = GfxModelCreate();
        ASSERT_NE(oProbe.m_pModel, nullptr);
        void (*const apfnFreed[3])(GfxResEntry*) = {&ModelTeardownFreed<0>, &ModelTeardownFreed<1>,
                                                    &ModelTeardownFreed<2>};
        for (int a = 2; a >= 0; --a) // each added at the front
        {
            GfxAtomic* const pAtomic = GfxAtomicCreate();
            ASSERT_NE(pAtomic, nullptr);
            ASSERT_NE(GfxResArenaAlloc(&pAtomic->m_pInstanceData, &pAtomic->m_oLife, 0, 16, apfnFreed[a]),
                      nullptr);
            GfxModelAddAtomic(oProbe.m_pModel, pAtomic);
            oProbe.m_apAtomics[a] = pAtomic;
        }
        GfxAtomic* const pTakenOut = oProbe.m_apAtomics[1];
        if (rCase.m_eAct == EModelTeardownAct::ItsOwnDestruction)
        {
            VoRovorive* pGeometry = GfxGeometryCreate(0, 0, 0);
            ASSERT_NE(pGeometry, nullptr);
            ASSERT_EQ(GfxAtomicSetGeometry(oProbe.m_apAtomics[0], pGeometry), oProbe.m_apAtomics[0]);
            GfxGeometryDestroy(pGeometry); // the atomic holds the one reference
            ASSERT_NE(GfxResArenaAlloc(&pGeometry->m_pInstanceData, &pGeometry->m_oLife, 0, 16,
                                       &ModelTeardownGeometryFreed),
                      nullptr);
        }

        g_pModelTeardownProbe = &oProbe;
        if (rCase.m_eAct == EModelTeardownAct::ItsOwnDestruction)
        {
            EXPECT_EQ(GfxAtomicDestroy(oProbe.m_apAtomics[0]), 1);
            EXPECT_EQ(oProbe.m_iDestroyAnswer, 1);
        }
        else
            EXPECT_EQ(GfxModelDestroy(oProbe.m_pModel), 1);
        g_pModelTeardownProbe = nullptr;
        EXPECT_EQ(oProbe.m_viFreed, rCase.m_viFreed);
        if (rCase.m_eAct == EModelTeardownAct::DestroysTheModel)
            EXPECT_EQ(oProbe.m_iDestroyAnswer, 0);
        if (rCase.m_eAct == EModelTeardownAct::TakesTheNextOut)
        {
            EXPECT_EQ(pTakenOut->m_pModel, nullptr); // left alive, out of the model
            EXPECT_EQ(GfxAtomicDestroy(pTakenOut), 1);
        }
        if (GfxAtomic* pRebuilt = oProbe.m_pRebuilt)
        {
            EXPECT_EQ(oProbe.m_pAddAnswer, nullptr);
            EXPECT_EQ(pRebuilt->m_pModel, nullptr); // another atomic, left to the test
            EXPECT_EQ(GfxAtomicDestroy(pRebuilt), 1);
        }
        GfxTakeError();
    }
}

namespace
{
// A destroy callback of an atomic's instance data run while its world is
// destroyed: it adds a new atomic to that world (at most 8 times: every
// added one has the same callback), destroys the world again, or clones a
// camera of that world.
struct SDyingWorldProbe
{
    GfxWorldObjectsTest* m_pFixture = nullptr;
    GfxWorld* m_pWorld = nullptr;
    bool m_bDestroyAgain = false;
    GfxCamera* m_pCloneOf = nullptr;
    std::vector<GfxCamera*> m_vpClones;
    std::vector<GfxWorld*> m_vpCloneWorlds; // each clone's world as it was made
    std::vector<GfxAtomic*> m_vpBuilt;
    std::vector<GfxWorld*> m_vpAddAnswers;
    std::vector<int> m_viDestroyAnswers;
    std::vector<std::uint32_t> m_vuErrors;
};
SDyingWorldProbe* g_pDyingWorldProbe = nullptr;

void DyingWorldFreed(GfxResEntry*)
{
    SDyingWorldProbe* pProbe = g_pDyingWorldProbe;
    if (!pProbe)
        return;
    if (pProbe->m_bDestroyAgain)
    {
        pProbe->m_viDestroyAnswers.push_back(GfxWorldDestroy(pProbe->m_pWorld));
        pProbe->m_vuErrors.push_back(GfxTakeError().m_uCode);
        return;
    }
    if (pProbe->m_pCloneOf)
    {
        GfxCamera* pClone = GfxCameraClone(pProbe->m_pCloneOf);
        EXPECT_NE(pClone, nullptr);
        if (!pClone)
            return;
        pProbe->m_vpClones.push_back(pClone);
        pProbe->m_vpCloneWorlds.push_back(GfxCameraGetWorld(pClone));
        return;
    }
    if (pProbe->m_vpBuilt.size() >= 8)
        return;
    GfxAtomic* pAtomic = pProbe->m_pFixture->Atomic(20, 1);
    pProbe->m_vpBuilt.push_back(pAtomic);
    EXPECT_NE(GfxResArenaAlloc(&pAtomic->m_pInstanceData, &pAtomic->m_oLife, 0, 16, &DyingWorldFreed),
              nullptr);
    pProbe->m_vpAddAnswers.push_back(GfxAtomicAddToWorld(pProbe->m_pWorld, pAtomic));
}
} // namespace

// A world being destroyed takes no new member (the add answers null and the
// atomic is in no world; a copy of one of its cameras is made in no world),
// and a second destroy of it from a callback is refused with the world
// library's code 7: the destruction ends once.
TEST_F(GfxWorldObjectsTest, AWorldBeingDestroyedRefusesAdditionsAndASecondDestroy)
{
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    enum class EDoes
    {
        AddToIt,
        DestroyItAgain,
        CloneItsCamera,
    };
    for (const EDoes eDoes : {EDoes::AddToIt, EDoes::DestroyItAgain, EDoes::CloneItsCamera})
    {
        const bool bDestroyAgain = eDoes == EDoes::DestroyItAgain;
        SCOPED_TRACE(bDestroyAgain             ? "destroy it again"
                     : eDoes == EDoes::AddToIt ? "add to it"
                                               : "clone its camera");
        if (!m_pWorld)
        {
            m_vSectors.clear();
            SetUp();
        }
        SDyingWorldProbe oProbe;
        oProbe.m_pFixture = this;
        oProbe.m_pWorld = m_pWorld;
        oProbe.m_bDestroyAgain = bDestroyAgain;
        GfxCamera* pCamera = nullptr;
        if (eDoes == EDoes::CloneItsCamera)
        {
            pCamera = Camera(0);
            ASSERT_EQ(GfxCameraAddToWorld(m_pWorld, pCamera), m_pWorld);
            oProbe.m_pCloneOf = pCamera;
        }
        GfxAtomic* const pAtomic = Atomic(-20, 1);
        ASSERT_NE(GfxResArenaAlloc(&pAtomic->m_pInstanceData, &pAtomic->m_oLife, 0, 16, &DyingWorldFreed),
                  nullptr);
        EXPECT_EQ(GfxAtomicAddToWorld(m_pWorld, pAtomic), m_pWorld);
        GfxFrameSyncDirty();
        GfxTakeError();

        g_pDyingWorldProbe = &oProbe;
        WorldWalkDestroyWorld(*this);
        g_pDyingWorldProbe = nullptr;
        EXPECT_EQ(GfxAtomicGetWorld(pAtomic), nullptr);
        if (bDestroyAgain)
        {
            EXPECT_EQ(oProbe.m_viDestroyAnswers, std::vector<int>{0});
            EXPECT_EQ(oProbe.m_vuErrors, std::vector<std::uint32_t>{GfxErrWorldBeingDestroyed});
        }
        else if (eDoes == EDoes::CloneItsCamera)
        {
            EXPECT_EQ(oProbe.m_vpCloneWorlds, std::vector<GfxWorld*>{nullptr});
            EXPECT_EQ(GfxCameraGetWorld(pCamera), nullptr);
            // The copy was in no list: it goes into a world and out again as any camera.
            const GfxBBox oBox{{30, 30, 30}, {-30, -30, -30}};
            GfxWorld* pOther = GfxWorldCreate(&oBox);
            for (GfxCamera* pClone : oProbe.m_vpClones)
            {
                EXPECT_EQ(GfxCameraGetWorld(pClone), nullptr);
                EXPECT_EQ(GfxCameraAddToWorld(pOther, pClone), pOther);
            }
            EXPECT_EQ(ObjectsTestCount(&pOther->m_oCameras), int(oProbe.m_vpClones.size()));
            for (GfxCamera* pClone : oProbe.m_vpClones)
                GfxCameraDestroy(pClone); // on the camera's frame
            EXPECT_EQ(ObjectsTestCount(&pOther->m_oCameras), 0);
            EXPECT_EQ(GfxWorldDestroy(pOther), 1);
            DestroyCamera(pCamera);
        }
        else
        {
            EXPECT_EQ(oProbe.m_vpAddAnswers, std::vector<GfxWorld*>{nullptr});
            EXPECT_EQ(oProbe.m_vpBuilt.size(), 1u);
            for (GfxAtomic* pBuilt : oProbe.m_vpBuilt)
            {
                EXPECT_EQ(GfxAtomicGetWorld(pBuilt), nullptr);
                EXPECT_NE(pBuilt->m_pInstanceData, nullptr); // never in the world, never taken out
            }
        }
        for (GfxAtomic* pBuilt : oProbe.m_vpBuilt)
            DestroyAtomic(pBuilt);
        DestroyAtomic(pAtomic);
        GfxTakeError();
    }
}

namespace
{
// Instance data whose destroy callback counts its calls and, the first time
// and when asked, destroys the data's owner (or its world).
struct SOwnerGoneProbe
{
    int m_iFrees = 0;
    void (*m_pfnDestroy)(void* a_pWhat) = nullptr;
    void* m_pWhat = nullptr;
};
SOwnerGoneProbe* g_pOwnerGoneProbe = nullptr;

void OwnerGoneFreed(GfxResEntry*)
{
    SOwnerGoneProbe* pProbe = g_pOwnerGoneProbe;
    if (!pProbe)
        return;
    ++pProbe->m_iFrees;
    if (auto pfnDestroy = std::exchange(pProbe->m_pfnDestroy, nullptr))
        pfnDestroy(pProbe->m_pWhat);
}
} // namespace

// An owner whose instance data is freed by its destruction, its instancing or
// its world's stops when the data's destroy callback destroys it (or its
// world): the data is freed once and nothing of the owner is touched after.
TEST_F(GfxWorldObjectsTest, AnOwnerThatItsInstanceDatasCallbackDestroysStopsThere)
{
    struct SCase
    {
        const char* m_pName;
        void (*m_pfnRun)(GfxWorldObjectsTest& a_rFixture, SOwnerGoneProbe& a_rProbe, bool a_bDestroy);
    };
    const SCase aCases[] = {
        {"an atomic destroyed, destroyed again",
         [](GfxWorldObjectsTest& a_rFixture, SOwnerGoneProbe& a_rProbe, bool a_bDestroy)
         {
             GfxAtomic* const pAtomic = a_rFixture.Atomic(20, 1);
             GfxFrame* const pFrame = GfxAtomicGetFrame(pAtomic);
             ASSERT_NE(GfxResArenaAlloc(&pAtomic->m_pInstanceData, &pAtomic->m_oLife, 0, 16, &OwnerGoneFreed),
                       nullptr);
             if (a_bDestroy)
             {
                 a_rProbe.m_pfnDestroy = [](void* a_pWhat)
                 { EXPECT_EQ(GfxAtomicDestroy(static_cast<GfxAtomic*>(a_pWhat)), 1); };
                 a_rProbe.m_pWhat = pAtomic;
             }
             EXPECT_EQ(GfxAtomicDestroy(pAtomic), 1);
             GfxFrameDestroy(pFrame);
         }},
        {"an atomic instanced, its geometry's data frees destroy it",
         [](GfxWorldObjectsTest& a_rFixture, SOwnerGoneProbe& a_rProbe, bool a_bDestroy)
         {
             GfxAtomic* const pAtomic = a_rFixture.Atomic(20, 1);
             GfxFrame* const pFrame = GfxAtomicGetFrame(pAtomic);
             VoRovorive* const pGeometry = pAtomic->m_pGeometry;
             ASSERT_NE(
                 GfxResArenaAlloc(&pGeometry->m_pInstanceData, &pGeometry->m_oLife, 0, 16, &OwnerGoneFreed),
                 nullptr);
             if (a_bDestroy)
             {
                 a_rProbe.m_pfnDestroy = [](void* a_pWhat)
                 { EXPECT_EQ(GfxAtomicDestroy(static_cast<GfxAtomic*>(a_pWhat)), 1); };
                 a_rProbe.m_pWhat = pAtomic;
             }
             EXPECT_EQ(GfxAtomicPreInstance(pAtomic), !a_bDestroy);
             if (!a_bDestroy)
                 GfxAtomicDestroy(pAtomic);
             GfxFrameDestroy(pFrame);
         }},
        {"a geometry destroyed, destroyed again",
         [](GfxWorldObjectsTest&, SOwnerGoneProbe& a_rProbe, bool a_bDestroy)
         {
             VoRovorive* const pGeometry = GfxGeometryCreate(0, 0, 0);
             ASSERT_NE(
                 GfxResArenaAlloc(&pGeometry->m_pInstanceData, &pGeometry->m_oLife, 0, 16, &OwnerGoneFreed),
                 nullptr);
             if (a_bDestroy)
             {
                 a_rProbe.m_pfnDestroy = [](void* a_pWhat)
                 { EXPECT_EQ(GfxGeometryDestroy(static_cast<VoRovorive*>(a_pWhat)), 1); };
                 a_rProbe.m_pWhat = pGeometry;
             }
             EXPECT_EQ(GfxGeometryDestroy(pGeometry), 1);
         }},
        {"a world instanced, a sector's data frees destroy it",
         [](GfxWorldObjectsTest& a_rFixture, SOwnerGoneProbe& a_rProbe, bool a_bDestroy)
         {
             ASSERT_NE(GfxResArenaAlloc(&a_rFixture.m_vSectors[0]->m_pInstanceData,
                                        &a_rFixture.m_vSectors[0]->m_oLife, 0, 16, &OwnerGoneFreed),
                       nullptr);
             GfxWorld* const pWorld = a_rFixture.m_pWorld;
             if (a_bDestroy)
             {
                 a_rProbe.m_pfnDestroy = [](void* a_pWhat)
                 { WorldWalkDestroyWorld(*static_cast<GfxWorldObjectsTest*>(a_pWhat)); };
                 a_rProbe.m_pWhat = &a_rFixture;
             }
             EXPECT_EQ(GfxWorldInstance(pWorld), a_bDestroy ? 0 : 1);
             EXPECT_EQ(a_rFixture.m_pWorld == nullptr, a_bDestroy);
         }},
        {"a world destroyed, a sector's data frees destroy it again",
         [](GfxWorldObjectsTest& a_rFixture, SOwnerGoneProbe& a_rProbe, bool a_bDestroy)
         {
             ASSERT_NE(GfxResArenaAlloc(&a_rFixture.m_vSectors[0]->m_pInstanceData,
                                        &a_rFixture.m_vSectors[0]->m_oLife, 0, 16, &OwnerGoneFreed),
                       nullptr);
             if (a_bDestroy)
             {
                 a_rProbe.m_pfnDestroy = [](void* a_pWhat)
                 {
                     EXPECT_EQ(GfxWorldDestroy(static_cast<GfxWorld*>(a_pWhat)), 0); // refused
                     EXPECT_EQ(GfxTakeError().m_uCode, GfxErrWorldBeingDestroyed);
                 };
                 a_rProbe.m_pWhat = a_rFixture.m_pWorld;
             }
             WorldWalkDestroyWorld(a_rFixture);
         }},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const bool bDestroy : {false, true})
        for (const SCase& rCase : aCases)
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + (bDestroy ? "" : ": the callback does nothing"));
            if (!m_pWorld)
            {
                m_vSectors.clear();
                SetUp();
            }
            SOwnerGoneProbe oProbe;
            g_pOwnerGoneProbe = &oProbe;
            rCase.m_pfnRun(*this, oProbe, bDestroy);
            g_pOwnerGoneProbe = nullptr;
            EXPECT_EQ(oProbe.m_iFrees, 1);
            EXPECT_EQ(oProbe.m_pfnDestroy, nullptr); // it ran
            GfxTakeError();
        }
}

namespace
{
// What a callback run while an atomic is pre-instanced does: the destroy
// callback of its geometry's old instance data, or its render callback.
enum class EPreInstanceAct
{
    Nothing,
    ReplaceTheGeometryKeepingTheOld, // another geometry set, the old one held by the probe
    ReplaceTheGeometry,              // another geometry set, the old one destroyed
    RebuildTheGeometry,              // the old one destroyed, another built in its storage and set
    DestroyTheAtomic,                // with its geometry
    DestroyTheAtomicKeepingTheGeometry,
};

struct SPreInstanceProbe
{
    EPreInstanceAct m_eAct = EPreInstanceAct::Nothing;
    bool m_bInRender = false; // act in the render callback, not the data's
    bool m_bActed = false;
    GfxAtomic* m_pAtomic = nullptr; // null once destroyed
    VoRovorive* m_pKept = nullptr;  // a geometry the probe holds a reference to
    SWorldStorageReuse* m_pReuse = nullptr;
    int m_iFrees = 0;
};
SPreInstanceProbe* g_pPreInstanceProbe = nullptr;

void PreInstanceAct(SPreInstanceProbe& a_rProbe)
{
    if (std::exchange(a_rProbe.m_bActed, true))
        return;
    GfxAtomic* const pAtomic = a_rProbe.m_pAtomic;
    VoRovorive* const pOld = pAtomic->m_pGeometry;
    const auto fnSetNew = [pAtomic]
    {
        VoRovorive* pNew = GfxGeometryCreate(0, 0, 0);
        EXPECT_EQ(GfxAtomicSetGeometry(pAtomic, pNew), pAtomic);
        GfxGeometryDestroy(pNew); // the atomic holds it
        return pNew;
    };
    switch (a_rProbe.m_eAct)
    {
    case EPreInstanceAct::Nothing:
        break;
    case EPreInstanceAct::ReplaceTheGeometryKeepingTheOld:
        a_rProbe.m_pKept = GfxGeometryAddRef(pOld);
        fnSetNew();
        break;
    case EPreInstanceAct::ReplaceTheGeometry:
        fnSetNew();
        break;
    case EPreInstanceAct::RebuildTheGeometry:
        a_rProbe.m_pReuse->m_pKeep = pOld;
        EXPECT_EQ(GfxAtomicSetGeometry(pAtomic, nullptr), pAtomic);
        EXPECT_EQ(fnSetNew(), pOld); // in the storage of the one destroyed
        break;
    case EPreInstanceAct::DestroyTheAtomicKeepingTheGeometry:
        a_rProbe.m_pKept = GfxGeometryAddRef(pOld);
        [[fallthrough]];
    case EPreInstanceAct::DestroyTheAtomic:
        EXPECT_EQ(GfxAtomicDestroy(pAtomic), 1);
        a_rProbe.m_pAtomic = nullptr;
        break;
    }
}

void PreInstanceFreed(GfxResEntry*)
{
    if (SPreInstanceProbe* pProbe = g_pPreInstanceProbe)
    {
        ++pProbe->m_iFrees;
        if (!pProbe->m_bInRender)
            PreInstanceAct(*pProbe);
    }
}

GfxAtomic* PreInstanceRender(GfxAtomic* a_pAtomic)
{
    if (SPreInstanceProbe* pProbe = g_pPreInstanceProbe; pProbe && pProbe->m_bInRender)
        PreInstanceAct(*pProbe);
    return a_pAtomic;
}
} // namespace

// Pre-instancing an atomic frees its geometry's old instance data and draws
// it: a callback that destroys the atomic, or destroys or replaces its
// geometry (also with one built in the old one's storage) makes it answer
// false and touch nothing more; a geometry that was drawn and still stands is
// instanced all the same, and nothing else is marked instanced.
TEST_F(GfxWorldObjectsTest, APreInstanceWhoseCallbackDestroysOrReplacesTheGeometryStops)
{
    struct SCase
    {
        const char* m_pName;
        EPreInstanceAct m_eAct;
        bool m_bAnswer;
        bool m_bKeptInstanced; // the old geometry the probe kept
    };
    const SCase aCases[] = {
        {"nothing", EPreInstanceAct::Nothing, true, false},
        {"replace the geometry, keeping the old", EPreInstanceAct::ReplaceTheGeometryKeepingTheOld, false,
         true},
        {"replace the geometry", EPreInstanceAct::ReplaceTheGeometry, false, false},
        {"rebuild the geometry in its storage", EPreInstanceAct::RebuildTheGeometry, false, false},
        {"destroy the atomic", EPreInstanceAct::DestroyTheAtomic, false, false},
        {"destroy the atomic, keeping the geometry", EPreInstanceAct::DestroyTheAtomicKeepingTheGeometry,
         false, true},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    SWorldStorageReuseScope oReuseScope(std::size_t(g_oGfxGeometryRegistry.m_iSize));
    for (const bool bInRender : {false, true})
        for (const SCase& rCase : aCases)
        {
            SCOPED_TRACE(std::string(bInRender ? "render callback: " : "data callback: ") + rCase.m_pName);
            SPreInstanceProbe oProbe;
            oProbe.m_eAct = rCase.m_eAct;
            oProbe.m_bInRender = bInRender;
            oProbe.m_pReuse = &oReuseScope.m_oReuse;
            oProbe.m_pAtomic = Atomic(20, 1);
            oProbe.m_pAtomic->m_pfnRender = &PreInstanceRender;
            GfxFrame* const pFrame = GfxAtomicGetFrame(oProbe.m_pAtomic);
            VoRovorive* const pOld = oProbe.m_pAtomic->m_pGeometry;
            ASSERT_NE(GfxResArenaAlloc(&pOld->m_pInstanceData, &pOld->m_oLife, 0, 16, &PreInstanceFreed),
                      nullptr);

            g_pPreInstanceProbe = &oProbe;
            const bool bAnswer = GfxAtomicPreInstance(oProbe.m_pAtomic);
            g_pPreInstanceProbe = nullptr;
            EXPECT_EQ(bAnswer, rCase.m_bAnswer);
            EXPECT_TRUE(oProbe.m_bActed || rCase.m_eAct == EPreInstanceAct::Nothing);
            EXPECT_EQ(oProbe.m_iFrees, 1);
            EXPECT_EQ(oProbe.m_pKept != nullptr,
                      rCase.m_eAct == EPreInstanceAct::ReplaceTheGeometryKeepingTheOld ||
                          rCase.m_eAct == EPreInstanceAct::DestroyTheAtomicKeepingTheGeometry);
            if (VoRovorive* pKept = oProbe.m_pKept)
            {
                EXPECT_EQ(pKept->m_pInstanceData, nullptr);
                EXPECT_EQ(pKept->m_uFlags & GfxGeometryPreInstancing, 0u);
                EXPECT_EQ((pKept->m_uFlags & GfxGeometryNative) != 0, bInRender && rCase.m_bKeptInstanced);
                GfxGeometryDestroy(pKept);
            }
            if (GfxAtomic* pAtomic = oProbe.m_pAtomic)
            {
                VoRovorive* const pNow = pAtomic->m_pGeometry;
                ASSERT_NE(pNow, nullptr);
                EXPECT_EQ(pNow->m_uFlags & GfxGeometryPreInstancing, 0u);
                // Only the geometry pre-instanced and drawn is instanced.
                EXPECT_EQ((pNow->m_uFlags & GfxGeometryNative) != 0, rCase.m_bAnswer);
                GfxAtomicDestroy(pAtomic);
            }
            GfxFrameDestroy(pFrame);
            GfxTakeError();
        }
}

namespace
{
// What the old geometry's instance data callback does while an atomic is
// given a new geometry.
enum class ESetGeometryAct
{
    Nothing,
    SetAnother,
    SetNone,
    DestroyTheAtomic,
    DestroyTheAtomicAndCreateAnother,
};
struct SSetGeometryProbe
{
    ESetGeometryAct m_eAct = ESetGeometryAct::Nothing;
    GfxAtomic* m_pAtomic = nullptr;
    VoRovorive* m_pNamedInCallback = nullptr; // the atomic's geometry as the callback saw it
    VoRovorive* m_pAnother = nullptr;
    GfxAtomic* m_pRebuilt = nullptr;
    int m_iFrees = 0;
};
SSetGeometryProbe* g_pSetGeometryProbe = nullptr;

void SetGeometryOldDataFreed(GfxResEntry*)
{
    SSetGeometryProbe* pProbe = g_pSetGeometryProbe;
    if (!pProbe || pProbe->m_iFrees++)
        return;
    GfxAtomic* const pAtomic = pProbe->m_pAtomic;
    pProbe->m_pNamedInCallback = pAtomic->m_pGeometry;
    switch (pProbe->m_eAct)
    {
    case ESetGeometryAct::Nothing:
        break;
    case ESetGeometryAct::SetAnother:
        EXPECT_EQ(GfxAtomicSetGeometry(pAtomic, pProbe->m_pAnother), pAtomic);
        break;
    case ESetGeometryAct::SetNone:
        EXPECT_EQ(GfxAtomicSetGeometry(pAtomic, nullptr), pAtomic);
        break;
    case ESetGeometryAct::DestroyTheAtomic:
        EXPECT_EQ(GfxAtomicDestroy(pAtomic), 1);
        break;
    case ESetGeometryAct::DestroyTheAtomicAndCreateAnother:
        EXPECT_EQ(GfxAtomicDestroy(pAtomic), 1);
        pProbe->m_pRebuilt = GfxAtomicCreate(); // from the atomics' free list
        break;
    }
}
} // namespace

// Giving an atomic a new geometry drops the old one, whose instance data
// callback then runs: it sees the atomic naming the new geometry; a geometry
// it sets (or none) is the one the atomic keeps; an atomic it destroys (also
// when it creates another) is not touched again and the answer is null.
TEST_F(GfxWorldObjectsTest, AGeometrySetFromTheOldGeometrysDataCallbackStays)
{
    struct SCase
    {
        const char* m_pName;
        ESetGeometryAct m_eAct;
        bool m_bAtomicStays;
        int m_iKept; // 0: no geometry, 1: the new one, 2: the callback's
    };
    const SCase aCases[] = {
        {"nothing", ESetGeometryAct::Nothing, true, 1},
        {"set another", ESetGeometryAct::SetAnother, true, 2},
        {"set none", ESetGeometryAct::SetNone, true, 0},
        {"destroy the atomic", ESetGeometryAct::DestroyTheAtomic, false, 0},
        {"destroy the atomic and create another", ESetGeometryAct::DestroyTheAtomicAndCreateAnother, false,
         0},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SSetGeometryProbe oProbe;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_pAtomic = GfxAtomicCreate();
        ASSERT_NE(oProbe.m_pAtomic, nullptr);
        VoRovorive* pOld = GfxGeometryCreate(0, 0, 0);
        VoRovorive* pNew = GfxGeometryCreate(0, 0, 0);
        oProbe.m_pAnother = GfxGeometryCreate(0, 0, 0);
        ASSERT_TRUE(pOld && pNew && oProbe.m_pAnother);
        ASSERT_EQ(GfxAtomicSetGeometry(oProbe.m_pAtomic, pOld), oProbe.m_pAtomic);
        GfxGeometryDestroy(pOld); // the atomic holds the one reference
        ASSERT_NE(GfxResArenaAlloc(&pOld->m_pInstanceData, &pOld->m_oLife, 0, 16, &SetGeometryOldDataFreed),
                  nullptr);

        g_pSetGeometryProbe = &oProbe;
        GfxAtomic* const pAnswer = GfxAtomicSetGeometry(oProbe.m_pAtomic, pNew);
        g_pSetGeometryProbe = nullptr;
        EXPECT_EQ(oProbe.m_iFrees, 1);
        EXPECT_EQ(oProbe.m_pNamedInCallback, pNew);
        // The test's own references are all that is left of a geometry the atomic does not hold.
        VoRovorive* const apKept[] = {nullptr, pNew, oProbe.m_pAnother};
        EXPECT_EQ(pNew->m_iRefCount, rCase.m_bAtomicStays && rCase.m_iKept == 1 ? 2 : 1);
        EXPECT_EQ(oProbe.m_pAnother->m_iRefCount, rCase.m_bAtomicStays && rCase.m_iKept == 2 ? 2 : 1);
        if (rCase.m_bAtomicStays)
        {
            EXPECT_EQ(pAnswer, oProbe.m_pAtomic);
            EXPECT_EQ(oProbe.m_pAtomic->m_pGeometry, apKept[rCase.m_iKept]);
            EXPECT_EQ(GfxAtomicDestroy(oProbe.m_pAtomic), 1);
        }
        else
            EXPECT_EQ(pAnswer, nullptr);
        if (GfxAtomic* pRebuilt = oProbe.m_pRebuilt)
        {
            EXPECT_EQ(pRebuilt->m_pGeometry, nullptr); // untouched by the outer set
            EXPECT_EQ(GfxAtomicDestroy(pRebuilt), 1);
        }
        GfxGeometryDestroy(pNew);
        GfxGeometryDestroy(oProbe.m_pAnother);
        GfxTakeError();
    }
}

namespace
{
// What the destroy callback of a geometry's instance data does to the atomic
// whose destruction drops the geometry's last reference.
enum class EAtomicTeardownAct
{
    Nothing,
    SetAnother,
    PutItIntoTheWorld,
    DestroyItAgain,
    DestroyItAgainAndCreateAnother,
};
struct SAtomicTeardownProbe
{
    EAtomicTeardownAct m_eAct = EAtomicTeardownAct::Nothing;
    GfxWorld* m_pWorld = nullptr;
    GfxAtomic* m_pAtomic = nullptr;
    VoRovorive* m_pNamedInCallback = nullptr; // the atomic's geometry as the callback saw it
    VoRovorive* m_pAnother = nullptr;
    GfxAtomic* m_pRebuilt = nullptr;
    int m_iFrees = 0;
    GfxAtomic* m_pSetAnswer = nullptr;
    int m_iDestroyAnswer = -1;
    GfxWorld* m_pAddAnswer = nullptr;
};
SAtomicTeardownProbe* g_pAtomicTeardownProbe = nullptr;

void AtomicTeardownDataFreed(GfxResEntry*)
{
    SAtomicTeardownProbe* pProbe = g_pAtomicTeardownProbe;
    if (!pProbe || pProbe->m_iFrees++)
        return;
    GfxAtomic* const pAtomic = pProbe->m_pAtomic;
    pProbe->m_pNamedInCallback = pAtomic->m_pGeometry;
    switch (pProbe->m_eAct)
    {
    case EAtomicTeardownAct::Nothing:
        break;
    case EAtomicTeardownAct::SetAnother:
        pProbe->m_pSetAnswer = GfxAtomicSetGeometry(pAtomic, pProbe->m_pAnother);
        break;
    case EAtomicTeardownAct::PutItIntoTheWorld:
        pProbe->m_pAddAnswer = GfxAtomicAddToWorld(pProbe->m_pWorld, pAtomic);
        break;
    case EAtomicTeardownAct::DestroyItAgain:
        pProbe->m_iDestroyAnswer = GfxAtomicDestroy(pAtomic);
        break;
    case EAtomicTeardownAct::DestroyItAgainAndCreateAnother:
        pProbe->m_iDestroyAnswer = GfxAtomicDestroy(pAtomic);
        pProbe->m_pRebuilt = GfxAtomicCreate(); // from the atomics' free list
        break;
    }
}
} // namespace

// An atomic destroyed drops its geometry, whose instance data callback then
// runs (the last reference gone): it sees the atomic naming no geometry; a
// geometry it sets on the atomic is refused (no reference is taken), so is an
// add of the atomic to a world (which would keep a link to it), and a
// destruction of the atomic again does nothing (the first frees it once).
TEST_F(GfxWorldObjectsTest, ACallbackOfTheGeometryDroppedByAnAtomicsDestructionCannotChangeTheAtomic)
{
    struct SCase
    {
        const char* m_pName;
        EAtomicTeardownAct m_eAct;
    };
    const SCase aCases[] = {
        {"nothing", EAtomicTeardownAct::Nothing},
        {"set another", EAtomicTeardownAct::SetAnother},
        {"put it into the world", EAtomicTeardownAct::PutItIntoTheWorld},
        {"destroy it again", EAtomicTeardownAct::DestroyItAgain},
        {"destroy it again and create another", EAtomicTeardownAct::DestroyItAgainAndCreateAnother},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SAtomicTeardownProbe oProbe;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_pWorld = m_pWorld;
        oProbe.m_pAtomic = GfxAtomicCreate();
        ASSERT_NE(oProbe.m_pAtomic, nullptr);
        VoRovorive* pGeometry = GfxGeometryCreate(0, 0, 0);
        oProbe.m_pAnother = GfxGeometryCreate(0, 0, 0);
        ASSERT_TRUE(pGeometry && oProbe.m_pAnother);
        ASSERT_EQ(GfxAtomicSetGeometry(oProbe.m_pAtomic, pGeometry), oProbe.m_pAtomic);
        GfxGeometryDestroy(pGeometry); // the atomic holds the one reference
        ASSERT_NE(GfxResArenaAlloc(&pGeometry->m_pInstanceData, &pGeometry->m_oLife, 0, 16,
                                   &AtomicTeardownDataFreed),
                  nullptr);

        g_pAtomicTeardownProbe = &oProbe;
        EXPECT_EQ(GfxAtomicDestroy(oProbe.m_pAtomic), 1);
        g_pAtomicTeardownProbe = nullptr;
        EXPECT_EQ(oProbe.m_iFrees, 1);
        EXPECT_EQ(oProbe.m_pNamedInCallback, nullptr);
        EXPECT_EQ(oProbe.m_pSetAnswer, nullptr);
        EXPECT_EQ(oProbe.m_pAddAnswer, nullptr);
        EXPECT_EQ(ObjectsTestCount(&m_pWorld->m_oAtomics), 0);
        EXPECT_EQ(oProbe.m_iDestroyAnswer,
                  rCase.m_eAct == EAtomicTeardownAct::DestroyItAgain ||
                          rCase.m_eAct == EAtomicTeardownAct::DestroyItAgainAndCreateAnother
                      ? 0
                      : -1);
        EXPECT_EQ(oProbe.m_pAnother->m_iRefCount, 1); // the test's own
        if (GfxAtomic* pRebuilt = oProbe.m_pRebuilt)
        {
            EXPECT_EQ(pRebuilt->m_pGeometry, nullptr); // untouched by the outer destruction
            EXPECT_EQ(GfxAtomicDestroy(pRebuilt), 1);
        }
        GfxGeometryDestroy(oProbe.m_pAnother);
        GfxTakeError();
    }
}

namespace
{
// Where a callback of an atomic's teardown gives the dying atomic new instance
// data.
enum class EAtomicGivenDataAt
{
    TheFirstFree,    // the destroy callback of the atomic's own instance data
    TheGeometryDrop, // the destroy callback of its geometry's instance data
};
struct SAtomicGivenDataProbe
{
    GfxAtomic* m_pAtomic = nullptr;
    int m_iGive = 0;       // data given from the teardown (each free of given data gives the next)
    int m_iGivenFrees = 0; // frees of the data given
};
SAtomicGivenDataProbe* g_pAtomicGivenDataProbe = nullptr;

void AtomicGivenDataFreed(GfxResEntry*)
{
    SAtomicGivenDataProbe* pProbe = g_pAtomicGivenDataProbe;
    if (!pProbe)
        return;
    ++pProbe->m_iGivenFrees;
    if (pProbe->m_iGive > 0)
    {
        --pProbe->m_iGive;
        EXPECT_NE(GfxResArenaAlloc(&pProbe->m_pAtomic->m_pInstanceData, &pProbe->m_pAtomic->m_oLife, 0, 16,
                                   &AtomicGivenDataFreed),
                  nullptr);
    }
}

void AtomicGivingDataFreed(GfxResEntry*)
{
    if (SAtomicGivenDataProbe* pProbe = g_pAtomicGivenDataProbe)
    {
        --pProbe->m_iGive;
        EXPECT_NE(GfxResArenaAlloc(&pProbe->m_pAtomic->m_pInstanceData, &pProbe->m_pAtomic->m_oLife, 0, 16,
                                   &AtomicGivenDataFreed),
                  nullptr);
    }
}
} // namespace

// Instance data given to an atomic by a callback of its destruction goes with
// the atomic: it is freed by the destruction, and what a callback of that free
// gives again is left to the arena with no owner. A later eviction then
// leaves an atomic rebuilt in the freed one's storage alone.
TEST_F(GfxWorldObjectsTest, InstanceDataGivenToAnAtomicByACallbackOfItsDestructionGoesWithIt)
{
    struct SCase
    {
        const char* m_pName;
        EAtomicGivenDataAt m_eAt;
        int m_iGive;              // data the teardown's callbacks give in all
        int m_iFreedByTheDestroy; // frees of given data the destruction runs
    };
    const SCase aCases[] = {
        {"the first free gives it", EAtomicGivenDataAt::TheFirstFree, 1, 1},
        {"the geometry drop gives it", EAtomicGivenDataAt::TheGeometryDrop, 1, 1},
        {"the first free gives it and its free gives more", EAtomicGivenDataAt::TheFirstFree, 2, 1},
        {"the geometry drop gives it and its free gives more", EAtomicGivenDataAt::TheGeometryDrop, 2, 1},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SAtomicGivenDataProbe oProbe;
        oProbe.m_iGive = rCase.m_iGive;
        oProbe.m_pAtomic = GfxAtomicCreate();
        ASSERT_NE(oProbe.m_pAtomic, nullptr);
        VoRovorive* pGeometry = GfxGeometryCreate(0, 0, 0);
        ASSERT_NE(pGeometry, nullptr);
        ASSERT_EQ(GfxAtomicSetGeometry(oProbe.m_pAtomic, pGeometry), oProbe.m_pAtomic);
        GfxGeometryDestroy(pGeometry); // the atomic holds the one reference
        const bool bAtomicGives = rCase.m_eAt == EAtomicGivenDataAt::TheFirstFree;
        GfxResEntry** const ppGiver =
            bAtomicGives ? &oProbe.m_pAtomic->m_pInstanceData : &pGeometry->m_pInstanceData;
        const oCLifeAnchor& rGiver = bAtomicGives ? oProbe.m_pAtomic->m_oLife : pGeometry->m_oLife;
        ASSERT_NE(GfxResArenaAlloc(ppGiver, &rGiver, 0, 16, &AtomicGivingDataFreed), nullptr);

        g_pAtomicGivenDataProbe = &oProbe;
        EXPECT_EQ(GfxAtomicDestroy(oProbe.m_pAtomic), 1);
        EXPECT_EQ(oProbe.m_iGive, 0);
        EXPECT_EQ(oProbe.m_iGivenFrees, rCase.m_iFreedByTheDestroy);

        // An atomic rebuilt in the freed one's storage, with data of its own,
        // then an eviction of every older entry.
        GfxAtomic* const pRebuilt = GfxAtomicCreate();
        ASSERT_NE(pRebuilt, nullptr);
        oProbe.m_pAtomic = pRebuilt; // a free from here on gives nothing (m_iGive is 0)
        GfxResEntry* const pOwn =
            GfxResArenaAlloc(&pRebuilt->m_pInstanceData, &pRebuilt->m_oLife, 0, 16, nullptr);
        ASSERT_NE(pOwn, nullptr);
        const int iFreesBefore = oProbe.m_iGivenFrees;
        EXPECT_EQ(GfxResArenaSetSize(16), 1); // the newest entry, its own, is all that fits
        EXPECT_EQ(oProbe.m_iGivenFrees - iFreesBefore, rCase.m_iGive - rCase.m_iFreedByTheDestroy);
        EXPECT_EQ(pRebuilt->m_pInstanceData, pOwn);
        EXPECT_EQ(GfxResArenaFree(pOwn), 1);
        EXPECT_EQ(GfxResArenaSetSize(1 << 16), 1);
        g_pAtomicGivenDataProbe = nullptr;
        EXPECT_EQ(GfxAtomicDestroy(pRebuilt), 1);
        GfxTakeError();
    }
}

namespace
{
// What the destroy callback of a geometry's instance data does to the
// geometry while its last reference is dropped.
enum class EGeometryDropAct
{
    Nothing,
    DropItAgain,
    TakeAReference,
    TakeAReferenceAndDropIt,
    TakeAReferenceDropItAndRebuildIt, // another geometry built in its storage
};

struct SGeometryDropProbe
{
    EGeometryDropAct m_eAct = EGeometryDropAct::Nothing;
    VoRovorive* m_pGeometry = nullptr;
    VoRovorive* m_pRebuilt = nullptr;
    SWorldStorageReuse* m_pReuse = nullptr;
    int m_iFrees = 0;
};
SGeometryDropProbe* g_pGeometryDropProbe = nullptr;

void GeometryDropFreed(GfxResEntry*)
{
    SGeometryDropProbe* pProbe = g_pGeometryDropProbe;
    if (!pProbe || pProbe->m_iFrees++)
        return;
    VoRovorive* const pGeometry = pProbe->m_pGeometry;
    switch (pProbe->m_eAct)
    {
    case EGeometryDropAct::Nothing:
        break;
    case EGeometryDropAct::DropItAgain:
        EXPECT_EQ(GfxGeometryDestroy(pGeometry), 1);
        break;
    case EGeometryDropAct::TakeAReference:
        EXPECT_EQ(GfxGeometryAddRef(pGeometry), pGeometry);
        break;
    case EGeometryDropAct::TakeAReferenceAndDropIt:
        EXPECT_EQ(GfxGeometryAddRef(pGeometry), pGeometry);
        EXPECT_EQ(GfxGeometryDestroy(pGeometry), 1);
        break;
    case EGeometryDropAct::TakeAReferenceDropItAndRebuildIt:
        EXPECT_EQ(GfxGeometryAddRef(pGeometry), pGeometry);
        pProbe->m_pReuse->m_pKeep = pGeometry;
        EXPECT_EQ(GfxGeometryDestroy(pGeometry), 1);
        pProbe->m_pRebuilt = GfxGeometryCreate(0, 0, 0);
        EXPECT_EQ(pProbe->m_pRebuilt, pGeometry); // in the storage of the one destroyed
        break;
    }
}
} // namespace

// Dropping a geometry's last reference frees its instance data first: a
// destroy callback that takes a reference keeps the geometry (without that
// data); one that takes a reference and drops it again destroys it there,
// also when it then builds another in its storage, which is left alone; the
// geometry is destroyed once and its data freed once.
TEST_F(GfxWorldObjectsTest, AGeometryWhoseDataCallbackTakesAReferenceIsDestroyedOnce)
{
    struct SCase
    {
        const char* m_pName;
        EGeometryDropAct m_eAct;
        bool m_bStays;
    };
    const SCase aCases[] = {
        {"nothing", EGeometryDropAct::Nothing, false},
        {"drop it again", EGeometryDropAct::DropItAgain, false},
        {"take a reference", EGeometryDropAct::TakeAReference, true},
        {"take a reference and drop it", EGeometryDropAct::TakeAReferenceAndDropIt, false},
        {"take a reference, drop it and rebuild it in its storage",
         EGeometryDropAct::TakeAReferenceDropItAndRebuildIt, false},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    SWorldStorageReuseScope oReuseScope(std::size_t(g_oGfxGeometryRegistry.m_iSize));
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SGeometryDropProbe oProbe;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_pReuse = &oReuseScope.m_oReuse;
        oProbe.m_pGeometry = GfxGeometryCreate(0, 0, 0);
        ASSERT_NE(oProbe.m_pGeometry, nullptr);
        ASSERT_NE(GfxResArenaAlloc(&oProbe.m_pGeometry->m_pInstanceData, &oProbe.m_pGeometry->m_oLife, 0, 16,
                                   &GeometryDropFreed),
                  nullptr);

        g_pGeometryDropProbe = &oProbe;
        EXPECT_EQ(GfxGeometryDestroy(oProbe.m_pGeometry), 1);
        g_pGeometryDropProbe = nullptr;
        EXPECT_EQ(oProbe.m_iFrees, 1);
        if (rCase.m_bStays)
        {
            EXPECT_EQ(oProbe.m_pGeometry->m_iRefCount, 1);
            EXPECT_EQ(oProbe.m_pGeometry->m_pInstanceData, nullptr);
            GfxGeometryDestroy(oProbe.m_pGeometry);
        }
        if (VoRovorive* pRebuilt = oProbe.m_pRebuilt)
        {
            EXPECT_EQ(pRebuilt->m_iRefCount, 1); // untouched by the first destruction
            EXPECT_EQ(pRebuilt->m_iMorphTargetCount, 1);
            GfxGeometryDestroy(pRebuilt);
        }
        EXPECT_EQ(oProbe.m_iFrees, 1);
        GfxTakeError();
    }
}

namespace
{
// What the destroy callback of a geometry's instance data does while its
// last reference is dropped: it gives the geometry data again.
enum class EGeometryGiftAct
{
    Give,
    GiveAndFreeIt,
    GiveDataThatGivesMore, // the given data's free gives once more
    GiveAndDestroyIt,      // then takes a reference and drops it
};

struct SGeometryGiftProbe
{
    EGeometryGiftAct m_eAct = EGeometryGiftAct::Give;
    VoRovorive* m_pGeometry = nullptr;
    int m_iGive = 0;       // data the given data's frees give yet
    int m_iGivenFrees = 0; // frees of the data given
};
SGeometryGiftProbe* g_pGeometryGiftProbe = nullptr;

void GeometryGivenFreed(GfxResEntry*)
{
    SGeometryGiftProbe* pProbe = g_pGeometryGiftProbe;
    if (!pProbe)
        return;
    ++pProbe->m_iGivenFrees;
    if (pProbe->m_iGive > 0)
    {
        --pProbe->m_iGive;
        EXPECT_NE(GfxResArenaAlloc(&pProbe->m_pGeometry->m_pInstanceData, &pProbe->m_pGeometry->m_oLife, 0,
                                   16, &GeometryGivenFreed),
                  nullptr);
    }
}

void GeometryGivingFreed(GfxResEntry*)
{
    SGeometryGiftProbe* pProbe = g_pGeometryGiftProbe;
    if (!pProbe)
        return;
    VoRovorive* const pGeometry = pProbe->m_pGeometry;
    GfxResEntry* const pGiven =
        GfxResArenaAlloc(&pGeometry->m_pInstanceData, &pGeometry->m_oLife, 0, 16, &GeometryGivenFreed);
    ASSERT_NE(pGiven, nullptr);
    switch (pProbe->m_eAct)
    {
    case EGeometryGiftAct::Give:
        break;
    case EGeometryGiftAct::GiveAndFreeIt:
        EXPECT_EQ(GfxResArenaFree(pGiven), 1);
        break;
    case EGeometryGiftAct::GiveDataThatGivesMore:
        pProbe->m_iGive = 1;
        break;
    case EGeometryGiftAct::GiveAndDestroyIt:
        EXPECT_EQ(GfxGeometryAddRef(pGeometry), pGeometry);
        EXPECT_EQ(GfxGeometryDestroy(pGeometry), 1);
        break;
    }
}
} // namespace

// Instance data a callback gives a geometry while its last reference is
// dropped goes with the geometry: the destruction frees it once, and what a
// callback of that free gives again is left to the arena with no owner. An
// eviction of every older entry afterwards touches nothing of the freed
// geometry.
TEST_F(GfxWorldObjectsTest, InstanceDataGivenToAGeometryByACallbackOfItsDestructionGoesWithIt)
{
    struct SCase
    {
        const char* m_pName;
        EGeometryGiftAct m_eAct;
        int m_iFreedByTheDestroy; // frees of given data the destruction runs
        int m_iFreedByTheEviction;
    };
    const SCase aCases[] = {
        {"gives it data", EGeometryGiftAct::Give, 1, 0},
        {"gives it data and frees it", EGeometryGiftAct::GiveAndFreeIt, 1, 0},
        {"gives it data whose free gives more", EGeometryGiftAct::GiveDataThatGivesMore, 1, 1},
        {"gives it data and destroys it", EGeometryGiftAct::GiveAndDestroyIt, 1, 0},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SGeometryGiftProbe oProbe;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_pGeometry = GfxGeometryCreate(0, 0, 0);
        ASSERT_NE(oProbe.m_pGeometry, nullptr);
        ASSERT_NE(GfxResArenaAlloc(&oProbe.m_pGeometry->m_pInstanceData, &oProbe.m_pGeometry->m_oLife, 0, 16,
                                   &GeometryGivingFreed),
                  nullptr);

        g_pGeometryGiftProbe = &oProbe;
        EXPECT_EQ(GfxGeometryDestroy(oProbe.m_pGeometry), 1);
        EXPECT_EQ(oProbe.m_iGivenFrees, rCase.m_iFreedByTheDestroy);
        oProbe.m_iGivenFrees = 0;
        EXPECT_EQ(GfxResArenaSetSize(0), 1);
        EXPECT_EQ(oProbe.m_iGivenFrees, rCase.m_iFreedByTheEviction);
        EXPECT_EQ(GfxResArenaSetSize(1 << 16), 1);
        g_pGeometryGiftProbe = nullptr;
        GfxTakeError();
    }
}

namespace
{
// What the destroy callback of a world sector's instance data does while
// the world is destroyed: it gives the sector data again.
enum class ESectorGiftAct
{
    Give,
    GiveAndFreeIt,
    GiveDataThatGivesMore,  // the given data's free gives once more
    GiveAndDestroyTheWorld, // the world's second destruction is refused
};

struct SSectorGiftProbe
{
    ESectorGiftAct m_eAct = ESectorGiftAct::Give;
    GfxWorldSector* m_pSector = nullptr;
    GfxWorld* m_pWorld = nullptr;
    int m_iGive = 0;       // data the given data's frees give yet
    int m_iGivenFrees = 0; // frees of the data given
};
SSectorGiftProbe* g_pSectorGiftProbe = nullptr;

void SectorGivenFreed(GfxResEntry*)
{
    SSectorGiftProbe* pProbe = g_pSectorGiftProbe;
    if (!pProbe)
        return;
    ++pProbe->m_iGivenFrees;
    if (pProbe->m_iGive > 0)
    {
        --pProbe->m_iGive;
        EXPECT_NE(GfxResArenaAlloc(&pProbe->m_pSector->m_pInstanceData, &pProbe->m_pSector->m_oLife, 0, 16,
                                   &SectorGivenFreed),
                  nullptr);
    }
}

void SectorGivingFreed(GfxResEntry*)
{
    SSectorGiftProbe* pProbe = g_pSectorGiftProbe;
    if (!pProbe)
        return;
    GfxWorldSector* const pSector = pProbe->m_pSector;
    GfxResEntry* const pGiven =
        GfxResArenaAlloc(&pSector->m_pInstanceData, &pSector->m_oLife, 0, 16, &SectorGivenFreed);
    ASSERT_NE(pGiven, nullptr);
    switch (pProbe->m_eAct)
    {
    case ESectorGiftAct::Give:
        break;
    case ESectorGiftAct::GiveAndFreeIt:
        EXPECT_EQ(GfxResArenaFree(pGiven), 1);
        break;
    case ESectorGiftAct::GiveDataThatGivesMore:
        pProbe->m_iGive = 1;
        break;
    case ESectorGiftAct::GiveAndDestroyTheWorld:
        EXPECT_EQ(GfxWorldDestroy(pProbe->m_pWorld), 0); // refused
        EXPECT_EQ(GfxTakeError().m_uCode, GfxErrWorldBeingDestroyed);
        break;
    }
}
} // namespace

// Instance data a callback gives a world sector while its world is destroyed
// goes with the sector: the release frees it once, and what a callback of
// that free gives again is left to the arena with no owner. An eviction of
// every older entry afterwards touches nothing of the freed sectors.
TEST_F(GfxWorldObjectsTest, InstanceDataGivenToASectorByACallbackOfItsReleaseGoesWithIt)
{
    struct SCase
    {
        const char* m_pName;
        ESectorGiftAct m_eAct;
        int m_iFreedByTheDestroy; // frees of given data the destruction runs
        int m_iFreedByTheEviction;
    };
    const SCase aCases[] = {
        {"gives it data", ESectorGiftAct::Give, 1, 0},
        {"gives it data and frees it", ESectorGiftAct::GiveAndFreeIt, 1, 0},
        {"gives it data whose free gives more", ESectorGiftAct::GiveDataThatGivesMore, 1, 1},
        {"gives it data and destroys the world again", ESectorGiftAct::GiveAndDestroyTheWorld, 1, 0},
    };
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        if (!m_pWorld)
        {
            m_vSectors.clear();
            SetUp();
        }
        ASSERT_FALSE(m_vSectors.empty());
        SSectorGiftProbe oProbe;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_pSector = m_vSectors[0];
        oProbe.m_pWorld = m_pWorld;
        ASSERT_NE(GfxResArenaAlloc(&oProbe.m_pSector->m_pInstanceData, &oProbe.m_pSector->m_oLife, 0, 16,
                                   &SectorGivingFreed),
                  nullptr);

        g_pSectorGiftProbe = &oProbe;
        WorldWalkDestroyWorld(*this);
        EXPECT_EQ(oProbe.m_iGivenFrees, rCase.m_iFreedByTheDestroy);
        oProbe.m_iGivenFrees = 0;
        EXPECT_EQ(GfxResArenaSetSize(0), 1);
        EXPECT_EQ(oProbe.m_iGivenFrees, rCase.m_iFreedByTheEviction);
        EXPECT_EQ(GfxResArenaSetSize(1 << 16), 1);
        g_pSectorGiftProbe = nullptr;
        GfxTakeError();
    }
}

// A destroyed world lets every member go, also a camera (collected or not)
// and an atomic it never tied (not synced yet, or out of every sector): each
// is in no world, as one never added, and can be synced, drawn, put into
// another world and destroyed without touching the freed world (ASan holds
// the test to that).
TEST_F(GfxWorldObjectsTest, AWorldDestroyedLetsItsCamerasAndUntiedAtomicsGo)
{
    struct SAfter
    {
        const char* m_pName;
        void (*m_pfnAfter)(GfxCamera* const (&a_apCameras)[3], GfxAtomic* const (&a_apAtomics)[2]);
    };
    const SAfter aAfters[] = {
        {"destroyed", [](GfxCamera* const(&)[3], GfxAtomic* const(&)[2]) {}},
        {"moved and synced",
         [](GfxCamera* const(&a_apCameras)[3], GfxAtomic* const(&a_apAtomics)[2])
         {
             const GfxVector3 vBy{1, 0, 0};
             for (GfxAtomic* pAtomic : a_apAtomics)
                 if (GfxFrame* pFrame = GfxAtomicGetFrame(pAtomic))
                     GfxFrameTranslate(pFrame, &vBy);
             for (GfxCamera* pCamera : a_apCameras)
                 GfxFrameTranslate(GfxCameraGetFrame(pCamera), &vBy);
             GfxFrameSyncDirty();
             for (GfxCamera* pCamera : a_apCameras)
             {
                 ASSERT_TRUE(GfxCameraBeginUpdate(pCamera));
                 EXPECT_EQ(GfxWorldGetCurrent(), nullptr);
                 GfxCameraEndUpdate(pCamera);
                 EXPECT_EQ(GfxCameraGetWorldData(pCamera)->m_iCount, 0);
                 EXPECT_EQ(GfxCameraForAllAtomicsInView(
                               pCamera, [](GfxAtomic* a_pAtomic, void*) { return a_pAtomic; }, nullptr),
                           pCamera);
             }
             for (GfxAtomic* pAtomic : a_apAtomics)
                 EXPECT_EQ(ObjectsTestCount(&pAtomic->m_oSectors), 0);
         }},
        {"taken out of their world",
         [](GfxCamera* const(&a_apCameras)[3], GfxAtomic* const(&a_apAtomics)[2])
         {
             for (GfxCamera* pCamera : a_apCameras)
                 EXPECT_EQ(GfxCameraRemoveFromWorld(GfxCameraGetWorld(pCamera), pCamera),
                           nullptr); // in no world
             for (GfxAtomic* pAtomic : a_apAtomics)
                 EXPECT_EQ(GfxAtomicRemoveFromWorld(GfxAtomicGetWorld(pAtomic), pAtomic), nullptr);
         }},
        {"put into another world, which is destroyed too",
         [](GfxCamera* const(&a_apCameras)[3], GfxAtomic* const(&a_apAtomics)[2])
         {
             const GfxBBox oBox{{30, 30, 30}, {-30, -30, -30}};
             GfxWorld* pOther = GfxWorldCreate(&oBox);
             for (GfxCamera* pCamera : a_apCameras)
                 EXPECT_EQ(GfxCameraAddToWorld(pOther, pCamera), pOther);
             for (GfxAtomic* pAtomic : a_apAtomics)
                 EXPECT_EQ(GfxAtomicAddToWorld(pOther, pAtomic), pOther);
             EXPECT_EQ(ObjectsTestCount(&pOther->m_oCameras), 3);
             EXPECT_EQ(ObjectsTestCount(&pOther->m_oAtomics), 2);
             GfxWorldDestroy(pOther);
             for (GfxCamera* pCamera : a_apCameras)
                 EXPECT_EQ(GfxCameraGetWorld(pCamera), nullptr);
             for (GfxAtomic* pAtomic : a_apAtomics)
                 EXPECT_EQ(GfxAtomicGetWorld(pAtomic), nullptr);
             GfxFrameSyncDirty();
         }},
    };
    for (const SAfter& rAfter : aAfters)
    {
        SCOPED_TRACE(rAfter.m_pName);
        const GfxBBox oBox{{30, 30, 30}, {-30, -30, -30}};
        GfxWorld* pWorld = GfxWorldCreate(&oBox);
        ASSERT_NE(pWorld, nullptr);
        // A camera that collected its sectors, one added but never synced, and
        // a copy of the first (in the same world).
        GfxCamera* pCollected = Camera(0);
        EXPECT_EQ(GfxCameraAddToWorld(pWorld, pCollected), pWorld);
        GfxFrameSyncDirty();
        ASSERT_GT(GfxCameraGetWorldData(pCollected)->m_iCount, 0);
        GfxCamera* pCopy = GfxCameraClone(pCollected);
        ASSERT_NE(pCopy, nullptr);
        GfxFrame* pCopyFrame = GfxFrameCreate();
        GfxCameraSetFrame(pCopy, pCopyFrame);
        GfxCamera* pUnsynced = Camera(0);
        EXPECT_EQ(GfxCameraAddToWorld(pWorld, pUnsynced), pWorld);
        // Two atomics it never tied: one on no frame (nothing syncs it) and
        // one not synced yet.
        GfxAtomic* pFrameless = GfxAtomicCreate();
        GfxAtomicAddToWorld(pWorld, pFrameless);
        GfxFrameSyncDirty();
        GfxAtomic* pUnsyncedAtomic = Atomic(0, 1);
        GfxAtomicAddToWorld(pWorld, pUnsyncedAtomic);
        GfxCamera* const apCameras[3] = {pCollected, pCopy, pUnsynced};
        GfxAtomic* const apAtomics[2] = {pFrameless, pUnsyncedAtomic};
        for (GfxAtomic* pAtomic : apAtomics)
            ASSERT_EQ(ObjectsTestCount(&pAtomic->m_oSectors), 0);
        for (GfxCamera* pCamera : apCameras)
            ASSERT_EQ(GfxCameraGetWorld(pCamera), pWorld);

        GfxWorldDestroy(pWorld);
        for (GfxCamera* pCamera : apCameras)
        {
            EXPECT_EQ(GfxCameraGetWorld(pCamera), nullptr);
            EXPECT_EQ(GfxCameraGetWorldData(pCamera)->m_iCount, 0);
        }
        for (GfxAtomic* pAtomic : apAtomics)
            EXPECT_EQ(GfxAtomicGetWorld(pAtomic), nullptr);
        rAfter.m_pfnAfter(apCameras, apAtomics);

        DestroyCamera(pCollected);
        DestroyCamera(pCopy);
        DestroyCamera(pUnsynced);
        for (GfxAtomic* pAtomic : apAtomics)
            DestroyAtomic(pAtomic);
        GfxTakeError();
    }
}

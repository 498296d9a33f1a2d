#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Core/GfxPipeline.h"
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
        oRecord.m_oRoot = oGfxPlaneNode(0, 0, 0, 0,
                                        oGfxPlaneNode(0, -10, -10, -10, oGfxWorldSectorNode({}), oGfxWorldSectorNode({})),
                                        oGfxWorldSectorNode({}));
        oCGfxChunkBuilder oOut;
        oGfxWriteWorldChunk(oOut, oRecord);
        GfxReadStream oStream(oOut.Bytes());
        ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkWorld, nullptr, nullptr));
        m_pWorld = GfxWorldStreamRead(oStream.Get());
        ASSERT_NE(m_pWorld, nullptr);
        GfxWorldForAllWorldSectors(
            m_pWorld,
            [](GfxWorldSector* a_pSector, void* a_pData) {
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
        GfxAtomicSetGeometry(pAtomic, pGeometry);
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
        [](GfxWorldSector* a_pSector, void* a_pData) {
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

    GfxAtomicRemoveFromWorld(m_pWorld, pAtomic);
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
        [](GfxLight* a_pLight, void* a_pData) {
            static_cast<std::vector<GfxLight*>*>(a_pData)->push_back(a_pLight);
            return a_pLight;
        },
        &vLights);
    EXPECT_EQ(vLights, (std::vector<GfxLight*>{pLocal, pGlobal}));
    std::int32_t iSectors = 0;
    GfxLightForAllSectors(
        pGlobal, [](GfxWorldSector* a_pSector, void* a_pData) { return ++*static_cast<std::int32_t*>(a_pData), a_pSector; }, &iSectors);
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
    GfxAtomic* pWide = Atomic(-5, 20);     // in all three sectors
    GfxAtomic* pHidden = Atomic(-5, 20);   // not drawn
    GfxAtomic* pBehind = Atomic(20, 1);    // R, but behind the camera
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
        pCamera, [](GfxAtomic* a_pAtomic, void* a_pData) { return ++*static_cast<std::int32_t*>(a_pData), a_pAtomic; }, &iVisits);
    EXPECT_EQ(iVisits, 2); // the wide and the hidden one, once each; not the one behind

    // Two atomics of one model: its callback once per walk.
    GfxModel* pModel = GfxModelCreate();
    pModel->m_pfnCallback = &ObjectsTestModelCallback;
    GfxAtomic* pFirst = Atomic(-20, 1, 29); // L1, in view
    GfxAtomic* pSecond = Atomic(-5, 1, 29); // L2, in view
    GfxModelAddAtomic(pModel, pFirst);
    GfxModelAddAtomic(pModel, pSecond);
    GfxModelAddToWorld(m_pWorld, pModel);
    EXPECT_EQ(m_pWorld->m_iModelCount, 1);
    EXPECT_EQ(GfxAtomicGetWorld(pFirst), m_pWorld);
    GfxFrameSyncDirty();
    GfxCameraForAllModelsInView(pCamera, nullptr);
    EXPECT_EQ(s_iObjectsTestModelCalls, 1);
    GfxCameraForAllModelsInView(pCamera, nullptr);
    EXPECT_EQ(s_iObjectsTestModelCalls, 2);

    // Removing the world's current model moves the link on.
    GfxModel* pOther = GfxModelCreate();
    GfxModelAddToWorld(m_pWorld, pOther); // at the front: pOther, pModel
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

TEST_F(GfxWorldObjectsTest, DefaultPipelinesExistWhileTheEngineRuns)
{
    for (std::int32_t iKind : {GfxWorldPipelineAtomic, GfxWorldPipelineSector, GfxWorldPipelineMaterial})
    {
        ZoVararaze* pDefault = GfxWorldGetDefaultPipeline(iKind);
        ASSERT_NE(pDefault, nullptr);
        EXPECT_EQ(pDefault->m_uPluginId, 2u);
        EXPECT_EQ(GfxWorldGetCurrentPipeline(iKind), pDefault);
    }
    EXPECT_NE(GfxWorldGetDefaultPipeline(GfxWorldPipelineAtomic), GfxWorldGetDefaultPipeline(GfxWorldPipelineSector));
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
    std::vector<std::vector<GfxLight*>> m_vSeen;   // per level
    std::vector<GfxLight*> m_vStandingOn;           // per level, the light the walk is on
    std::vector<bool> m_vNested;                    // per level, a deeper walk was started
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
            [](GfxLight* a_pLight, void* a_pData) {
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
            [](GfxLight* a_pLight, void* a_pData) {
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
        GfxModelRemoveFromWorld(pWorld, pModel);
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
         [](GfxWorld* a_pWorld, GfxWorldSector*) { GfxWorldForAllLights(a_pWorld, &WorldTeardownLight, nullptr); }, 1, false},
        {"the current world's global lights",
         [](GfxWorld* a_pWorld, GfxWorldSector*) {
             GfxWorldSetCurrent(a_pWorld);
             GfxWorldForAllGlobalLightsOfCurrentWorld(&WorldTeardownLight, nullptr);
         },
         1, false},
        {"the world's models",
         [](GfxWorld* a_pWorld, GfxWorldSector*) { GfxWorldForAllModels(a_pWorld, &WorldTeardownModel, nullptr); }, 1, false},
        {"a sector's atomics",
         [](GfxWorld*, GfxWorldSector* a_pSector) { GfxWorldSectorForAllAtomics(a_pSector, &WorldTeardownAtomic, nullptr); }, 1, false},
        {"the lights affecting a sector",
         [](GfxWorld*, GfxWorldSector* a_pSector) { GfxWorldSectorForAllAffectingLights(a_pSector, &WorldTeardownLight, nullptr); },
         1, false},
        {"a sector's atomics drawn",
         [](GfxWorld*, GfxWorldSector* a_pSector) { GfxWorldSectorRenderAtomics(a_pSector); }, 1, false},
        {"a light walk nested in a light walk",
         [](GfxWorld* a_pWorld, GfxWorldSector*) { GfxWorldForAllLights(a_pWorld, &WorldTeardownLight, nullptr); }, 2, true},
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
            GfxModelAddToWorld(m_pWorld, oProbe.m_vModels.back());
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

#include "../Effects/KFxTestHelpers.h"
#include "../KSceneTestHelpers.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Scene/Shadows/CKShadowSpot.h"
#include "Tools/LegacyRecords/oLegacyShadowRecords.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
float ShadowSpotLength(const GfxVector3& a_r)
{
    return std::sqrt(a_r.x * a_r.x + a_r.y * a_r.y + a_r.z * a_r.z);
}

// The shadow-spot side of a game layer: a template, two components per
// entity (graphic 100 + entity, shader 200 + entity), a held scale, and a log
// ("Template", "Find <kind>", "Start", "Show", "Hide", "Place x y z",
// "Scale x z", "Dirty", "Colour r g b a" in hundredths).
class KShadowFakeEngine
{
public:
    KShadowFakeEngine()
    {
        Current() = this;
        KShadowGameLayer& r = KGetShadowGameLayer();
        r = KShadowGameLayer{};
        r.m_pfnSpotTemplate = []() -> KFxEntitySettings* {
            Current()->Log("Template");
            return Current()->m_bTemplate ? reinterpret_cast<KFxEntitySettings*>(&Current()->m_oSettings) : nullptr;
        };
        r.m_pfnFindComponent = [](KFxEntity* a_pEntity, EKShadowComponent a_eKind) {
            Current()->Log(a_eKind == EKShadowComponent::GraphicObject ? "Find graphic" : "Find shader");
            const int iBase = a_eKind == EKShadowComponent::GraphicObject ? 100 : 200;
            return reinterpret_cast<KShadowComponent*>(std::uintptr_t(iBase + KFxFakeEngine::Id(a_pEntity)));
        };
        r.m_pfnStartEntity = [](KFxEntity*) { Current()->Log("Start"); };
        r.m_pfnShowEntity = [](KFxEntity*, bool a_bShown) { Current()->Log(a_bShown ? "Show" : "Hide"); };
        r.m_pfnPlaceEntity = [](KFxEntity*, const oCVec3& a_rPosition, const oCQuaternion& a_rRotation) {
            Current()->Log("Place " + Hundredths(a_rPosition.m_fX) + " " + Hundredths(a_rPosition.m_fY) + " "
                           + Hundredths(a_rPosition.m_fZ));
            Current()->m_qRotation = a_rRotation;
        };
        r.m_pfnGetGraphicScale = [](KShadowComponent*) { return Current()->m_v3Scale; };
        r.m_pfnSetGraphicScale = [](KShadowComponent*, const oCVec3& a_rScale) {
            Current()->m_v3Scale = a_rScale;
            Current()->Log("Scale " + Hundredths(a_rScale.m_fX) + " " + Hundredths(a_rScale.m_fZ));
        };
        r.m_pfnMarkGraphicDirty = [](KShadowComponent*) { Current()->Log("Dirty"); };
        r.m_pfnSetShaderColour = [](KShadowComponent*, const float (&a_af)[4]) {
            Current()->Log("Colour " + Hundredths(a_af[0]) + " " + Hundredths(a_af[1]) + " " + Hundredths(a_af[2]) + " "
                           + Hundredths(a_af[3]));
        };
    }
    ~KShadowFakeEngine() { KGetShadowGameLayer() = KShadowGameLayer{}; }
    KShadowFakeEngine(const KShadowFakeEngine&) = delete;
    KShadowFakeEngine& operator=(const KShadowFakeEngine&) = delete;

    static std::string Hundredths(float a_f) { return std::to_string(int(std::lround(a_f * 100.0f))); }
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> v;
        v.swap(m_vLog);
        return v;
    }

    bool m_bTemplate = true;
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
    oCQuaternion m_qRotation;

private:
    static KShadowFakeEngine*& Current()
    {
        static KShadowFakeEngine* s_p = nullptr;
        return s_p;
    }
    void Log(const std::string& a_r) { m_vLog.push_back(a_r); }

    KFxFakeEngine::SSettings m_oSettings;
    std::vector<std::string> m_vLog;
};

// One spot over a node at (0, 0, 10) (at axis z), its ground point below it,
// the eye at the origin, the pool's one shape and bias 0.5.
class CKShadowSpotTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.02f; };
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_pNode = std::make_unique<CNode>();
        Place(0.0f, 0.0f, 10.0f);
        m_oShape.m_afFirst[0] = 0.5f;
        m_oShape.m_afSecond[0] = 1.0f;
        m_oShape.m_afSecond[1] = 0.5f;
        m_oPool.m_pShapes = &m_oShape;
        m_oPool.m_iShapeCount = 1;
        m_oPool.m_fCameraBias = 0.5f;
        m_oCpnt.m_fWidth = 2.0f;
        m_oCpnt.m_fLength = 3.0f;
        m_oCpnt.m_fFadeHeight = 2.0f;
        m_oCpnt.m_fMinimumScale = 0.5f;
        m_oCpnt.m_fMaximumDistance = 40.0f;
        m_oCpnt.m_fFadeDistance = 30.0f;
        m_oCpnt.m_uColour = 0x80402010u;
        m_oCpnt.m_fColourRate = 1.0f;
        m_oCpnt.m_fDirectionRate = 1.0f;
        m_oRequest.m_afGroundPoint[2] = 10.0f;
        m_oSpot.SetPool(&m_oPool);
        m_oSpot.Bind(&m_oCpnt, m_pNode.get(), &m_oRequest);
    }
    void TearDown() override
    {
        m_oSpot.Release();
        m_pNode.reset();
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        KSceneTest::TearDown();
    }
    void Place(float a_fX, float a_fY, float a_fZ, const GfxVector3& a_rAt = {0.0f, 0.0f, 1.0f},
               const GfxVector3& a_rUp = {0.0f, 1.0f, 0.0f})
    {
        GfxMatrix oMatrix{};
        oMatrix.m_vAt = a_rAt;
        oMatrix.m_vUp = a_rUp;
        oMatrix.m_vRight = {a_rUp.y * a_rAt.z - a_rUp.z * a_rAt.y, a_rUp.z * a_rAt.x - a_rUp.x * a_rAt.z,
                            a_rUp.x * a_rAt.y - a_rUp.y * a_rAt.x};
        oMatrix.m_vPos = {a_fX, a_fY, a_fZ};
        SetNodeMatrix(m_pNode.get(), oMatrix);
        GfxFrameGetWorldMatrix(m_pNode->GetFrame());
        m_pNode->m_uStamp = KSceneFrameCounter();
    }
    int Frame()
    {
        m_oTime.Update();
        m_oMatrix = GfxMatrix{};
        m_oRectangle = KSShadowShape{};
        m_oColour = GfxRGBA{};
        return m_oSpot.Update(&m_oTime, &m_oMatrix, &m_oRectangle, &m_oColour);
    }

    CKTime m_oTime;
    std::unique_ptr<CNode> m_pNode;
    KSShadowShape m_oShape;
    KSShadowPool m_oPool;
    CKShadowCpnt m_oCpnt;
    KSShadowRequest m_oRequest;
    CKShadowSpot m_oSpot;
    GfxMatrix m_oMatrix{};
    KSShadowShape m_oRectangle;
    GfxRGBA m_oColour{};
};
} // namespace

TEST_F(CKShadowSpotTest, TheComponentRecordIsReadWholeForLevelsOnly)
{
    oSLegacyShadowCpntRecord oRecord;
    oRecord.m_fWidth = 1.5f;
    oRecord.m_fFadeDistance = 12.0f;
    oRecord.m_uColour = 0x11223344u;
    oRecord.m_fDirectionRate = 7.0f;
    oRecord.m_uPriorityList = 1;
    oRecord.m_uShape = 3;
    oRecord.m_uAlways = 1;
    oRecord.m_uSmoothDirection = 1;
    const std::vector<std::uint8_t> vRecord = oLegacyShadowCpntData(oRecord);
    ASSERT_EQ(std::size_t(CKShadowCpnt::RecordSize), vRecord.size());
    CKShadowCpnt oCpnt;
    EXPECT_TRUE(oCpnt.IsKindOf(1158) && oCpnt.IsKindOf(6) && oCpnt.IsKindOf(12) && !oCpnt.IsKindOf(1));
    EXPECT_EQ(6, oCpnt.GetClassCategory());
    {
        KMemBytes oBytes(vRecord);
        ASSERT_EQ(1, oCpnt.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(1.5f, oCpnt.m_fWidth);
    EXPECT_EQ(12.0f, oCpnt.m_fFadeDistance);
    EXPECT_EQ(0x11223344u, oCpnt.m_uColour);
    EXPECT_EQ(0x11, oCpnt.GetAlpha());
    EXPECT_EQ(7.0f, oCpnt.m_fDirectionRate);
    EXPECT_EQ(1, oCpnt.m_uPriorityList);
    EXPECT_EQ(3, oCpnt.m_uShape);
    EXPECT_EQ(1, oCpnt.m_uAlways);
    EXPECT_EQ(1, oCpnt.m_uSmoothDirection);
    // Other kinds read nothing; a record cut short fails.
    {
        KMemBytes oEmpty({});
        EXPECT_EQ(1, oCpnt.Load(&oEmpty.m_oFile, KSaveGame));
        KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - 1));
        EXPECT_EQ(0, oCpnt.Load(&oCut.m_oFile, KSaveLevel));
    }
    // Without a shadow service no shape is valid.
    oCpnt.SetShape(0);
    EXPECT_EQ(3, oCpnt.m_uShape);
}

TEST_F(CKShadowSpotTest, ASpotIsDrawnWhenItsNodeIsSeenAndNearerThanTheMaximumDistance)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bSeen;
        float m_fDistance;
        std::uint8_t m_uAlways;
        int m_iAnswer;
    };
    const SCase aCases[] = {
        {"seen and near", true, 10.0f, 0, IKShadow::Drawn},
        {"just inside the maximum distance", true, 39.99f, 0, IKShadow::Drawn},
        {"exactly at the maximum distance", true, 40.0f, 0, IKShadow::NotDrawn},
        {"beyond it", true, 50.0f, 0, IKShadow::NotDrawn},
        {"culled", false, 10.0f, 0, IKShadow::NotDrawn},
        {"culled, always", false, 10.0f, 1, IKShadow::Drawn},
        {"far, always", true, 50.0f, 1, IKShadow::Drawn},
        {"always 2 is not always", false, 10.0f, 2, IKShadow::NotDrawn},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        m_oCpnt.m_uAlways = rCase.m_uAlways;
        Place(0.0f, 0.0f, rCase.m_fDistance);
        if (!rCase.m_bSeen)
            m_pNode->m_uStamp = std::uint16_t(KSceneFrameCounter() - 1);
        EXPECT_EQ(rCase.m_iAnswer, Frame());
    }
    // Drawn beyond the maximum distance, the shadow fades to nothing (not
    // to a negative alpha).
    m_oCpnt.m_uAlways = 1;
    Place(0.0f, 0.0f, 50.0f);
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_EQ(0u, m_oSpot.m_oColour.m_uTarget >> 24);
    m_oCpnt.m_fFadeDistance = m_oCpnt.m_fMaximumDistance;
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_EQ(0u, m_oSpot.m_oColour.m_uTarget >> 24);
}

TEST_F(CKShadowSpotTest, TheQuadLiesOnTheGroundTurnedWithTheNodeAndLiftedTowardsTheCamera)
{
    ASSERT_EQ(IKShadow::Drawn, Frame());
    // Across axis: at (z) x normal (y) = -x, times the width; along axis:
    // normal x across = z, times the length.
    EXPECT_NEAR(-2.0f, m_oMatrix.m_vRight.x, 1e-3f);
    EXPECT_NEAR(0.0f, m_oMatrix.m_vRight.z, 1e-3f);
    EXPECT_NEAR(3.0f, m_oMatrix.m_vUp.z, 1e-3f);
    EXPECT_NEAR(1.0f, m_oMatrix.m_vAt.y, 1e-3f);
    // The ground point (0, 0, 10) moved 0.5 towards the eye at the origin.
    EXPECT_NEAR(9.5f, m_oMatrix.m_vPos.z, 1e-3f);
    EXPECT_NEAR(0.0f, m_oMatrix.m_vPos.y, 1e-3f);
    // The pool's shape and the component's colour.
    EXPECT_EQ(0.5f, m_oRectangle.m_afFirst[0]);
    EXPECT_EQ(0.5f, m_oRectangle.m_afSecond[1]);
    EXPECT_EQ(0x10, m_oColour.m_uRed);
    EXPECT_EQ(0x80, m_oColour.m_uAlpha);
    // An at axis along the ground normal falls back to the node's up axis
    // (here -z): across = -z x y = x.
    Place(0.0f, 0.0f, 10.0f, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_NEAR(2.0f, m_oMatrix.m_vRight.x, 1e-3f);
    EXPECT_NEAR(-3.0f, m_oMatrix.m_vUp.z, 1e-3f);
    // A shape past the pool's table draws the whole texture.
    m_oCpnt.m_uShape = 1;
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_EQ(0.0f, m_oRectangle.m_afFirst[0]);
    EXPECT_EQ(1.0f, m_oRectangle.m_afSecond[0]);
    EXPECT_EQ(1.0f, m_oRectangle.m_afSecond[1]);
}

TEST_F(CKShadowSpotTest, TheQuadShrinksWithHeightDownToTheMinimumScale)
{
    struct SCase
    {
        float m_fHeight;
        float m_fScale;
    };
    // Fade height 2, minimum scale 0.5: half size from height 1 on.
    const SCase aCases[] = {{0.0f, 1.0f}, {-1.0f, 1.0f}, {0.5f, 0.75f}, {1.0f, 0.5f}, {1.5f, 0.5f}, {30.0f, 0.5f}};
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fHeight);
        m_oRequest.m_fHeight = rCase.m_fHeight;
        ASSERT_EQ(IKShadow::Drawn, Frame());
        EXPECT_NEAR(2.0f * rCase.m_fScale, ShadowSpotLength(m_oMatrix.m_vRight), 1e-3f);
        EXPECT_NEAR(3.0f * rCase.m_fScale, ShadowSpotLength(m_oMatrix.m_vUp), 1e-3f);
    }
}

TEST_F(CKShadowSpotTest, FarShadowsFadeTowardsTheirDistanceAlphaAtTheColourRate)
{
    // Distance 35 between fade 30 and maximum 40: the target alpha is half
    // the component's (64). The particle shows the current colour, which
    // moves 255 * 0.02 = 5.1 a frame (5, then 5 with the carried 0.2s).
    Place(0.0f, 0.0f, 35.0f);
    std::vector<int> vAlphas;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_EQ(IKShadow::Drawn, Frame());
        vAlphas.push_back(m_oColour.m_uAlpha);
    }
    EXPECT_EQ((std::vector<int>{128, 123, 118, 113}), vAlphas);
    // Back within the fade distance the alpha is the component's at once.
    Place(0.0f, 0.0f, 10.0f);
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_EQ(128, m_oColour.m_uAlpha);
    // A new colour of the component reaches its spots through the shadow
    // service only; Bind takes it whole.
    m_oCpnt.m_uColour = 0x80FF0000u;
    m_oSpot.Bind(&m_oCpnt, m_pNode.get(), &m_oRequest);
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_EQ(0, m_oColour.m_uRed);
    EXPECT_EQ(0xFF, m_oColour.m_uBlue);
    EXPECT_EQ(0x80, m_oColour.m_uAlpha);
}

TEST_F(CKShadowSpotTest, ASmoothedDirectionFollowsTheGroundNormalAtItsRate)
{
    m_oCpnt.m_uSmoothDirection = 1;
    m_oCpnt.m_fDirectionRate = 5.0f; // 0.1 a frame
    m_oSpot.Bind(&m_oCpnt, m_pNode.get(), &m_oRequest);
    m_oRequest.m_afGroundNormal[0] = 1.0f;
    m_oRequest.m_afGroundNormal[1] = 0.0f;
    ASSERT_EQ(IKShadow::Drawn, Frame());
    // The first frame still lies along up; the direction then moves 0.1
    // towards x.
    EXPECT_NEAR(1.0f, m_oMatrix.m_vAt.y, 1e-3f);
    ASSERT_EQ(IKShadow::Drawn, Frame());
    const float fX = 0.1f / std::sqrt(2.0f), fY = 1.0f - 0.1f / std::sqrt(2.0f);
    EXPECT_NEAR(fX / std::hypot(fX, fY), m_oMatrix.m_vAt.x, 1e-3f);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_NEAR(1.0f, m_oMatrix.m_vAt.x, 1e-3f);
    // Without the flag the ground normal is taken as it is.
    m_oCpnt.m_uSmoothDirection = 0;
    m_oRequest.m_afGroundNormal[0] = 0.0f;
    m_oRequest.m_afGroundNormal[2] = -1.0f;
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_NEAR(-1.0f, m_oMatrix.m_vAt.z, 1e-3f);
}

TEST_F(CKShadowSpotTest, TheEngineEntityIsSpawnedOnceAndFollowsTheParticle)
{
    KFxFakeEngine oFx;
    KShadowFakeEngine oEngine;
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_EQ((std::vector<std::string>{"Create", "Spawn 1"}), oFx.TakeLog());
    ASSERT_EQ(1u, oFx.m_vSpawns.size());
    EXPECT_EQ(10.0f, oFx.m_vSpawns[0].m_oData.m_v3Position.m_fZ);
    EXPECT_EQ((std::vector<std::string>{"Template", "Find graphic", "Find shader", "Start", "Show", "Place 0 0 950",
                                        "Scale 200 300", "Dirty", "Colour 6 13 25 50"}),
              oEngine.TakeLog());
    // The rotation turns the forward axis onto the ground normal.
    oCQuaternion qExpected;
    qExpected.SetFromDirectionAndUp(oCVec3(0.0f, 1.0f, 0.0f), oCVec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(qExpected.m_fW, oEngine.m_qRotation.m_fW, 1e-5f);
    EXPECT_NEAR(qExpected.m_fX, oEngine.m_qRotation.m_fX, 1e-5f);
    // The same scale is not marked again; a new one is.
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_EQ((std::vector<std::string>{"Show", "Place 0 0 950", "Colour 6 13 25 50"}), oEngine.TakeLog());
    m_oRequest.m_fHeight = 1.0f;
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_EQ((std::vector<std::string>{"Show", "Place 0 0 950", "Scale 100 150", "Dirty", "Colour 6 13 25 50"}),
              oEngine.TakeLog());
    // Not drawn: hidden, no second spawn.
    m_pNode->m_uStamp = 0;
    ASSERT_EQ(IKShadow::NotDrawn, Frame());
    EXPECT_EQ((std::vector<std::string>{"Hide"}), oEngine.TakeLog());
    EXPECT_TRUE(oFx.TakeLog().empty());
    // Release despawns it.
    m_oSpot.Release();
    EXPECT_EQ((std::vector<std::string>{"Despawn 1"}), oFx.TakeLog());
    EXPECT_EQ(nullptr, m_oSpot.m_pEntity);
}

TEST_F(CKShadowSpotTest, WithoutATemplateNoEntityIsSpawnedAndTheSpotAsksAgain)
{
    KFxFakeEngine oFx;
    KShadowFakeEngine oEngine;
    oEngine.m_bTemplate = false;
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_EQ((std::vector<std::string>{"Template"}), oEngine.TakeLog());
    EXPECT_TRUE(oFx.TakeLog().empty());
    // A failed creation is the one attempt.
    oEngine.m_bTemplate = true;
    oFx.m_bCreateFails = true;
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_EQ((std::vector<std::string>{"Template"}), oEngine.TakeLog());
    EXPECT_EQ((std::vector<std::string>{"Create"}), oFx.TakeLog());
    oFx.m_bCreateFails = false;
    ASSERT_EQ(IKShadow::Drawn, Frame());
    EXPECT_TRUE(oEngine.TakeLog().empty());
    EXPECT_TRUE(oFx.TakeLog().empty());
}

// Telescopic bridges: their record and save image, the segments they need,
// the messages, the extending with its segment delay and the retracting in
// reverse order, the flaps, the grounds and the placing at the start.
#include "KSwitchedMecaTestHelpers.h"

#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTeleBridge.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Tools/LegacyRecords/oLegacyDoorRecords.h"

#include <cmath>

namespace
{
constexpr std::uint16_t BridgeRetracted = 5;
constexpr std::uint16_t BridgeExtended = 6;
constexpr float BridgeDt = 0.125f;
constexpr float BridgeFolded = CKHkTeleBridge::FoldedAngle;
constexpr std::uint32_t BridgeSegments(int a_iCount)
{
    return std::uint32_t(a_iCount) << CKHkTeleBridge::SegmentShift;
}
} // namespace

// A bridge of three segments in use (a fourth set up but unused), each with
// a slider, a ground and two flaps: in at depth 0, out at depth 1, sliding
// out at 2 and in at 2 units a second, folding at 2 radians a second, the
// flap spring of stiffness 40 and damping 10.
class KTeleBridgeTest : public KSwitchedMecaTest
{
protected:
    void SetUp() override
    {
        KSwitchedMecaTest::SetUp();
        m_pParts = std::make_unique<SParts>();
        CKHkTeleBridge& b = m_oBridge;
        b.m_u32Flags = BridgeSegments(3) | CKHkTeleBridge::FlagStartsRetracted;
        b.m_pSounds = &m_oSounds;
        b.m_fRetractedDepth = 0.0f;
        b.m_fExtendedDepth = 1.0f;
        b.m_fExtendSpeed = 2.0f;
        b.m_fRetractSpeed = 2.0f;
        b.m_fFoldSpeed = 2.0f;
        b.m_fFlapStiffness = 40.0f;
        b.m_fFlapDamping = 10.0f;
        b.m_u16RetractedEvent = BridgeRetracted;
        b.m_u16ExtendedEvent = BridgeExtended;
        for (int i = 0; i < 4; ++i)
        {
            SParts::SSegment& s = m_pParts->m_aSegments[i];
            b.m_aSegments[i].m_pSlider = &s.m_oSlider;
            b.m_aSegments[i].m_pGround = &s.m_oGround;
            b.m_aSegments[i].m_pFlapA = &s.m_oFlapA;
            b.m_aSegments[i].m_pFlapB = &s.m_oFlapB;
            KMecaSetCollision(&s.m_oGround, false);
            SetNodeMatrixPosition(&s.m_oSlider, {float(i), 0.5f, 0.0f});
        }
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        m_pParts.reset();
        KSwitchedMecaTest::TearDown();
    }
    float Depth(int i) const { return CKHkTeleBridge::GetDepth(m_oBridge.m_aSegments[i]); }
    float Angle(int i) const { return m_oBridge.m_aSegments[i].m_fFlapAngle; }
    bool GroundOn(int i) const { return KMecaCollisionOn(&m_pParts->m_aSegments[i].m_oGround); }
    // Frames of a_fDt seconds; the sounds they played.
    KStrings Frames(int a_iCount, float a_fDt = BridgeDt)
    {
        for (int i = 0; i < a_iCount; ++i)
            m_oBridge.UpdateBy(a_fDt);
        return Sounds();
    }

    struct SParts
    {
        struct SSegment
        {
            CSGLeaf m_oSlider;
            CDynamicGround m_oGround;
            CSGLeaf m_oFlapA;
            CSGLeaf m_oFlapB;
        };
        SSegment m_aSegments[4];
    };
    std::unique_ptr<SParts> m_pParts;
    CKHkTeleBridge m_oBridge;
};

TEST_F(KTeleBridgeTest, TheRecordLoadsItsSegmentsAndSavesBackItsOwnFields)
{
    // The objects the record names: 0x100 a kept object, 0x101 the sounds,
    // then per segment slider, ground, flap A, flap B.
    KTestReader oReader;
    oReader.m_vObjects = {&m_pParts->m_aSegments[3].m_oSlider, &m_oSounds};
    for (int i = 0; i < 3; ++i)
    {
        SParts::SSegment& s = m_pParts->m_aSegments[i];
        for (IKBaseClass* p : {static_cast<IKBaseClass*>(&s.m_oSlider), static_cast<IKBaseClass*>(&s.m_oGround),
                               static_cast<IKBaseClass*>(&s.m_oFlapA), static_cast<IKBaseClass*>(&s.m_oFlapB)})
            oReader.m_vObjects.push_back(p);
    }
    oSLegacyTeleBridgeRecord oRecord;
    oRecord.m_oHook.m_uFlags = BridgeSegments(3) | CKHkTeleBridge::FlagStartsRetracted | 0x3;
    oRecord.m_uExtra = 0x100;
    oRecord.m_uSounds = 0x101;
    oRecord.m_fSegmentDelay = 0.5f;
    oRecord.m_fRetractSpeed = 4.0f;
    oRecord.m_fExtendSpeed = 2.0f;
    oRecord.m_fRetractedDepth = 0.0f;
    oRecord.m_fExtendedDepth = 1.0f;
    oRecord.m_fFoldSpeed = 3.0f;
    oRecord.m_fFlapStiffness = 40.0f;
    oRecord.m_fFlapDamping = 10.0f;
    oRecord.m_uRetractedEvent = 0x0105;
    oRecord.m_uExtendedEvent = 0x0206;
    for (std::uint32_t i = 0; i < 3; ++i)
        for (std::uint32_t j = 0; j < 4; ++j)
            oRecord.m_aauSegments[i][j] = 0x102 + 4 * i + j;
    const std::vector<std::uint8_t> vRecord = oLegacyTeleBridgeData(oRecord);
    // After the hook: the kept reference, the sounds, eight floats (delay,
    // retracting and extending speed, retracted and extended depth, folding
    // speed, stiffness, damping), the two events, then 24 references.
    std::vector<std::uint8_t> vOwn = {0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F,
                                      0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00,
                                      0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x20, 0x42,
                                      0x00, 0x00, 0x20, 0x41, 0x05, 0x01, 0x06, 0x02,
                                      0x02, 0x01, 0x00, 0x00, 0x03, 0x01, 0x00, 0x00, 0x04, 0x01, 0x00, 0x00,
                                      0x05, 0x01, 0x00, 0x00};
    for (std::uint32_t u = 0x106; u < 0x10E; ++u)
        vOwn.insert(vOwn.end(), {std::uint8_t(u), 0x01, 0x00, 0x00});
    vOwn.resize(std::size_t(CKHkTeleBridge::RecordSize), 0xFF);
    ASSERT_EQ(std::size_t(IKHook::RecordSize + CKHkTeleBridge::RecordSize), vRecord.size());
    EXPECT_EQ(vOwn, std::vector<std::uint8_t>(vRecord.begin() + IKHook::RecordSize, vRecord.end()));

    const auto LoadRecord = [&](const std::vector<std::uint8_t>& a_rBytes, CKHkTeleBridge& a_rBridge) {
        KMemBytes oIn(a_rBytes);
        oIn.m_oFile.SetReader(&oReader);
        return a_rBridge.Load(&oIn.m_oFile, KSaveLevel);
    };
    CKHkTeleBridge oBridge;
    ASSERT_EQ(1, LoadRecord(vRecord, oBridge));
    for (std::uint32_t uWord : {7106u, 3458u, 2u, 12u})
        EXPECT_TRUE(oBridge.IsKindOf(uWord)) << uWord;
    EXPECT_EQ(111, oBridge.GetClassId());
    // Bit 2: the state starts retracted.
    EXPECT_EQ(CKHkTeleBridge::StateRetracted, oBridge.GetState());
    EXPECT_EQ(3, oBridge.GetSegmentCount());
    EXPECT_EQ(&m_pParts->m_aSegments[3].m_oSlider, oBridge.m_pExtraRef);
    EXPECT_EQ(&m_oSounds, oBridge.m_pSounds);
    EXPECT_EQ(0.5f, oBridge.m_fSegmentDelay);
    EXPECT_EQ(4.0f, oBridge.m_fRetractSpeed);
    EXPECT_EQ(3.0f, oBridge.m_fFoldSpeed);
    EXPECT_EQ(40.0f, oBridge.m_fFlapStiffness);
    EXPECT_EQ(10.0f, oBridge.m_fFlapDamping);
    EXPECT_EQ(0x0105, oBridge.m_u16RetractedEvent);
    EXPECT_EQ(0x0206, oBridge.m_u16ExtendedEvent);
    EXPECT_EQ(&m_pParts->m_aSegments[2].m_oGround, oBridge.m_aSegments[2].m_pGround);
    EXPECT_EQ(&m_pParts->m_aSegments[1].m_oFlapB, oBridge.m_aSegments[1].m_pFlapB);
    EXPECT_EQ(nullptr, oBridge.m_aSegments[3].m_pSlider);
    oBridge.m_pNode = &m_pParts->m_aSegments[3].m_oFlapA;
    EXPECT_EQ(1, oBridge.Prepare(KSaveLevel));
    KTestWriter oWriter;
    oWriter.m_vObjects = oReader.m_vObjects;
    {
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        EXPECT_EQ(1, oBridge.Save(&oOut.m_oFile, KSaveLevel));
        EXPECT_EQ(vOwn, oOut.Used());
    }
    // Without bit 2 it starts extended; six segments are the most.
    oRecord.m_oHook.m_uFlags = BridgeSegments(6);
    EXPECT_EQ(1, LoadRecord(oLegacyTeleBridgeData(oRecord), oBridge));
    EXPECT_EQ(CKHkTeleBridge::StateExtended, oBridge.GetState());
    EXPECT_EQ(6, oBridge.GetSegmentCount());

    // Damaged records.
    struct SCase
    {
        const char* m_pWhat;
        std::vector<std::uint8_t> m_vBytes;
    };
    std::vector<SCase> vCases = {{"cut in the hook", {vRecord.begin(), vRecord.begin() + 8}},
                                 {"cut in the floats", {vRecord.begin(), vRecord.begin() + 40}},
                                 {"cut in the last segment", {vRecord.begin(), vRecord.end() - 1}}};
    oRecord.m_oHook.m_uFlags = BridgeSegments(7);
    vCases.push_back({"seven segments in use", oLegacyTeleBridgeData(oRecord)});
    oRecord.m_oHook.m_uFlags = BridgeSegments(3);
    // By the word of the bridge's part: sounds that are a leaf, a slider
    // that is the sound list, a ground that is a leaf, a flap that is a
    // ground.
    for (auto [pWhat, iWord, uValue] : {std::tuple{"sounds", 1, 0x100u}, std::tuple{"slider", 11, 0x101u},
                                        std::tuple{"ground", 12, 0x100u}, std::tuple{"flap", 13, 0x103u}})
    {
        std::vector<std::uint8_t> v = vRecord;
        v[std::size_t(IKHook::RecordSize + 4 * iWord)] = std::uint8_t(uValue);
        vCases.push_back({pWhat, v});
    }
    for (const SCase& c : vCases)
    {
        CKHkTeleBridge oBack;
        EXPECT_EQ(0, LoadRecord(c.m_vBytes, oBack)) << c.m_pWhat;
    }
    // Kind 0 registers the bridge first, kind 4 only the bridge.
    oGetLegacyYellowPages()->SetSavingManager(&oWriter);
    oBridge.DeclareSave(KSaveLevel);
    ASSERT_FALSE(oWriter.m_vRegistered.empty());
    EXPECT_EQ(&oBridge, oWriter.m_vRegistered.front().first);
    const std::size_t uLevel = oWriter.m_vRegistered.size();
    oBridge.DeclareSave(KSaveCheckpoint);
    oBridge.DeclareSave(KSaveGame);
    oGetLegacyYellowPages()->SetSavingManager(nullptr);
    EXPECT_EQ(uLevel + 1, oWriter.m_vRegistered.size());
}

TEST_F(KTeleBridgeTest, EveryUsedSegmentNeedsItsFourParts)
{
    CSGBranch oNode;
    m_oBridge.m_pNode = &oNode;
    EXPECT_EQ(1, m_oBridge.Prepare(KSaveLevel));
    struct SCase
    {
        const char* m_pWhat;
        void (*m_pfnDrop)(CKHkTeleBridge::SSegment&);
    };
    const SCase aCases[] = {
        {"slider", [](CKHkTeleBridge::SSegment& r) { r.m_pSlider = nullptr; }},
        {"ground", [](CKHkTeleBridge::SSegment& r) { r.m_pGround = nullptr; }},
        {"flap A", [](CKHkTeleBridge::SSegment& r) { r.m_pFlapA = nullptr; }},
        {"flap B", [](CKHkTeleBridge::SSegment& r) { r.m_pFlapB = nullptr; }},
    };
    for (const SCase& c : aCases)
    {
        CKHkTeleBridge oDamaged = m_oBridge;
        c.m_pfnDrop(oDamaged.m_aSegments[2]);
        EXPECT_EQ(0, oDamaged.Prepare(KSaveLevel)) << c.m_pWhat;
        EXPECT_NE(std::string::npos, KFrameworkLastError().find(c.m_pWhat)) << KFrameworkLastError();
        EXPECT_EQ(1, oDamaged.Prepare(KSaveCheckpoint)) << c.m_pWhat;
        // An unused segment needs nothing.
        CKHkTeleBridge oUnused = m_oBridge;
        c.m_pfnDrop(oUnused.m_aSegments[3]);
        EXPECT_EQ(1, oUnused.Prepare(KSaveLevel)) << c.m_pWhat;
    }
}

TEST_F(KTeleBridgeTest, TheSaveImageIsTheStateAndOtherStatesFailTheLoad)
{
    for (int iState = 0; iState < CKHkTeleBridge::StateCount; ++iState)
    {
        m_oBridge.SetState(iState);
        KMemBytes oOut({});
        EXPECT_EQ(1, m_oBridge.Save(&oOut.m_oFile, KSaveCheckpoint));
        EXPECT_EQ(std::vector<std::uint8_t>{std::uint8_t(iState)}, oOut.Used());
        CKHkTeleBridge oBack;
        oBack.m_u32Flags = BridgeSegments(2) | CKHkTeleBridge::StateRetracting;
        KMemBytes oIn(oOut.Used());
        EXPECT_EQ(1, oBack.Load(&oIn.m_oFile, KSaveCheckpoint));
        EXPECT_EQ(iState, oBack.GetState());
        EXPECT_EQ(2, oBack.GetSegmentCount());
    }
    for (const std::vector<std::uint8_t>& v : {std::vector<std::uint8_t>{4}, std::vector<std::uint8_t>{0xFF},
                                               std::vector<std::uint8_t>{}})
    {
        CKHkTeleBridge oBack;
        oBack.SetState(CKHkTeleBridge::StateExtending);
        KMemBytes oIn(v);
        EXPECT_EQ(0, oBack.Load(&oIn.m_oFile, KSaveCheckpoint));
        EXPECT_EQ(CKHkTeleBridge::StateExtending, oBack.GetState());
    }
}

TEST_F(KTeleBridgeTest, MessagesExtendRetractAndToggle)
{
    struct SCase
    {
        int m_iFrom, m_iMessage, m_iTo;
        bool m_bDelayStarts;
    };
    using B = CKHkTeleBridge;
    const SCase aCases[] = {
        {B::StateExtended, 0x0900, B::StateRetracting, false},  {B::StateExtending, 0x0900, B::StateRetracting, false},
        {B::StateRetracted, 0x0900, B::StateRetracted, false},  {B::StateRetracting, 0x0900, B::StateRetracting, false},
        {B::StateRetracted, 0x0901, B::StateExtending, true},   {B::StateRetracting, 0x0901, B::StateExtending, true},
        {B::StateExtending, 0x0901, B::StateExtending, false},  {B::StateExtended, 0x0901, B::StateExtended, false},
        {B::StateRetracted, 0x0902, B::StateExtending, true},   {B::StateRetracting, 0x0902, B::StateExtending, true},
        {B::StateExtended, 0x0902, B::StateRetracting, false},  {B::StateExtending, 0x0902, B::StateRetracting, false},
    };
    m_oBridge.m_fSegmentDelay = 0.75f;
    for (const SCase& c : aCases)
    {
        m_oBridge.SetState(c.m_iFrom);
        m_oBridge.m_fDelayTimer = 0.25f;
        EXPECT_EQ(0, m_oBridge.OnMessage(c.m_iMessage, nullptr)) << c.m_iFrom << std::hex << " " << c.m_iMessage;
        EXPECT_EQ(c.m_iTo, m_oBridge.GetState()) << c.m_iFrom << std::hex << " " << c.m_iMessage;
        EXPECT_EQ(c.m_bDelayStarts ? 0.75f : 0.25f, m_oBridge.m_fDelayTimer) << c.m_iFrom << std::hex << " " << c.m_iMessage;
    }
    for (int iMessage : {0x0903, 0x090A, 0x090D, 0x0A01})
        EXPECT_EQ(1, m_oBridge.OnMessage(iMessage, nullptr)) << std::hex << iMessage;
    // Extending from retracted switches the used grounds on at once, from
    // retracting they are on already.
    m_oBridge.SetState(CKHkTeleBridge::StateRetracted);
    m_oBridge.OnMessage(0x0901, nullptr);
    EXPECT_TRUE(GroundOn(0) && GroundOn(1) && GroundOn(2));
    EXPECT_FALSE(GroundOn(3));
    // With no segment in use the bridge arrives at once.
    m_oBridge.m_u32Flags = CKHkTeleBridge::StateExtending;
    m_oBridge.m_fDelayTimer = 0.0f;
    Frames(1);
    EXPECT_EQ(CKHkTeleBridge::StateExtended, m_oBridge.GetState());
    EXPECT_EQ(std::vector<int>{BridgeExtended}, Raised());
    m_oBridge.OnMessage(0x0900, nullptr);
    Frames(1);
    EXPECT_EQ(CKHkTeleBridge::StateRetracted, m_oBridge.GetState());
    EXPECT_EQ(std::vector<int>{BridgeRetracted}, Raised());
}

TEST_F(KTeleBridgeTest, SegmentsLeaveOneDelayAfterTheOneBeforeArrives)
{
    m_oBridge.m_fSegmentDelay = 0.5f;
    m_oBridge.OnStart();
    EXPECT_EQ(KStrings{}, Frames(2));
    EXPECT_FALSE(GroundOn(0) || GroundOn(1) || GroundOn(2));
    EXPECT_EQ(0, m_oBridge.OnMessage(0x0901, nullptr));
    // Each segment: four frames of delay, then a quarter a frame out; the
    // delay of the next one starts when it arrives, even on a frame's end.
    for (int iSegment = 0; iSegment < 3; ++iSegment)
    {
        EXPECT_EQ(KStrings{}, Frames(4)) << iSegment;
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(iSegment > i ? 1.0f : 0.0f, Depth(i)) << iSegment << " " << i;
        EXPECT_EQ(KStrings{"Sound(0)"}, Frames(1)) << iSegment;
        EXPECT_FLOAT_EQ(0.25f, Depth(iSegment));
        EXPECT_EQ(BridgeFolded, Angle(iSegment));
        EXPECT_EQ(KStrings{}, Frames(iSegment < 2 ? 3 : 2)) << iSegment;
        EXPECT_EQ(std::vector<int>{}, Raised());
        EXPECT_EQ(CKHkTeleBridge::StateExtending, m_oBridge.GetState());
        EXPECT_TRUE(GroundOn(0) && GroundOn(1) && GroundOn(2));
    }
    EXPECT_FLOAT_EQ(1.0f, Depth(1));
    // Out: its flaps fall from folded towards flat.
    EXPECT_EQ(0.0f, m_oBridge.m_aSegments[1].m_fFlapTarget);
    EXPECT_LT(Angle(1), BridgeFolded);
    EXPECT_FLOAT_EQ(0.75f, Depth(2));
    // The third arrives within a longer frame, with time to spare: the
    // extended event then, once.
    Frames(1, 0.2f);
    EXPECT_FLOAT_EQ(1.0f, Depth(2));
    EXPECT_EQ(CKHkTeleBridge::StateExtended, m_oBridge.GetState());
    EXPECT_EQ(std::vector<int>{BridgeExtended}, Raised());
    EXPECT_EQ(KStrings{}, Frames(20));
    EXPECT_EQ(std::vector<int>{}, Raised());
    // The springs have settled the flaps flat.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0.0f, Angle(i)) << i;
        EXPECT_EQ(1.0f, KMecaNodeMatrix(&m_pParts->m_aSegments[i].m_oFlapA)->m_vRight.x) << i;
    }
}

TEST_F(KTeleBridgeTest, ARetractWhileTheSecondSlidesOutReversesFromTheLast)
{
    m_oBridge.m_fSegmentDelay = 1.5f;
    m_oBridge.OnStart();
    m_oBridge.OnMessage(0x0901, nullptr);
    // Twelve frames of delay, four out: the first is out; twelve more of
    // delay while its flaps settle flat, two more: the second is half out.
    Frames(16);
    EXPECT_FLOAT_EQ(1.0f, Depth(0));
    Frames(12);
    EXPECT_EQ(0.0f, Angle(0));
    Frames(2);
    EXPECT_FLOAT_EQ(0.5f, Depth(1));
    const GfxMatrix& rFlapA = *KMecaNodeMatrix(&m_pParts->m_aSegments[1].m_oFlapA);
    const GfxMatrix& rFlapB = *KMecaNodeMatrix(&m_pParts->m_aSegments[1].m_oFlapB);
    EXPECT_NEAR(1.0f, rFlapA.m_vRight.y, 1e-6f); // folded: a quarter turn about the depth axis
    EXPECT_NEAR(-1.0f, rFlapA.m_vUp.x, 1e-6f);
    EXPECT_NEAR(-1.0f, rFlapB.m_vRight.y, 1e-6f);
    EXPECT_EQ(1.0f, rFlapA.m_vAt.z);
    EXPECT_EQ(0, m_oBridge.OnMessage(0x0900, nullptr));
    // The third is in already; the second, its flaps folded, slides back.
    EXPECT_EQ(KStrings{}, Frames(1));
    EXPECT_FLOAT_EQ(0.25f, Depth(1));
    EXPECT_EQ(KStrings{}, Frames(1));
    EXPECT_FLOAT_EQ(0.0f, Depth(1));
    EXPECT_FLOAT_EQ(1.0f, Depth(0));
    // Then the first folds its flat flaps (the fold sound), a quarter radian
    // a frame, and slides in with what is left of the frame it finishes.
    EXPECT_EQ(KStrings{"Sound(1)"}, Frames(1));
    EXPECT_FLOAT_EQ(0.25f, Angle(0));
    EXPECT_EQ(0.25f, m_oBridge.m_aSegments[0].m_fFlapTarget);
    EXPECT_EQ(KStrings{}, Frames(5));
    EXPECT_FLOAT_EQ(1.5f, Angle(0));
    EXPECT_FLOAT_EQ(1.0f, Depth(0));
    Frames(1);
    EXPECT_EQ(BridgeFolded, Angle(0));
    const float fLeft = BridgeDt - (BridgeFolded - 1.5f) / 2.0f;
    EXPECT_NEAR(1.0f - 2.0f * fLeft, Depth(0), 1e-5f);
    Frames(3);
    EXPECT_EQ(std::vector<int>{}, Raised());
    EXPECT_TRUE(GroundOn(0) && GroundOn(1) && GroundOn(2));
    EXPECT_EQ(CKHkTeleBridge::StateRetracting, m_oBridge.GetState());
    // In, with time to spare: the retracted event, and the grounds go off.
    Frames(1);
    EXPECT_EQ(0.0f, Depth(0));
    EXPECT_EQ(CKHkTeleBridge::StateRetracted, m_oBridge.GetState());
    EXPECT_EQ(std::vector<int>{BridgeRetracted}, Raised());
    EXPECT_FALSE(GroundOn(0) || GroundOn(1) || GroundOn(2));
    Frames(2);
    EXPECT_EQ(std::vector<int>{}, Raised());
    // A slider keeps its other coordinates.
    EXPECT_EQ(0.5f, KMecaNodeMatrix(&m_pParts->m_aSegments[0].m_oSlider)->m_vPos.y);
    EXPECT_EQ(2.0f, KMecaNodeMatrix(&m_pParts->m_aSegments[2].m_oSlider)->m_vPos.x);
}

TEST_F(KTeleBridgeTest, StartingPlacesTheSegmentsForTheStateAndStoppingGoesBackToTheStartState)
{
    struct SCase
    {
        int m_iState, m_iCount;
        float m_afDepth[4];
        float m_afFlaps[4];
    };
    using B = CKHkTeleBridge;
    const SCase aCases[] = {
        {B::StateRetracted, 3, {0.0f, 0.0f, 0.0f, 9.0f}, {BridgeFolded, BridgeFolded, BridgeFolded, 7.0f}},
        {B::StateExtended, 3, {1.0f, 1.0f, 1.0f, 9.0f}, {0.0f, 0.0f, 0.0f, 7.0f}},
        {B::StateExtending, 1, {0.5f, 9.0f, 9.0f, 9.0f}, {BridgeFolded, 7.0f, 7.0f, 7.0f}},
        {B::StateRetracting, 1, {0.5f, 9.0f, 9.0f, 9.0f}, {BridgeFolded, 7.0f, 7.0f, 7.0f}},
        {B::StateExtending, 4, {1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, BridgeFolded, BridgeFolded}},
        {B::StateRetracting, 3, {1.0f, 0.0f, 0.0f, 9.0f}, {0.0f, BridgeFolded, BridgeFolded, 7.0f}},
    };
    for (const SCase& c : aCases)
    {
        for (int i = 0; i < 4; ++i)
        {
            CKHkTeleBridge::SSegment& s = m_oBridge.m_aSegments[i];
            CKHkTeleBridge::SetDepth(s, 9.0f);
            s.m_fFlapAngle = s.m_fFlapTarget = 7.0f;
            s.m_fFlapSpeed = 3.0f;
        }
        m_oBridge.m_u32Flags = BridgeSegments(c.m_iCount) | std::uint32_t(c.m_iState);
        m_oBridge.OnStart();
        for (int i = 0; i < 4; ++i)
        {
            const CKHkTeleBridge::SSegment& s = m_oBridge.m_aSegments[i];
            EXPECT_EQ(c.m_afDepth[i], Depth(i)) << c.m_iState << " " << c.m_iCount << " " << i;
            EXPECT_EQ(c.m_afFlaps[i], s.m_fFlapAngle) << c.m_iState << " " << c.m_iCount << " " << i;
            EXPECT_EQ(c.m_afFlaps[i], s.m_fFlapTarget) << c.m_iState << " " << c.m_iCount << " " << i;
            EXPECT_EQ(i < c.m_iCount ? 0.0f : 3.0f, s.m_fFlapSpeed) << c.m_iState << " " << c.m_iCount << " " << i;
        }
        // Stopping: the start state by bit 2.
        m_oBridge.OnStop();
        EXPECT_EQ(CKHkTeleBridge::StateExtended, m_oBridge.GetState());
        m_oBridge.m_u32Flags |= CKHkTeleBridge::FlagStartsRetracted | std::uint32_t(c.m_iState);
        m_oBridge.OnStop();
        EXPECT_EQ(CKHkTeleBridge::StateRetracted, m_oBridge.GetState());
    }
    // An extended bridge keeps its flaps on their spring: pushed off flat,
    // they swing back and settle.
    m_oBridge.m_u32Flags = BridgeSegments(3) | CKHkTeleBridge::StateExtended;
    m_oBridge.OnStart();
    m_oBridge.m_aSegments[0].m_fFlapAngle = 0.5f;
    Frames(1);
    EXPECT_LT(Angle(0), 0.5f);
    EXPECT_FLOAT_EQ(std::cos(Angle(0)), KMecaNodeMatrix(&m_pParts->m_aSegments[0].m_oFlapA)->m_vRight.x);
    EXPECT_FLOAT_EQ(-std::sin(Angle(0)), KMecaNodeMatrix(&m_pParts->m_aSegments[0].m_oFlapB)->m_vRight.y);
    Frames(30);
    EXPECT_EQ(0.0f, Angle(0));
    EXPECT_EQ(0.0f, m_oBridge.m_aSegments[0].m_fFlapSpeed);
}

/*
 * Drives mechanisms, their lives and the mechanism group through direct calls and numbered
 * messages, then compares the text record of the calls they made. Most tests share one scene built
 * by the fixture: two mechanisms, each linked to its own life, and a group with a marker, two icon
 * nodes and a sound list. Reading the record empties it, so each check covers only what happened
 * since the previous one, and set-up steps often drop the record first. The last two tests build
 * their own groups, because there a callback clears or deletes the group while one of its methods
 * is still running.
 */
#include "KMecaTestHelpers.h"

#include <cmath>
#include <functional>
#include <utility>

namespace
{
// Takes the whole record but keeps only entries that begin with Meca or Sound; rfind with position
// 0 tries the start of the text only. Entries of other kinds are lost to later checks too.
KStrings MecaCalls()
{
    KStrings v;
    for (const std::string& r : KTakeRecordedCalls())
        if (r.rfind("Meca", 0) == 0 || r.rfind("Sound", 0) == 0)
            v.push_back(r);
    return v;
}

// The message parameter is a void pointer, so the sector number travels as the pointer's own
// value. It points at nothing and must not be dereferenced.
void* SectorParameter(int a_iSector)
{
    return reinterpret_cast<void*>(std::uintptr_t(a_iSector));
}
} // namespace

TEST_F(KMecaTest, ALifeRunsItsHookFromStartOnlyInNoSectorAndStopDeactivatesOnlyThere)
{
    struct SCase
    {
        int m_iSector;
        KStrings m_vStart, m_vUpdate, m_vStop;
        bool m_bRunningAfterStop;
    };
    // Sector 254 is the "no sector" value: there Start also activates the hook and Update reaches
    // it. Sector 0 is in the table because it counts as an ordinary sector, not as none.
    const SCase aCases[] = {
        {254, {"Meca0.OnStart", "Meca0.Activate"}, {"Meca0.Update"}, {"Meca0.OnStop", "Meca0.Deactivate"}, false},
        {5, {"Meca0.OnStart"}, {}, {"Meca0.OnStop"}, false},
        {0, {"Meca0.OnStart"}, {}, {"Meca0.OnStop"}, false},
    };
    KMecaTestTime oTime;
    for (const SCase& c : aCases)
    {
        CKHkMecaLife& rLife = Life(0);
        // The rows share one life, and SetSector replaces only the sector bits, so a running bit
        // left by an earlier row would otherwise survive.
        rLife.m_u32Flags = 0;
        SetSector(rLife, c.m_iSector);
        KTakeRecordedCalls();
        rLife.Start();
        EXPECT_EQ(c.m_vStart, MecaCalls()) << c.m_iSector;
        rLife.Update(&oTime);
        EXPECT_EQ(c.m_vUpdate, MecaCalls()) << c.m_iSector;
        rLife.Stop();
        EXPECT_EQ(c.m_vStop, MecaCalls()) << c.m_iSector;
        // False in all rows for two reasons: in sector 254 Stop switched the life off, while in
        // sectors 5 and 0 Start never switched it on.
        EXPECT_EQ(c.m_bRunningAfterStop, rLife.IsRunning()) << c.m_iSector;
    }
    // A life of a sector that its sector's message set running keeps the
    // bit through Stop.
    SetSector(Life(0), 5);
    Life(0).SetRunning(true);
    KTakeRecordedCalls();
    Life(0).Stop();
    EXPECT_TRUE(Life(0).IsRunning());
    EXPECT_EQ(KStrings({"Meca0.OnStop"}), MecaCalls());
    Life(0).Pause();
    Life(0).Resume();
    Life(0).Restart();
    EXPECT_EQ(KStrings({"Meca0.OnPause", "Meca0.OnResume", "Meca0.OnRestart"}), MecaCalls());
    EXPECT_EQ(11, Life(0).GetGroupClassId());
}

TEST_F(KMecaTest, SectorMessagesSwitchOnlyTheHooksOfExactlyThatSector)
{
    Group().AddHook(&Meca(1));
    Group().AddHook(&Meca(0));
    SetSector(Life(0), 5);
    SetSector(Life(1), 254);
    KMecaTestTime oTime;
    struct SCase
    {
        int m_iMessage, m_iSector;
        KStrings m_vCalls;
        bool m_bRunning0, m_bRunning1;
    };
    // The rows run in order on the same two lives, so the running states carry over: life 0 goes
    // on in row two and stays on in row three while life 1 joins it, then each goes off by its own
    // sector's message. Rows for sectors 4 and 6 match no life and must change nothing. 254 is
    // matched like any other number here.
    const SCase aCases[] = {
        {0x1202, 4, {}, false, false},
        {0x1202, 5, {"Meca0.Activate"}, true, false},
        {0x1202, 254, {"Meca1.Activate"}, true, true},
        {0x1203, 5, {"Meca0.Deactivate"}, false, true},
        {0x1203, 6, {}, false, true},
        {0x1203, 254, {"Meca1.Deactivate"}, false, false},
    };
    for (const SCase& c : aCases)
    {
        EXPECT_EQ(0, Group().OnMessage(c.m_iMessage, SectorParameter(c.m_iSector)));
        EXPECT_EQ(c.m_vCalls, MecaCalls()) << std::hex << c.m_iMessage << " " << std::dec << c.m_iSector;
        EXPECT_EQ(c.m_bRunning0, Life(0).IsRunning());
        EXPECT_EQ(c.m_bRunning1, Life(1).IsRunning());
    }
    // The last row left both lives off. Switching sector 5 on again makes life 0 the only running
    // one, so of the two updates below just one reaches its hook.
    Group().OnMessage(0x1202, SectorParameter(5));
    MecaCalls();
    Life(0).Update(&oTime);
    Life(1).Update(&oTime);
    EXPECT_EQ(KStrings({"Meca0.Update"}), MecaCalls());
    EXPECT_EQ(1, Group().OnMessage(0x1204, nullptr));
    EXPECT_EQ(0, Group().OnMessage(0x0904, nullptr));
}

TEST_F(KMecaTest, SelectMessagesAnswerForTheirFamilyAndSelectOnlyASelectableMechanism)
{
    struct SCase
    {
        int m_iMessage;
        bool m_bSelectable, m_bNow;
        int m_iAnswer, m_iIcon;
    };
    // Icon 15 means nothing is selected. The first four messages answer 1 and select nothing even
    // though the mechanism is willing. The next rows answer 0 but are refused, first by
    // m_bSelectable and then by m_bNow. The last three select, each message with its own icon: 0,
    // 14 and 10. The fixture has no node for icon 10, and the selection stands all the same.
    const SCase aCases[] = {
        {0x090C, true, true, 1, 15},  {0x091C, true, true, 1, 15},  {0x0905, true, true, 1, 15},
        {0x0300, true, true, 1, 15},  {0x090D, false, true, 0, 15}, {0x091B, false, true, 0, 15},
        {0x090A, false, true, 0, 15}, {0x090D, true, false, 0, 15}, {0x090D, true, true, 0, 0},
        {0x091B, true, true, 0, 14},  {0x0917, true, true, 0, 10},
    };
    for (const SCase& c : aCases)
    {
        Meca(0).m_bSelectable = c.m_bSelectable;
        Meca(0).m_bNow = c.m_bNow;
        EXPECT_EQ(c.m_iAnswer, Meca(0).OnMessage(c.m_iMessage, nullptr)) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_iIcon, Group().GetSelectedIcon()) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_iIcon == 15 ? nullptr : &Meca(0), Group().m_pSelectedMeca);
        // Puts the shared group back to "nothing selected" by hand for the next row, without the
        // sound and hiding of ReleaseSelection. Setting all icon bits makes the icon read 15
        // again.
        Group().m_pSelectedMeca = nullptr;
        Group().m_u32MarkerFlags |= CKGrpMeca::IconMask;
    }
}

TEST_F(KMecaTest, ASecondMechanismWaitsUntilTheFirstReleasesTheMarker)
{
    Meca(0).m_bSelectable = Meca(1).m_bSelectable = true;
    // Hidden beforehand so that the visible marker checked below can only come from the selection.
    KMecaShowNode(&m_pScene->m_oMarker, false);
    EXPECT_EQ(0, Meca(0).OnMessage(0x091B, nullptr));
    EXPECT_EQ(KStrings({"Meca0.OnSelected", "Sound(0)"}), MecaCalls());
    // Message 0x091B picks icon 14, and the fixture put m_aoIcons[1] in that entry.
    EXPECT_EQ(&m_pScene->m_aoIcons[1], m_pScene->m_oBranch.m_pFirstChild);
    EXPECT_FALSE(m_pScene->m_oMarker.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(m_pScene->m_oBranch.m_uFlags & CSGLeaf::FlagHidden);

    // Meca 1 does not hold the marker, so neither its request to select nor its request to release
    // has an effect: no call, no sound, and the first selection keeps its icon.
    EXPECT_EQ(0, Meca(1).OnMessage(0x090D, nullptr));
    EXPECT_EQ(0, Meca(1).OnMessage(0x090A, nullptr));
    EXPECT_EQ(KStrings(), MecaCalls());
    EXPECT_EQ(&Meca(0), Group().m_pSelectedMeca);
    EXPECT_EQ(14, Group().GetSelectedIcon());

    // The same 0x090A now comes from the holder and undoes every part of the selection: the icon
    // node is unhung and both marker nodes are hidden, which frees the marker for the other
    // mechanism.
    EXPECT_EQ(0, Meca(0).OnMessage(0x090A, nullptr));
    EXPECT_EQ(KStrings({"Meca0.OnDeselected", "Sound(1)"}), MecaCalls());
    EXPECT_EQ(nullptr, m_pScene->m_oBranch.m_pFirstChild);
    EXPECT_TRUE(m_pScene->m_oMarker.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(m_pScene->m_oBranch.m_uFlags & CSGLeaf::FlagHidden);

    EXPECT_EQ(0, Meca(1).OnMessage(0x090D, nullptr));
    EXPECT_EQ(KStrings({"Meca1.OnSelected", "Sound(0)"}), MecaCalls());
    EXPECT_EQ(&m_pScene->m_aoIcons[0], m_pScene->m_oBranch.m_pFirstChild);
    EXPECT_EQ(0, Group().GetSelectedIcon());
}

TEST_F(KMecaTest, ReleasingWithNothingSelectedStillHidesTheMarkerAndPlaysTheReleaseSound)
{
    // The release does not depend on a selection being there; the only thing missing from the
    // record is an OnDeselected call, as there is no mechanism to tell.
    Group().ReleaseSelection();
    EXPECT_EQ(KStrings({"Sound(1)"}), MecaCalls());
    EXPECT_TRUE(m_pScene->m_oMarker.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(15, Group().GetSelectedIcon());
    // Without a sound list or marker nodes nothing is reached.
    Group().m_pSounds = nullptr;
    // With the sound list and both marker nodes null, selecting and releasing must still keep
    // m_pSelectedMeca right.
    Group().m_pMarkerBranch = nullptr;
    Group().m_pMarkerNode = nullptr;
    Meca(0).m_bSelectable = true;
    EXPECT_EQ(0, Meca(0).OnMessage(0x090D, nullptr));
    EXPECT_EQ(&Meca(0), Group().m_pSelectedMeca);
    Group().ReleaseSelection();
    EXPECT_EQ(nullptr, Group().m_pSelectedMeca);
}

TEST_F(KMecaTest, TheSpinAngleStaysInOneTurnAndTheTwoNodesTurnOppositeWays)
{
    CSGLeaf& rSpin0 = m_pScene->m_aoIcons[0];
    CSGLeaf& rSpin1 = m_pScene->m_aoIcons[1];
    // The two icon leaves serve as spin nodes here, so they are taken out of the icon table to
    // keep each leaf in one role.
    Group().m_apMarkerIcon[0] = Group().m_apMarkerIcon[14] = nullptr;
    Group().m_apSpinNode[0] = &rSpin0;
    Group().m_apSpinNode[1] = &rSpin1;
    KMecaTestTime oTime;
    // Not hung under a node: nothing turns.
    Group().UpdateGroup(&oTime.Step(0.1f));
    EXPECT_EQ(0.0f, Group().m_fSpinAngle);
    // Only the second spin node is hung under a parent, and that is enough for both nodes to turn,
    // as the matrix checks below show.
    m_pScene->m_oBranch.AddChild(&rSpin1);
    for (float fDt : {0.02f, 0.1f, 0.0999f})
    {
        // Restarts the group's angle together with the expected one. The node matrices keep the
        // previous step's turn, so the checks after the loop also show that the matrices are built
        // from the angle and not added to.
        Group().m_fSpinAngle = 0.0f;
        float fExpected = 0.0f;
        for (int i = 0; i < 400; ++i)
        {
            Group().UpdateGroup(&oTime.Step(fDt));
            fExpected += fDt;
            // One subtraction is enough, because a step of at most 0.1 cannot pass a whole turn.
            // With a turn of about 6.283, 400 steps of 0.1 add up to 40, which is six turns and a
            // rest of about 2.30.
            if (fExpected >= CKGrpMeca::FullTurn)
                fExpected -= CKGrpMeca::FullTurn;
            ASSERT_GE(Group().m_fSpinAngle, 0.0f) << fDt << " " << i;
            ASSERT_LT(Group().m_fSpinAngle, CKGrpMeca::FullTurn) << fDt << " " << i;
            ASSERT_NEAR(fExpected, Group().m_fSpinAngle, 1e-3f);
        }
        const float fAngle = Group().m_fSpinAngle;
        const GfxMatrix& r0 = rSpin0.GetFrame()->m_oModel;
        const GfxMatrix& r1 = rSpin1.GetFrame()->m_oModel;
        EXPECT_NEAR(std::cos(fAngle), r0.m_vRight.x, 1e-5f);
        // The sign of the sine is what tells the two nodes apart: at the same angle, the first has
        // -sin in m_vRight.z and the second +sin.
        EXPECT_NEAR(-std::sin(fAngle), r0.m_vRight.z, 1e-5f);
        EXPECT_NEAR(std::sin(fAngle), r0.m_vAt.x, 1e-5f);
        EXPECT_NEAR(std::sin(fAngle), r1.m_vRight.z, 1e-5f);
        EXPECT_NEAR(-std::sin(fAngle), r1.m_vAt.x, 1e-5f);
        EXPECT_EQ(GfxMatrixOrthonormal, r0.m_uFlags & GfxMatrixTypeMask);
    }
}

TEST_F(KMecaTest, TheMarkerSpinsAndScrollsItsTextureWhileAMechanismIsSelected)
{
    GfxMatrix* pUv = GfxMatrixCreate();
    ASSERT_NE(nullptr, pUv);
    Group().m_pMarkerUvMatrix = pUv;
    Group().m_fUSpeed = 0.5f;
    Group().m_fUWaveFreq = 2.0f;
    Group().m_fUWaveAmp = 0.25f;
    Group().m_fVSpeed = -1.5f;
    KMecaTestTime oTime;
    // Time advances but nothing is selected, so the texture offset must not move.
    Group().UpdateGroup(&oTime.Step(0.1f));
    EXPECT_EQ(0.0f, pUv->m_vPos.x);
    Meca(0).m_bSelectable = true;
    Meca(0).OnMessage(0x090D, nullptr);
    // A copy, not a reference: the next update changes this matrix in place.
    const GfxVector3 vBefore = m_pScene->m_oBranch.GetFrame()->m_oModel.m_vRight;
    Group().UpdateGroup(&oTime.Step(0.1f));
    const float fT = oTime.GetTotal();
    // The offset follows the total time, not the last step, and keeps only the fraction. For a
    // total of 0.2, u is cos(0.4) * 0.25 + 0.1, about 0.330, and v is -0.3, which floor brings to
    // 0.7, so a negative speed still gives an offset from 0 up to 1.
    const double dU = std::cos(double(2.0f * fT)) * 0.25f + 0.5f * fT;
    const double dV = -1.5f * fT;
    EXPECT_NEAR(float(dU - std::floor(dU)), pUv->m_vPos.x, 1e-6f);
    EXPECT_NEAR(float(dV - std::floor(dV)), pUv->m_vPos.y, 1e-6f);
    // A matrix with an offset is no longer the identity, so the flag that says so has to be
    // cleared with the write.
    EXPECT_EQ(0u, pUv->m_uFlags & GfxMatrixIdentity);
    // 9 degrees about the vertical axis.
    const GfxVector3 vAfter = m_pScene->m_oBranch.GetFrame()->m_oModel.m_vRight;
    // Both vectors have unit length and lie level, so their dot product over x and z is the cosine
    // of the angle between them, about 0.9877 for 9 degrees.
    EXPECT_NEAR(std::cos(9.0 * M_PI / 180.0), vAfter.x * vBefore.x + vAfter.z * vBefore.z, 1e-4);
}

TEST_F(KMecaTest, TurnWithHeightTurnsTheMovingPartByItsHeightOrBackToNoTurn)
{
    CSGLeaf& rPart = m_pScene->m_aoIcons[0];
    Group().m_apMarkerIcon[0] = nullptr;
    m_pScene->m_oBranch.AddChild(&rPart);
    Meca(0).m_pNode = &m_pScene->m_oBranch;
    GfxMatrix& rModel = rPart.GetFrame()->m_oModel;
    // Starts the part a quarter turn away, so that a return to no turn shows. The position 1, 2, 3
    // must come through each turn unchanged.
    rModel.m_vRight = {0.0f, 0.0f, 1.0f};
    rModel.m_vAt = {-1.0f, 0.0f, 0.0f};
    rModel.m_vPos = {1.0f, 2.0f, 3.0f};
    Meca(0).TurnWithHeight(0.5f);
    EXPECT_FLOAT_EQ(1.0f, rModel.m_vRight.x);
    EXPECT_FLOAT_EQ(0.0f, rModel.m_vRight.z);
    EXPECT_FLOAT_EQ(1.0f, rModel.m_vAt.z);
    EXPECT_FLOAT_EQ(2.0f, rModel.m_vPos.y);
    EXPECT_FLOAT_EQ(3.0f, rModel.m_vPos.z);
    // Bit 0x8 makes the turn follow the height; without it the call above went back to no turn
    // whatever the height was. Height 0.5 gives an angle of 1 radian, so m_vRight becomes about
    // (0.540, 0, -0.841).
    Meca(0).m_u32Flags = 0x8;
    Meca(0).TurnWithHeight(0.5f);
    EXPECT_NEAR(std::cos(1.0f), rModel.m_vRight.x, 1e-6f);
    EXPECT_NEAR(-std::sin(1.0f), rModel.m_vRight.z, 1e-6f);
    EXPECT_NEAR(std::sin(1.0f), rModel.m_vAt.x, 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, rModel.m_vPos.x);
    // A node without children: nothing to turn.
    Meca(0).m_pNode = &m_pScene->m_oMarker;
    Meca(0).TurnWithHeight(0.5f);
    // Only x and y count: the points differ by 10 in z and are still at distance 0. In the next
    // check 3 and 4 give 5 with the z of 9 ignored, and its tolerance admits an approximate
    // result.
    EXPECT_EQ(0.0f, PlanarDistance({1.0f, 2.0f, 7.0f}, {1.0f, 2.0f, -3.0f}));
    EXPECT_NEAR(5.0f, PlanarDistance({0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 9.0f}), 5e-3f);
}

TEST_F(KMecaTest, TheClassWordsAndTheSaveRegistrations)
{
    // KTestMeca answers only its own word itself and hands others to IKHkMeca, so these three are
    // answers of the base class.
    EXPECT_TRUE(Meca(0).IsKindOf(3458));
    EXPECT_TRUE(Meca(0).IsKindOf(2));
    EXPECT_TRUE(Meca(0).IsKindOf(12));
    for (std::uint32_t uWord : {3779u, 3u, 766u, 1022u, 12u})
        EXPECT_TRUE(Life(0).IsKindOf(uWord)) << uWord;
    for (std::uint32_t uWord : {708u, 382u, 4u, 12u})
        EXPECT_TRUE(Group().IsKindOf(uWord)) << uWord;
    EXPECT_EQ(200, Group().m_u8Priority);
    CKGrpMecaLife oGroupLife;
    for (std::uint32_t uWord : {645u, 5u, 766u, 1022u, 12u})
        EXPECT_TRUE(oGroupLife.IsKindOf(uWord)) << uWord;
    EXPECT_EQ(11, oGroupLife.GetGroupClassId());
    // The word 3779 checked above is 59 * 64 + 3, built from the same pair the factory takes here.
    // An object made by the factory goes back through its Destroy.
    IKBaseClass* pLife = oGetLegacyFactory()->Create(3, 59);
    ASSERT_NE(nullptr, pLife);
    EXPECT_TRUE(pLife->IsKindOf(CKHkMecaLife::ClassWord));
    oGetLegacyFactory()->Destroy(pLife);
}

TEST_F(KMecaTest, TheGameManagerHearsOfTheSelectionAndItsIcon)
{
    IKBaseClass* pObject = oGetLegacyFactory()->Create(12, 51);
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(pObject);
    ASSERT_NE(nullptr, pManager);
    oGetLegacyYellowPages()->SetGameManager(pManager);
    // Bit 0x100 stands for flags that have nothing to do with the selection: selecting may add
    // only bit 1, and releasing may remove only that bit.
    pManager->m_u32GameFlags = 0x100;
    // Called directly, so the mechanism's m_bSelectable, false by default, is not consulted. After
    // the release the manager's icon is 0, unlike the group's own 15.
    Group().SelectMeca(&Meca(0), 7);
    EXPECT_EQ(0x101u, pManager->m_u32GameFlags);
    EXPECT_EQ(7, pManager->m_u8SelectedIcon);
    Group().ReleaseSelection();
    EXPECT_EQ(0x100u, pManager->m_u32GameFlags);
    EXPECT_EQ(0, pManager->m_u8SelectedIcon);
    // Withdrawn before it is destroyed, so the yellow pages do not keep a pointer to a dead
    // manager.
    oGetLegacyYellowPages()->SetGameManager(nullptr);
    oGetLegacyFactory()->Destroy(pObject);
}

namespace
{
// What the first component called does.
enum class EMecaCpntDoes
{
    Nothing,
    ReleasesTheGroup,
    DestroysTheGroup,
};

// Component and rig refer to each other: the rig holds its components by value, so it needs their
// full type, and Called can only be defined after the rig.
struct SMecaCpntRig;

// A component of the mechanism group that notes each call.
class KMecaNotingCpnt : public IKGrpMecaCpnt
{
public:
    void Clear() override {}
    int GetClassId() const override { return 231; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    IKBaseClass* GetCpntObject() override { return nullptr; }
    void OnStart() override { Called("Start"); }
    void OnPause() override { Called("Pause"); }
    void OnResume() override { Called("Resume"); }
    void OnStop() override { Called("Stop"); }
    void OnRestart() override { Called("Restart"); }
    void Update(IKTime*) override { Called("Update"); }
    int OnMessage(int, void*) override
    {
        Called("Sector");
        return 0;
    }
    void Called(const char* a_pWhat);

    SMecaCpntRig* m_pRig = nullptr;
    char m_cName = '?';
};

// A mechanism group with two noting components, A and B.
struct SMecaCpntRig
{
    // The components keep the address of this rig, so a rig must stay where it was built. The spin
    // angle of 1 is a mark that shows later whether the start's reset ran.
    SMecaCpntRig()
    {
        for (int i = 0; i < 2; ++i)
        {
            m_aoCpnts[i].m_pRig = this;
            m_aoCpnts[i].m_cName = char('A' + i);
            m_pGroup->m_apCpnt[i] = &m_aoCpnts[i];
        }
        m_pGroup->m_fSpinAngle = 1.0f;
    }
    // Declared before the group and therefore destroyed after it, so the group never outlives the
    // components it points to.
    KMecaNotingCpnt m_aoCpnts[2];
    std::unique_ptr<CKGrpMeca> m_pGroup = std::make_unique<CKGrpMeca>();
    EMecaCpntDoes m_eDoes = EMecaCpntDoes::Nothing;
    bool m_bActed = false;
    std::string m_sCalled;
};

void KMecaNotingCpnt::Called(const char* a_pWhat)
{
    m_pRig->m_sCalled += std::string(1, m_cName) + a_pWhat + " ";
    // The flag is set before acting, so only the first call in a rig acts; calls that arrive
    // during or after the release are just noted.
    if (std::exchange(m_pRig->m_bActed, true))
        return;
    if (m_pRig->m_eDoes == EMecaCpntDoes::ReleasesTheGroup)
        m_pRig->m_pGroup->Clear();
    else if (m_pRig->m_eDoes == EMecaCpntDoes::DestroysTheGroup)
        m_pRig->m_pGroup.reset();
}
} // namespace

// The group's life and sector switches reach both components in their order
// (the sector's second first); a component whose call releases or destroys
// the group ends the call: the other component is not called and nothing of
// the group is touched after.
TEST(CKGrpMecaComponentsTest, AComponentThatReleasesOrDestroysTheGroupEndsTheCall)
{
    struct SOperation
    {
        const char* m_pName;
        void (*m_pfnRun)(CKGrpMeca&);
        const char* m_pBoth;
        const char* m_pFirst;
    };
    // The sector row expects B first, so there B is the component that acts and A the one that
    // must not be called.
    const SOperation aOperations[] = {
        {"start", [](CKGrpMeca& a_r) { a_r.OnLifeStart(); }, "AStart BStart ", "AStart "},
        {"restart", [](CKGrpMeca& a_r) { a_r.OnLifeRestart(); }, "ARestart BRestart ", "ARestart "},
        {"stop", [](CKGrpMeca& a_r) { a_r.OnLifeStop(); }, "AStop BStop ", "AStop "},
        {"pause", [](CKGrpMeca& a_r) { a_r.OnLifePause(); }, "APause BPause ", "APause "},
        {"resume", [](CKGrpMeca& a_r) { a_r.OnLifeResume(); }, "AResume BResume ", "AResume "},
        {"update", [](CKGrpMeca& a_r) { a_r.UpdateGroup(nullptr); }, "AUpdate BUpdate ", "AUpdate "},
        {"sector", [](CKGrpMeca& a_r) { EXPECT_EQ(0, a_r.OnMessage(0x1202, SectorParameter(3))); }, "BSector ASector ",
         "BSector "},
    };
    for (const SOperation& rOperation : aOperations)
        for (EMecaCpntDoes eDoes :
             {EMecaCpntDoes::Nothing, EMecaCpntDoes::ReleasesTheGroup, EMecaCpntDoes::DestroysTheGroup})
        {
            // A fresh rig for each combination, because the run may leave the group emptied or
            // gone. After a destroying run only the rig's own text may be read.
            SMecaCpntRig oRig;
            oRig.m_eDoes = eDoes;
            rOperation.m_pfnRun(*oRig.m_pGroup);
            const bool bBoth = eDoes == EMecaCpntDoes::Nothing;
            EXPECT_EQ(bBoth ? rOperation.m_pBoth : rOperation.m_pFirst, oRig.m_sCalled)
                << rOperation.m_pName << " " << int(eDoes);
            if (eDoes == EMecaCpntDoes::ReleasesTheGroup)
            {
                // The start's own resets do not run on a released group.
                EXPECT_EQ(1.0f, oRig.m_pGroup->m_fSpinAngle) << rOperation.m_pName;
                // A null entry shows that Clear really ran, so the missing second call is not just
                // a component that was skipped.
                EXPECT_EQ(nullptr, oRig.m_pGroup->m_apCpnt[1]);
            }
            // Comparing with a std::string compares the text; two const char pointers would
            // compare addresses.
            if (eDoes == EMecaCpntDoes::Nothing && rOperation.m_pName == std::string("start"))
                EXPECT_EQ(0.0f, oRig.m_pGroup->m_fSpinAngle);
        }
}

// A sector switch reaches the group's own mechanisms (A, B), then its
// spitter group's (C), then the components; a mechanism whose Activate
// releases or destroys the group ends the switch there: no later mechanism
// is switched and nothing of the group is read after.
TEST(CKGrpMecaSectorTest, AMechanismWhoseActivateLetsTheGroupGoEndsTheSwitch)
{
    struct SActingMeca : KTestMeca
    {
        void Activate() override
        {
            *m_pSwitched += char('0' + m_iValue);
            // Empties the member first and runs the function from the returned temporary, so the
            // action happens once and does not depend on the member while it runs.
            if (m_fnAction)
                std::exchange(m_fnAction, nullptr)();
        }
        std::function<void()> m_fnAction;
        std::string* m_pSwitched = nullptr;
    };
    enum class EDoes { Nothing, ReleasesTheGroup, DestroysTheGroup };
    struct SCase
    {
        const char* m_pName;
        int m_iActing;
        EDoes m_eDoes;
        const char* m_pSwitched;
    };
    // When the spitter acts, the record is the same as with no action, since no mechanism comes
    // after it. That row is there for the return path through a group that is already gone.
    const SCase aCases[] = {
        {"nothing", 0, EDoes::Nothing, "012"},
        {"the first releases", 0, EDoes::ReleasesTheGroup, "0"},
        {"the first destroys", 0, EDoes::DestroysTheGroup, "0"},
        {"the spitter destroys", 2, EDoes::DestroysTheGroup, "012"},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        auto pGroup = std::make_unique<CKGrpMeca>();
        KFwGroup oSpitters;
        std::string sSwitched;
        SActingMeca aoMecas[3];
        CKHkMecaLife aoLives[3];
        for (int i = 0; i < 3; ++i)
        {
            aoMecas[i].m_iValue = i;
            aoMecas[i].m_pSwitched = &sSwitched;
            aoMecas[i].m_pLife = &aoLives[i];
            aoLives[i].m_pHook = &aoMecas[i];
            // Writes the whole word: 3 << 2 is 12, so every flag outside the sector starts clear
            // and each life is off before the switch.
            aoLives[i].m_u32Flags = std::uint32_t(3) << 2; // sector 3
        }
        // Added in reverse: the expected order 0 then 1 shows that the group reaches the hook
        // added last first.
        pGroup->AddHook(&aoMecas[1]);
        pGroup->AddHook(&aoMecas[0]);
        oSpitters.AddHook(&aoMecas[2]);
        pGroup->m_pSpitterGroup = &oSpitters;
        // Captures by reference, so the action is valid only inside this pass of the loop;
        // resetting pGroup here deletes the group whose OnMessage is still running.
        aoMecas[rCase.m_iActing].m_fnAction = [&] {
            if (rCase.m_eDoes == EDoes::ReleasesTheGroup)
                pGroup->Clear();
            else if (rCase.m_eDoes == EDoes::DestroysTheGroup)
                pGroup.reset();
        };
        EXPECT_EQ(0, pGroup->OnMessage(0x1202, SectorParameter(3)));
        EXPECT_EQ(rCase.m_pSwitched, sSwitched);
        // The group and the spitter group were declared before the mechanisms and so are destroyed
        // after them. Unlinking the lives and emptying both groups here keeps them from holding
        // pointers to dead mechanisms; pGroup is null in the rows that destroyed it.
        for (CKHkMecaLife& r : aoLives)
            r.m_pHook = nullptr;
        if (pGroup)
            pGroup->Clear();
        oSpitters.Clear();
    }
}

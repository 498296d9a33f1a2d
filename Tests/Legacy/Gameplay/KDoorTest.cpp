// Doors: their records and save state, the stepped opening with its
// permissions, sounds and events, and the poses of slide and swing doors.
#include "KSwitchedMecaTestHelpers.h"

#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/IKHkDoor.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Tools/LegacyRecords/oLegacyDoorRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <cmath>

namespace
{
constexpr std::uint32_t SlideRef = oLegacyRef(2, 100);
constexpr std::uint32_t SwingRef = oLegacyRef(2, 98);

// A slide door on a branch whose first child is its leaf (with a sphere as
// its collision object) and a swing door on a leaf with two leaves of its
// own.
struct KDoorLevel
{
    KDoorLevel()
    {
        m_oSlide.m_oDoor.m_oHook = {oLegacyNoRef, 0x40, oLegacyNoRef, oLegacyRef(11, 9)};
        m_oSlide.m_oDoor.m_uOpenedEvent = 3;
        m_oSlide.m_oDoor.m_uClosedEvent = 4;
        m_oSlide.m_oDoor.m_fOpenSpeed = 0.5f;
        m_oSlide.m_oDoor.m_fCloseSpeed = 2.0f;
        m_oSlide.m_oDoor.m_uStepCount = 3;
        m_oSlide.m_oDoor.m_uStartStep = 1;
        m_oSlide.m_oDoor.m_uFlags = 0x38; // opening allowed, bits 4-5 kept
        m_oSlide.m_uLinked = SwingRef;
        m_oSlide.m_uCollision = oLegacyRef(11, 14);
        m_oSlide.m_afClosedPos = {1.0f, 2.0f, 3.0f};
        m_oSlide.m_afOpenOffset = {0.0f, 4.0f, 0.0f};
        m_oSlide.m_uVanish = 0;
        m_oSwing.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, oLegacyRef(11, 8, 1)};
        m_oSwing.m_uFlags = 0x2;
    }
    std::vector<oSLegacyClassRecords> Classes() const
    {
        oSLegacyVolumeRecord oSphere;
        oSphere.m_fRadius = 0.5f;
        return {{2, 98, 1, 1, 0, {oLegacySwingDoorData(m_oSwing, m_uLeafA, m_uLeafB)}},
                {2, 100, 1, 1, 0, {m_vSlide.empty() ? oLegacySlideDoorData(m_oSlide) : m_vSlide}},
                {11, 8, 4, 2, 0,
                 {oLegacyLeafData(KSceneLeaf(oLegacyRef(11, 9))), oLegacyLeafData(KSceneLeaf(oLegacyNoRef)),
                  oLegacyLeafData(KSceneLeaf(oLegacyNoRef)), oLegacyLeafData(KSceneLeaf(oLegacyNoRef))}},
                {11, 9, 1, 2, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyRef(11, 8))}},
                {11, 14, 1, 1, 0, {oLegacySphereData(oSphere)}}};
    }
    oSLegacySlideDoorRecord m_oSlide;
    oSLegacyDoorRecord m_oSwing;
    std::uint32_t m_uLeafA = oLegacyRef(11, 8, 2);
    std::uint32_t m_uLeafB = oLegacyRef(11, 8, 3);
    // A slide record of its own (empty: from m_oSlide).
    std::vector<std::uint8_t> m_vSlide;
};

// A slide door of its own nodes: a branch with one leaf.
struct KSlideDoorParts
{
    KSlideDoorParts()
    {
        m_oBranch.AddChild(&m_oLeaf);
        m_oDoor.m_pNode = &m_oBranch;
        m_oDoor.m_pCollision = &m_oVolume;
        m_oDoor.m_vClosedPos = {1.0f, 0.0f, 0.0f};
        m_oDoor.m_vOpenOffset = {0.0f, 3.0f, 0.0f};
        m_oDoor.m_u8DoorFlags = IKHkDoor::FlagOpenAllowed | IKHkDoor::FlagCloseAllowed;
        KMecaSetCollision(&m_oVolume, true);
    }
    ~KSlideDoorParts() { m_oBranch.DetachAllChildren(); }
    CSGBranch m_oBranch;
    CSGLeaf m_oLeaf;
    CKBoundingSphere m_oVolume;
    CKHkSlideDoor m_oDoor;
};

float LeafHeight(const CSGLeaf& a_rLeaf)
{
    return KMecaNodeMatrix(const_cast<CSGLeaf*>(&a_rLeaf))->m_vPos.y;
}

std::vector<std::uint8_t> SavedState(IKHkDoor& a_rDoor)
{
    KMemBytes oOut({});
    EXPECT_EQ(1, a_rDoor.Save(&oOut.m_oFile, KSaveCheckpoint));
    return oOut.Used();
}

int LoadState(IKHkDoor& a_rDoor, const std::vector<std::uint8_t>& a_rBytes)
{
    KMemBytes oIn(a_rBytes);
    return a_rDoor.Load(&oIn.m_oFile, KSaveCheckpoint);
}
} // namespace

using KDoorTest = KSwitchedMecaTest;

namespace
{
constexpr float Dt = 0.0625f;
} // namespace

TEST_F(KDoorTest, RecordsLoadWithTheirPermissionsAndSaveBackTheirOwnFields)
{
    KDoorLevel oLevel;
    ASSERT_EQ(1, Load(oLevel.Classes())) << KFrameworkLastError();
    auto* pSlide = Object<CKHkSlideDoor>(2, 100);
    auto* pSwing = Object<CKHkSwingDoor>(2, 98);
    ASSERT_TRUE(pSlide && pSwing);
    for (std::uint32_t uWord : {6402u, 6466u, 3458u, 2u, 12u})
        EXPECT_TRUE(pSlide->IsKindOf(uWord)) << uWord;
    for (std::uint32_t uWord : {6274u, 6466u, 3458u, 2u, 12u})
        EXPECT_TRUE(pSwing->IsKindOf(uWord)) << uWord;
    EXPECT_FALSE(pSwing->IsKindOf(6402u));
    // Stored bit 3 allows opening (bit 2), bit 1 is clear: no closing; the
    // other bits stay as stored. The step starts at the start step.
    EXPECT_EQ(0x3C, pSlide->m_u8DoorFlags);
    EXPECT_TRUE(pSlide->CanOpen());
    EXPECT_FALSE(pSlide->CanClose());
    EXPECT_EQ(1, pSlide->m_u8Step);
    EXPECT_EQ(Object<IKBoundingVolume>(11, 14), pSlide->m_pCollision);
    EXPECT_EQ(pSwing, pSlide->m_pLinked);
    EXPECT_EQ(Object<CSGLeaf>(11, 8), pSlide->GetLeaf());
    EXPECT_TRUE(pSwing->CanClose());
    EXPECT_FALSE(pSwing->CanOpen());
    // Saved: the door's and the slide's fields, the flag byte with the
    // level's permissions, also after the run changed them (what is saved
    // loads and saves the same).
    std::vector<std::uint8_t> vSlide = oLegacySlideDoorData(oLevel.m_oSlide);
    vSlide.erase(vSlide.begin(), vSlide.begin() + IKHook::RecordSize);
    vSlide[IKHkDoor::RecordSize - 1] = 0x3C;
    EXPECT_EQ(vSlide, Saved(pSlide));
    pSlide->m_u8DoorFlags = std::uint8_t((pSlide->m_u8DoorFlags & ~IKHkDoor::FlagOpenAllowed) | IKHkDoor::FlagCloseAllowed);
    EXPECT_EQ(vSlide, Saved(pSlide));
    pSlide->m_u8DoorFlags = 0x3C;
    std::vector<std::uint8_t> vSwing = oLegacySwingDoorData(oLevel.m_oSwing, oLevel.m_uLeafA, oLevel.m_uLeafB);
    vSwing.erase(vSwing.begin(), vSwing.begin() + IKHook::RecordSize);
    vSwing[IKHkDoor::RecordSize - 1] = 0x3;
    EXPECT_EQ(vSwing, Saved(pSwing));
    // Starting places the opening at the step without moving.
    pSlide->OnStart();
    EXPECT_FLOAT_EQ(1.0f / 3.0f, pSlide->m_fOpening);
}

TEST_F(KDoorTest, MalformedDoorRecordsFailTheLoad)
{
    struct SCase
    {
        const char* m_pWhat;
        void (*m_pfnDamage)(KDoorLevel&);
    };
    const SCase aCases[] = {
        {"no steps", [](KDoorLevel& r) { r.m_oSlide.m_oDoor.m_uStepCount = 0; }},
        {"start step past the count",
         [](KDoorLevel& r) {
             r.m_oSlide.m_oDoor.m_uStepCount = 2;
             r.m_oSlide.m_oDoor.m_uStartStep = 3;
         }},
        {"swing door without leaf A", [](KDoorLevel& r) { r.m_uLeafA = oLegacyNoRef; }},
        {"swing door without leaf B", [](KDoorLevel& r) { r.m_uLeafB = oLegacyNoRef; }},
        {"a leaf that is no scene node", [](KDoorLevel& r) { r.m_uLeafB = SlideRef; }},
        {"a collision object that is a plain leaf", [](KDoorLevel& r) { r.m_oSlide.m_uCollision = oLegacyRef(11, 8, 1); }},
        {"a sound list that is a leaf", [](KDoorLevel& r) { r.m_oSlide.m_oDoor.m_uSounds = oLegacyRef(11, 8, 1); }},
        {"cut in the slide part",
         [](KDoorLevel& r) {
             r.m_vSlide = oLegacySlideDoorData(r.m_oSlide);
             r.m_vSlide.pop_back();
         }},
        {"cut in the door part",
         [](KDoorLevel& r) {
             r.m_vSlide = oLegacySlideDoorData(r.m_oSlide);
             r.m_vSlide.resize(IKHook::RecordSize + IKHkDoor::RecordSize - 1);
         }},
    };
    for (const SCase& c : aCases)
    {
        KDoorLevel oLevel;
        c.m_pfnDamage(oLevel);
        EXPECT_NE(1, Load(oLevel.Classes())) << c.m_pWhat;
    }
    // The undamaged level, and a start step at the count, load.
    KDoorLevel oLevel;
    oLevel.m_oSlide.m_oDoor.m_uStartStep = 3;
    EXPECT_EQ(1, Load(oLevel.Classes())) << KFrameworkLastError();
}

TEST_F(KDoorTest, StepsMoveTheOpeningAtItsSpeedsAndTheEventsComeOnlyAtTheEnds)
{
    KSlideDoorParts oParts;
    CKHkSlideDoor& rDoor = oParts.m_oDoor;
    rDoor.m_pSounds = &m_oSounds;
    rDoor.m_u8StepCount = 3;
    rDoor.m_fOpenSpeed = 2.0f;
    rDoor.m_fCloseSpeed = 4.0f;
    rDoor.m_u16OpenedEvent = 5;
    rDoor.m_u16ClosedEvent = 6;
    rDoor.OnStart();
    EXPECT_EQ(0, rDoor.OnMessage(0x0901, nullptr));
    EXPECT_EQ(0, rDoor.OnMessage(0x0901, nullptr));
    EXPECT_EQ(2, rDoor.m_u8Step);
    EXPECT_EQ(KStrings({"Sound(0)", "Sound(0)"}), Sounds());
    // Between the ends the toggle does nothing.
    EXPECT_EQ(0, rDoor.OnMessage(0x0904, nullptr));
    EXPECT_EQ(2, rDoor.m_u8Step);
    EXPECT_EQ(KStrings(), Sounds());
    // Frames of 1/16 s: 0.125 a frame up to 2/3, which the sixth frame
    // takes; no event there.
    for (int i = 1; i <= 5; ++i)
    {
        rDoor.Update(&Frame(Dt));
        EXPECT_FLOAT_EQ(0.125f * float(i), rDoor.m_fOpening) << i;
    }
    rDoor.Update(&Frame(Dt));
    EXPECT_FLOAT_EQ(2.0f / 3.0f, rDoor.m_fOpening);
    EXPECT_FLOAT_EQ(1.0f, KMecaNodeMatrix(&oParts.m_oLeaf)->m_vPos.x);
    EXPECT_FLOAT_EQ(2.0f, LeafHeight(oParts.m_oLeaf));
    rDoor.Update(&Frame(Dt));
    EXPECT_EQ(std::vector<int>(), Raised());
    // Fully open: the opened event once, when it arrives at 1.
    EXPECT_EQ(0, rDoor.OnMessage(0x0900, nullptr));
    EXPECT_EQ(KStrings({"Sound(0)"}), Sounds());
    for (int i = 0; i < 2; ++i)
        rDoor.Update(&Frame(Dt));
    EXPECT_FLOAT_EQ(2.0f / 3.0f + 0.25f, rDoor.m_fOpening);
    EXPECT_EQ(std::vector<int>(), Raised());
    rDoor.Update(&Frame(Dt));
    EXPECT_FLOAT_EQ(1.0f, rDoor.m_fOpening);
    EXPECT_EQ(std::vector<int>({5}), Raised());
    rDoor.Update(&Frame(Dt));
    EXPECT_EQ(std::vector<int>(), Raised());
    // The toggle at the count closes fully, at the closing speed; the
    // closed event when it is back at 0.
    EXPECT_EQ(0, rDoor.OnMessage(0x0904, nullptr));
    EXPECT_EQ(KStrings({"Sound(1)"}), Sounds());
    for (int i = 0; i < 3; ++i)
        rDoor.Update(&Frame(Dt));
    EXPECT_FLOAT_EQ(0.25f, rDoor.m_fOpening);
    EXPECT_EQ(std::vector<int>(), Raised());
    rDoor.Update(&Frame(Dt));
    EXPECT_EQ(0.0f, rDoor.m_fOpening);
    EXPECT_EQ(std::vector<int>({6}), Raised());
    EXPECT_FLOAT_EQ(0.0f, LeafHeight(oParts.m_oLeaf));
}

TEST_F(KDoorTest, PermissionsGateTheStepsAndOnlyTheDoorMessagesAreAnswered)
{
    struct SCase
    {
        int m_iMessage;
        std::uint8_t m_uFlagsBefore, m_uStepBefore;
        int m_iAnswer;
        std::uint8_t m_uFlagsAfter, m_uStepAfter;
        KStrings m_vSounds;
    };
    constexpr std::uint8_t O = IKHkDoor::FlagOpenAllowed, C = IKHkDoor::FlagCloseAllowed;
    const SCase aCases[] = {
        {0x0900, C, 0, 0, C, 0, {}},                // opening forbidden: no sound, step kept
        {0x0900, O, 2, 0, O, 2, {}},                // already open
        {0x0900, O, 0, 0, O, 2, {"Sound(0)"}},
        {0x0901, C, 1, 0, C, 1, {}},
        {0x0902, O, 2, 0, O, 2, {}},                // closing forbidden
        {0x0902, C, 0, 0, C, 0, {}},                // already closed
        {0x0902, C, 2, 0, C, 0, {"Sound(1)"}},
        {0x0903, C, 2, 0, C, 1, {"Sound(1)"}},
        {0x0903, O, 2, 0, O, 2, {}},
        {0x0904, C, 0, 0, C, 0, {}},                // closed, opening forbidden
        {0x0904, O, 0, 0, O, 2, {"Sound(0)"}},
        {0x0904, O, 2, 0, O, 2, {}},                // open, closing forbidden
        {0x0905, 0, 1, 0, O, 1, {}},
        {0x0906, 0, 1, 0, C, 1, {}},
        {0x0907, O | C, 1, 0, C, 1, {}},
        {0x0908, O | C, 1, 0, O, 1, {}},
        {0x0909, C, 1, 0, O | C, 1, {}},
        {0x0909, O | C, 1, 0, C, 1, {}},
        {0x090A, O, 1, 0, O | C, 1, {}},            // the door's, not the release
        {0x090A, O | C, 1, 0, O, 1, {}},
        {0x090B, O | C, 1, 1, O | C, 1, {}},
        {0x090D, O | C, 1, 1, O | C, 1, {}},        // doors are not selected
        {0x0A00, O | C, 1, 1, O | C, 1, {}},
        {0x1202, O | C, 1, 1, O | C, 1, {}},
    };
    CKHkSwingDoor oDoor;
    oDoor.m_pSounds = &m_oSounds;
    oDoor.m_u8StepCount = 2;
    for (const SCase& c : aCases)
    {
        oDoor.m_u8DoorFlags = c.m_uFlagsBefore;
        oDoor.m_u8Step = c.m_uStepBefore;
        EXPECT_EQ(c.m_iAnswer, oDoor.OnMessage(c.m_iMessage, nullptr)) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_uFlagsAfter, oDoor.m_u8DoorFlags) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_uStepAfter, oDoor.m_u8Step) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_vSounds, Sounds()) << std::hex << c.m_iMessage;
    }
}

TEST_F(KDoorTest, AMissingOrShortSoundListPlaysNothing)
{
    CKSoundDictionaryID oShort;
    oShort.Resize(1);
    for (CKSoundDictionaryID* pSounds : {static_cast<CKSoundDictionaryID*>(nullptr), &oShort})
    {
        CKHkSwingDoor oDoor;
        oDoor.m_pSounds = pSounds;
        oDoor.m_u8DoorFlags = IKHkDoor::FlagOpenAllowed | IKHkDoor::FlagCloseAllowed;
        EXPECT_EQ(0, oDoor.OnMessage(0x0900, nullptr));
        EXPECT_EQ(0, oDoor.OnMessage(0x0902, nullptr));
        EXPECT_EQ(0, oDoor.m_u8Step);
        EXPECT_EQ(KStrings(pSounds ? 1 : 0, "Sound(0)"), Sounds());
    }
}

TEST_F(KDoorTest, TheSaveStateBringsBackStepAndPermissionsWhateverTheLevelSays)
{
    KDoorLevel oLevel;
    ASSERT_EQ(1, Load(oLevel.Classes())) << KFrameworkLastError();
    auto* pDoor = Object<CKHkSlideDoor>(2, 100);
    ASSERT_NE(nullptr, pDoor);
    KFwRefWriter oWriter(m_pLoader.get());
    oGetLegacyYellowPages()->SetSavingManager(&oWriter);
    KTakeRecordedCalls();
    EXPECT_EQ(1, pDoor->DeclareSave(KSaveCheckpoint));
    EXPECT_EQ(KStrings({"Register(" + std::to_string(CKHkSlideDoor::ClassWord) + ")"}), KTakeRecordedCalls());
    EXPECT_EQ(1, pDoor->DeclareSave(KSaveGame));
    EXPECT_EQ(KStrings(), KTakeRecordedCalls());
    oGetLegacyYellowPages()->SetSavingManager(nullptr);
    pDoor->OnMessage(0x0907, nullptr); // opening forbidden
    pDoor->OnMessage(0x0906, nullptr); // closing allowed
    pDoor->OnMessage(0x0903, nullptr); // step 0
    EXPECT_EQ(std::vector<std::uint8_t>({0, 1, 0}), SavedState(*pDoor));
    pDoor->OnMessage(0x0905, nullptr);
    pDoor->OnMessage(0x0900, nullptr);
    const std::vector<std::uint8_t> vState = SavedState(*pDoor);
    EXPECT_EQ(std::vector<std::uint8_t>({1, 1, 3}), vState);
    // The level again (opening allowed, closing not, step 1), then the
    // state; the next start places the door.
    ASSERT_EQ(1, Load(oLevel.Classes()));
    pDoor = Object<CKHkSlideDoor>(2, 100);
    EXPECT_EQ(1, LoadState(*pDoor, {0, 1, 2}));
    EXPECT_FALSE(pDoor->CanOpen());
    EXPECT_TRUE(pDoor->CanClose());
    EXPECT_EQ(0x39, pDoor->m_u8DoorFlags);
    EXPECT_EQ(1, LoadState(*pDoor, vState));
    EXPECT_EQ(3, pDoor->m_u8Step);
    EXPECT_TRUE(pDoor->CanOpen() && pDoor->CanClose());
    pDoor->OnStart();
    EXPECT_FLOAT_EQ(1.0f, pDoor->m_fOpening);
    // A step past the count, or a cut state, is refused and changes nothing.
    EXPECT_EQ(0, LoadState(*pDoor, {0, 0, 4}));
    EXPECT_EQ(0, LoadState(*pDoor, {0, 0}));
    EXPECT_EQ(3, pDoor->m_u8Step);
    EXPECT_TRUE(pDoor->CanOpen() && pDoor->CanClose());
    // Other kinds read and write nothing.
    KMemBytes oOut({});
    EXPECT_EQ(1, pDoor->Save(&oOut.m_oFile, KSaveGame));
    EXPECT_TRUE(oOut.Used().empty());
}

TEST_F(KDoorTest, ASlideDoorSlidesItsLeafOrVanishesWithItsCollision)
{
    KSlideDoorParts oParts;
    CKHkSlideDoor& rDoor = oParts.m_oDoor;
    rDoor.m_u8StepCount = 2;
    rDoor.m_fOpenSpeed = 1.0f;
    rDoor.m_fCloseSpeed = 1.0f;
    rDoor.Activate();
    EXPECT_FLOAT_EQ(1.0f, KMecaNodeMatrix(&oParts.m_oLeaf)->m_vPos.x);
    rDoor.OnMessage(0x0901, nullptr);
    rDoor.Update(&Frame(0.1f));
    EXPECT_FLOAT_EQ(0.3f, LeafHeight(oParts.m_oLeaf));
    // Vanish mode: hidden without collision on the first frame of the
    // opening, shown with it only when the opening is back at 0.
    rDoor.m_bVanish = 1;
    rDoor.Update(&Frame(0.1f));
    EXPECT_TRUE(oParts.m_oLeaf.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(KMecaCollisionOn(&oParts.m_oVolume));
    rDoor.OnMessage(0x0903, nullptr);
    rDoor.Update(&Frame(0.1f));
    EXPECT_NEAR(0.1f, rDoor.m_fOpening, 1e-6f);
    EXPECT_TRUE(oParts.m_oLeaf.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(KMecaCollisionOn(&oParts.m_oVolume));
    rDoor.Update(&Frame(0.1f));
    EXPECT_EQ(0.0f, rDoor.m_fOpening);
    EXPECT_FALSE(oParts.m_oLeaf.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(KMecaCollisionOn(&oParts.m_oVolume));
    EXPECT_FLOAT_EQ(0.3f, LeafHeight(oParts.m_oLeaf)); // a vanishing leaf is not moved
    // Without a leaf nothing is posed.
    oParts.m_oBranch.DetachAllChildren();
    EXPECT_EQ(nullptr, rDoor.GetLeaf());
    rDoor.OnMessage(0x0900, nullptr);
    rDoor.Update(&Frame(0.1f));
    EXPECT_TRUE(KMecaCollisionOn(&oParts.m_oVolume));
}

TEST_F(KDoorTest, ASwingDoorTurnsItsLeavesOppositeWaysUpToAQuarterTurn)
{
    CSGLeaf oNode, oLeafA, oLeafB;
    CKHkSwingDoor oDoor;
    oDoor.m_pNode = &oNode;
    oDoor.m_pLeafA = &oLeafA;
    oDoor.m_pLeafB = &oLeafB;
    SetNodeMatrixPosition(&oLeafA, GfxVector3{2.0f, 0.0f, 0.0f});
    oDoor.m_u8StepCount = 2;
    oDoor.m_u8Step = 1;
    oDoor.OnStart();
    oDoor.Activate();
    const float fAngle = 0.5f * 1.5707964f;
    const GfxMatrix& rA = *KMecaNodeMatrix(&oLeafA);
    const GfxMatrix& rB = *KMecaNodeMatrix(&oLeafB);
    EXPECT_FLOAT_EQ(std::cos(fAngle), rA.m_vRight.x);
    EXPECT_FLOAT_EQ(std::sin(fAngle), rA.m_vRight.z);
    EXPECT_FLOAT_EQ(-std::sin(fAngle), rA.m_vAt.x);
    EXPECT_FLOAT_EQ(-std::sin(fAngle), rB.m_vRight.z);
    EXPECT_FLOAT_EQ(std::sin(fAngle), rB.m_vAt.x);
    EXPECT_FLOAT_EQ(1.0f, rB.m_vUp.y);
    EXPECT_FLOAT_EQ(2.0f, rA.m_vPos.x); // positions kept
    // Fully open: a quarter turn; a node change poses again.
    oDoor.m_fOpening = 1.0f;
    oDoor.OnNodeChanged(&oNode);
    EXPECT_NEAR(0.0f, rA.m_vRight.x, 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, rA.m_vRight.z);
    EXPECT_FLOAT_EQ(-1.0f, rB.m_vRight.z);
}

/*
 * Checks the bounding volumes of class category 11: their types and base classes, the bytes they
 * load and save, how moving ones track their frame, and which saves they register for. Volumes
 * come either from the factory through Make, which the fixture destroys, or from a level file
 * built in memory and read by LoadLevel, reached through Object. The record tests compare whole
 * byte vectors, so they depend on the record builders and the classes agreeing on every field.
 * Most expectations are exact, as the numbers used are exact in binary floating point.
 */
#include "KSceneTestHelpers.h"

#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <cstring>

namespace
{
// Records the objects registered for a save.
class KVolumeTestSaving : public IKSavingInterfaces
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 0; }
    // Keeps the bare pointer and takes no ownership. The other members only complete the interface
    // with neutral answers.
    void RegisterObject(IKBaseClass* a_pObject, IKBaseClass*) override { m_vObjects.push_back(a_pObject); }
    int WriteObjectRef(IKFile*, IKBaseClass*) override { return 0; }
    int WriteObjectRefs(IKFile*, IKBaseClass* const*, int) override { return 0; }
    int WriteNamedRef(IKFile*, void*) override { return 0; }
    std::vector<IKBaseClass*> m_vObjects;
};

class IKBoundingVolumeTest : public KSceneTest
{
protected:
    // The object is stored before the cast, so one that is not a T gives null here and is still
    // destroyed in TearDown.
    template <class T> T* Make(int a_iClassId)
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(11, std::uint32_t(a_iClassId));
        m_vMade.push_back(p);
        return dynamic_cast<T*>(p);
    }
    void TearDown() override
    {
        // The volumes hold frames of the graphics library, so they go before the base class stops
        // it.
        for (IKBaseClass* p : m_vMade)
            oGetLegacyFactory()->Destroy(p);
        KSceneTest::TearDown();
    }
    std::vector<IKBaseClass*> m_vMade;
};

TEST_F(IKBoundingVolumeTest, ClassesAnswerTheirTypesAndBases)
{
    const struct
    {
        int m_iClassId;
        int m_iType;
        int m_iMovingType;
        // Class words of the class itself, first, and then of its bases: the category plus 64
        // times the class id. For class 6 that is 11 + 64 * 6 = 395, and the closing 12 is
        // category 12 with id 0.
        std::vector<std::uint32_t> m_vKinds;
        std::uint8_t m_uStorage;
    } aCases[] = {
        {6, 0, 2, {395, 971, 907, 843, 523, 331, 12}, KStorageFoundByQuery},
        {7, 3, 4, {459, 1099, 1035, 843, 523, 331, 12}, KStorageSectorsFollow},
        {14, 0, 0, {907, 843, 523, 331, 12}, KStorageSectorsFollow},
        {15, 0, 2, {971, 907, 843, 523, 331, 12}, KStorageSectorsFollow},
        {17, 3, 3, {1099, 1035, 843, 523, 331, 12}, KStorageSectorsFollow},
        {18, 1, 1, {1163, 1035, 843, 523, 331, 12}, KStorageSectorsFollow},
        {24, 5, 5, {1547, 843, 523, 331, 12}, KStorageSectorsFollow},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_iClassId);
        auto* p = Make<IKBoundingVolume>(r.m_iClassId);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(r.m_iType, p->GetVolumeType());
        // The resting type has to be read before this call, since moving changes the answer for
        // some classes (6 goes from 0 to 2) and not for others (14 stays 0).
        p->SetMoving(true);
        EXPECT_EQ(r.m_iMovingType, p->GetVolumeType());
        EXPECT_EQ(std::uint32_t(11 + 64 * r.m_iClassId), p->GetClassWord());
        for (std::uint32_t u : r.m_vKinds)
            EXPECT_TRUE(p->IsKindOf(u)) << u;
        // A word from another branch must be refused: the sphere's 907 for the cylinder, the
        // cylinder's 1547 for the rest.
        EXPECT_FALSE(p->IsKindOf(r.m_iClassId == 24 ? 907 : 1547));
        EXPECT_EQ(r.m_uStorage, p->GetStorageMode());
    }
}

TEST_F(IKBoundingVolumeTest, RecordsLoadAndSaveAsTheyStand)
{
    oSLegacyVolumeRecord oVolume;
    // None of the bits 0x02, 0x04 and 0x10 is set, so the save leaves these flags unchanged and
    // the bytes can be compared whole. The test of volumes taken at run time covers the case where
    // they change.
    oVolume.m_uFlags = 0x29;
    oVolume.m_uKindCode = 7;
    oVolume.m_uKindMask = 0x1234;
    oVolume.m_fRadius = 2.5f;
    const float afHalf[3] = {1.0f, 2.0f, 3.0f};
    const float afMove[3] = {0.5f, -1.0f, 0.25f};
    const std::vector<std::uint8_t> vSphere = oLegacySphereData(oVolume);
    // One box record serves classes 17 and 18, whose data have the same layout.
    const std::vector<std::uint8_t> vBox = oLegacyBoxData(oVolume, afHalf);
    const std::vector<std::uint8_t> vDynamic = oLegacyDynamicBoxData(oVolume, afHalf, afMove);
    const std::vector<std::uint8_t> vCylinder = oLegacyCylinderData(oVolume, 1.5f, 4.0f);
    ASSERT_EQ(1, LoadLevel({{11, 7, 1, 1, 0, {vDynamic}},
                            {11, 14, 1, 1, 0, {vSphere}},
                            {11, 17, 1, 1, 0, {vBox}},
                            {11, 18, 1, 1, 0, {vBox}},
                            {11, 24, 1, 1, 0, {vCylinder}}}));
    auto* pDynamic = Object<CKDynamicAABB>(11, 7);
    auto* pCylinder = Object<CKAACylinder>(11, 24);
    ASSERT_TRUE(pDynamic && pCylinder);
    EXPECT_EQ(0x29, pDynamic->m_uVolumeFlags);
    EXPECT_EQ(7, pDynamic->m_uKindCode);
    EXPECT_EQ(0x1234, pDynamic->m_uKindMask);
    EXPECT_EQ(2.5f, pDynamic->m_fRadius);
    // The last half extent and a negative displacement would show a field read at the wrong offset
    // or in the wrong order.
    EXPECT_EQ(3.0f, pDynamic->m_vHalfExtents.z);
    EXPECT_EQ(-1.0f, pDynamic->m_vDisplacement.y);
    EXPECT_EQ(1.5f, pCylinder->m_fCylinderRadius);
    EXPECT_EQ(4.0f, pCylinder->m_fHalfHeight);
    const struct
    {
        IKSerializable* m_pObject;
        const std::vector<std::uint8_t>* m_pRecord;
    } aSaved[] = {{pDynamic, &vDynamic},
                  {Object<CKBoundingSphere>(11, 14), &vSphere},
                  {Object<CKAABB>(11, 17), &vBox},
                  {Object<CKOBB>(11, 18), &vBox},
                  {pCylinder, &vCylinder}};
    for (const auto& r : aSaved)
    {
        ASSERT_NE(nullptr, r.m_pObject);
        // Each object writes into an empty buffer of its own, so the used bytes are exactly its
        // record.
        KMemBytes oOut({});
        EXPECT_EQ(1, r.m_pObject->Save(&oOut.m_oFile, 0));
        EXPECT_EQ(*r.m_pRecord, oOut.Used());
    }
}

TEST_F(IKBoundingVolumeTest, AVolumeTakenAtRunTimeIsSavedFreeWithoutItsOwner)
{
    auto* p = Make<CKBoundingSphere>(14);
    auto* pOwner = Make<CKBoundingSphere>(14);
    ASSERT_TRUE(p && pOwner);
    p->m_pOwner = pOwner;
    // Bit 0x04 and the owner are dropped only when 0x02, 0x04 and 0x10 are all set: 0x16 is saved
    // as 0x12, and 0x1E as 0x1A. The last three cases each lack one of the bits and are saved
    // whole, owner included.
    const struct
    {
        std::uint8_t m_uFlags;
        std::uint8_t m_uSaved;
        bool m_bOwner;
    } aCases[] = {
        {0x16, 0x12, false}, {0x1E, 0x1A, false}, {0x06, 0x06, true}, {0x12, 0x12, true}, {0x14, 0x14, true}};
    for (const auto& r : aCases)
    {
        p->m_uVolumeFlags = r.m_uFlags;
        KMemBytes oOut({});
        p->Save(&oOut.m_oFile, 0);
        const std::vector<std::uint8_t> v = oOut.Used();
        // The flags are the byte at 75 and the owner reference the last four bytes, 83 to 86. The
        // size check must come first, as the reads below index into the vector.
        ASSERT_EQ(std::size_t(87), v.size());
        EXPECT_EQ(r.m_uSaved, v[75]) << int(r.m_uFlags);
        std::uint32_t uOwner = 0;
        std::memcpy(&uOwner, &v[83], 4);
        // Without a writer the pointer's low 32 bits stand for the owner.
        EXPECT_EQ(r.m_bOwner ? std::uint32_t(reinterpret_cast<std::uintptr_t>(pOwner)) : oLegacyNoRef,
                  uOwner);
        // Only the written copy loses the bit; the object in play keeps its flags.
        EXPECT_EQ(r.m_uFlags, p->m_uVolumeFlags);
    }
}

TEST_F(IKBoundingVolumeTest, MovingSpheresFollowTheirFrameAtEachTraversal)
{
    oSLegacyVolumeRecord oVolume;
    oVolume.m_oLeaf = KSceneLeaf(oLegacyNoRef, oLegacyNoRef, CSGLeaf::FlagHidden);
    oVolume.m_uFlags = IKBoundingVolume::FlagTracksMotion | IKBoundingVolume::FlagMoving;
    oVolume.m_fRadius = 1.0f;
    ASSERT_EQ(1, LoadLevel({{11, 15, 1, 1, 0, {oLegacySphereData(oVolume)}}}));
    auto* p = Object<CKDynamicBoundingSphere>(11, 15);
    ASSERT_TRUE(p && p->GetFrame());
    EXPECT_EQ(IKBoundingVolume::TypeMovingSphere, p->GetVolumeType());
    // Later positions are given relative to the loaded one, so the test does not depend on the
    // record's default position.
    const GfxVector3 vStart = p->GetPosition();
    EXPECT_EQ(vStart.x, p->m_vCurrent.x);
    // Traversed without moving: no displacement. Hidden: no stamp, but the
    // motion refresh still runs.
    KSceneFrameCounter() = 7;
    p->Traverse(nullptr, nullptr);
    EXPECT_EQ(0.0f, p->m_vDisplacement.x);
    EXPECT_NE(7, p->m_uStamp);
    // The displacement is the new position minus the one at the last traversal: (2, 0, -1) here.
    p->GetFrame()->m_oWorld.m_vPos = GfxVector3{vStart.x + 2.0f, vStart.y, vStart.z - 1.0f};
    p->Traverse(nullptr, nullptr);
    EXPECT_EQ(2.0f, p->m_vDisplacement.x);
    EXPECT_EQ(-1.0f, p->m_vDisplacement.z);
    EXPECT_EQ(vStart.x, p->m_vPrevious.x);
    EXPECT_EQ(vStart.x + 2.0f, p->m_vCurrent.x);
    // Without the motion flag nothing is refreshed; shown, the stamp is taken.
    p->m_uFlags = 0;
    p->m_uVolumeFlags = IKBoundingVolume::FlagMoving;
    // The frame jumps, yet the displacement must keep the 2 of the last refresh.
    p->GetFrame()->m_oWorld.m_vPos = GfxVector3{0.0f, 5.0f, 0.0f};
    p->Traverse(nullptr, nullptr);
    EXPECT_EQ(7, p->m_uStamp);
    EXPECT_EQ(2.0f, p->m_vDisplacement.x);
    // Placing turns motion tracking back on and sets both previous and current to the new point,
    // so the jump does not count as movement.
    p->PlaceAt(GfxVector3{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(IKBoundingVolume::FlagMoving | IKBoundingVolume::FlagTracksMotion, p->m_uVolumeFlags);
    EXPECT_EQ(0.0f, p->m_vDisplacement.x);
    EXPECT_EQ(2.0f, p->m_vPrevious.y);
    EXPECT_EQ(3.0f, p->m_vCurrent.z);
}

TEST_F(IKBoundingVolumeTest, BoxesSpanTheirHalfExtentsAndVolumesRegisterForSaves)
{
    auto* pBox = Make<CKAABB>(17);
    ASSERT_TRUE(pBox && pBox->GetFrame());
    pBox->GetFrame()->m_oWorld.m_vPos = GfxVector3{1.0f, 2.0f, 3.0f};
    pBox->m_vHalfExtents = GfxVector3{0.5f, 1.0f, 2.0f};
    // The argument picks the axis, and the bounds are position minus or plus half extent: x 1 -
    // 0.5 = 0.5, y 2 + 1 = 3, z 3 - 2 = 1.
    EXPECT_EQ(0.5f, pBox->GetMin(0));
    EXPECT_EQ(3.0f, pBox->GetMax(1));
    EXPECT_EQ(1.0f, pBox->GetMin(2));
    KVolumeTestSaving oSaving;
    oGetLegacyYellowPages()->SetSavingManager(&oSaving);
    // The answer is 1 for the kinds that register nothing as well, so only the count below tells
    // them apart.
    for (int iKind = 0; iKind < 8; ++iKind)
        EXPECT_EQ(1, pBox->DeclareSave(iKind));
    // The manager is a local object, so the registry must let go of it before the test returns.
    oGetLegacyYellowPages()->SetSavingManager(nullptr);
    // Every kind but checkpoints, progress and options.
    EXPECT_EQ(std::size_t(5), oSaving.m_vObjects.size());
}
} // namespace

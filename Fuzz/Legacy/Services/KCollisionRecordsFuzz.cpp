// The collision service's level record and the bounding volumes' records
// of arbitrary bytes, read by a loading manager: the input holds the
// service record, then the records of two spheres (11, 14), a moving sphere
// (11, 15), a box (11, 17), an oriented box (11, 18), a moving box (11, 7)
// and a cylinder (11, 24), separated by 0xFEFEFEFE words; the level also
// holds the pool's 50 spheres (11, 6) and two owners (12, 211). A level
// that loads places its volumes at their local matrices and runs frames,
// volume switches, projectile loans and a save; every contact list an
// owner receives must end. A level that fails leaves nothing.
#include "../Scene/KSceneFuzz.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

namespace
{
// An owner that walks every list it receives.
class KFuzzContactOwner : public IKSerializable
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 211; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    // A list is walked to its null end under a link count, so a list that loops ends in a trap and
    // not in a hang. A null list passes. The two messages carry different link types:
    // MessagePairContacts brings pair links, and any other message is read as projectile links.
    int OnMessage(int a_iMessage, void* a_pList) override
    {
        int iLinks = 0;
        if (a_iMessage == CKSrvCollision::MessagePairContacts)
            for (auto* p = static_cast<CSPairContactLink*>(a_pList); p; p = p->m_pNext)
            {
                // The count rises before the comparison, so a list of exactly PairLinkCount links
                // passes and one link more traps. m_pPair is tested before it is read. Pair
                // contacts must lie below MaxPairContacts, while the projectile links below must
                // lie from there up to ContactCount.
                if (++iLinks > CKSrvCollision::PairLinkCount || !p->m_pPair
                    || p->m_pPair->m_uContact >= CKSrvCollision::MaxPairContacts)
                    __builtin_trap();
            }
        else
            for (auto* p = static_cast<CSProjectileContactLink*>(a_pList); p; p = p->m_pNext)
                if (++iLinks > CKSrvCollision::ProjectileLinkCount || p->m_uContact < CKSrvCollision::MaxPairContacts
                    || p->m_uContact >= CKSrvCollision::ContactCount)
                    __builtin_trap();
        return 0;
    }
};
const CKTClassRegistration<KFuzzContactOwner> s_oFuzzContactOwnerRegistration(12, 211);
// One service serves every input of the process; each run brackets its work with Init and
// Shutdown.
CKSrvCollision* s_pFuzzCollision = nullptr;

void CollisionFuzzSetUp()
{
    // Only a created service ends the set-up early. If the factory gave none, the pointer stays
    // null and the next input tries again.
    if (s_pFuzzCollision)
        return;
    oRestoreLegacyCore();
    // The engine is given this variable's address, so static storage keeps it valid after the
    // function returns.
    static int s_iWindow = 0;
    (void)(GfxEngineInit(nullptr) && GfxEngineOpen(&s_iWindow) && GfxEngineStart());
    s_pFuzzCollision = dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, 2));
}

// The pool's spheres as a level gives them: plain records.
const std::vector<std::vector<std::uint8_t>>& CollisionFuzzPool()
{
    // Built on the first call and shared by all later inputs: 50 copies of one default sphere
    // record.
    static const std::vector<std::vector<std::uint8_t>> s_v(50, oLegacySphereData(oSLegacyVolumeRecord{}));
    return s_v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    CollisionFuzzSetUp();
    CKSrvCollision* p = s_pFuzzCollision;
    if (!p || p->Init() != 1)
        return 0;
    std::vector<std::vector<std::uint8_t>> vRecords = KSceneFuzzSplit(a_pData, a_uSize, 8);
    // The table below indexes records 0 to 7, so an input with fewer parts is filled up with empty
    // records. Three parts, for example, gain five empty ones.
    vRecords.resize(8);
    // The rows go by class id, not by input order, which is why record 6, the moving box (11, 7),
    // stands ahead of records 1 and 2, the spheres.
    const std::vector<std::uint8_t> vLevel =
        oBuildLegacyLevelFile(1, 0,
                              {{1, 2, 0, 0, 0, {vRecords[0]}},
                               {11, 6, 50, 0, 0, CollisionFuzzPool()},
                               {11, 7, 1, 1, 0, {vRecords[6]}},
                               {11, 14, 2, 1, 0, {vRecords[1], vRecords[2]}},
                               {11, 15, 1, 1, 0, {vRecords[3]}},
                               {11, 17, 1, 1, 0, {vRecords[4]}},
                               {11, 18, 1, 1, 0, {vRecords[5]}},
                               {11, 24, 1, 1, 0, {vRecords[7]}},
                               {12, 211, 2, 1, 0, {{}, {}}}});
    {
        // The loader sits in an inner block, so p->Clear() runs while it still exists and its
        // destructor runs before p->Shutdown().
        CKLoadingManager oLoader;
        if (KSceneFuzzLoad(oLoader, vLevel))
        {
            // At most seven volumes are gathered. A reference that resolves to nothing, or to an
            // object that is no bounding volume, is skipped, so the list may also be empty.
            std::vector<IKBoundingVolume*> vVolumes;
            for (const auto& [uClass, uCount] : {std::pair{7u, 1u}, {14u, 2u}, {15u, 1u}, {17u, 1u}, {18u, 1u}, {24u, 1u}})
                for (std::uint32_t i = 0; i < uCount; ++i)
                    if (auto* pVolume = dynamic_cast<IKBoundingVolume*>(oLoader.ResolveObjectRef(oLegacyRef(11, uClass, i))))
                    {
                        if (pVolume->GetFrame())
                            pVolume->GetFrame()->m_oWorld = pVolume->GetFrame()->m_oModel;
                        vVolumes.push_back(pVolume);
                    }
            p->Start();
            p->Update(nullptr);
            std::size_t uBit = 0;
            for (IKBoundingVolume* pVolume : vVolumes)
            {
                // The input's size doubles as the switch pattern, one bit per volume. A size of 5,
                // binary 101, enables volumes 0 and 2 and disables the others.
                const bool bOn = (a_uSize >> (uBit++ % 8)) & 1;
                bOn ? p->EnableVolume(pVolume) : p->DisableVolume(pVolume);
                pVolume->Traverse(nullptr, nullptr);
            }
            // The three loans get radii 1, 2 and 3 at x = 0, 1 and 2, so they overlap one another,
            // and owners 0, 1 and 0. An allocation that gives null is left out, so only real loans
            // are returned later.
            std::vector<CKDynBSphereProjectile*> vLoans;
            for (int i = 0; i < 3; ++i)
                if (CKDynBSphereProjectile* pSphere = p->AllocateProjectileVolume())
                {
                    pSphere->m_fRadius = 1.0f + float(i);
                    pSphere->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
                    pSphere->m_pOwner = oLoader.ResolveObjectRef(oLegacyRef(12, 211, std::uint32_t(i % 2)));
                    pSphere->PlaceAt(GfxVector3{float(i), 0.0f, 0.0f});
                    vLoans.push_back(pSphere);
                }
            p->Update(nullptr);
            // front and back elements are taken below, which an empty list does not have. With a
            // single volume both arguments are the same object.
            if (!vVolumes.empty())
            {
                p->SetPairVolumeBit(vVolumes[0], vVolumes.back(), oLoader.ResolveObjectRef(oLegacyRef(12, 211, 0)));
                // The pair is named in the opposite order and with the other owner, so both
                // argument orders are exercised.
                p->ClearPairVolumeBit(vVolumes.back(), vVolumes[0], oLoader.ResolveObjectRef(oLegacyRef(12, 211, 1)));
                p->ActivatePairOf(vVolumes[0], vVolumes.back());
            }
            p->Update(nullptr);
            KSceneFuzzFile oOut;
            p->Save(&oOut.m_oFile, 0);
            for (IKBoundingVolume* pVolume : vVolumes)
            {
                KSceneFuzzFile oVolume;
                pVolume->Save(&oVolume.m_oFile, 0);
            }
            // Loans go back while the level is still loaded, and the update after them runs
            // without them.
            for (CKDynBSphereProjectile* pSphere : vLoans)
                p->ReleaseProjectileVolume(pSphere);
            p->Update(nullptr);
        }
        // Reached after a failed load as well, so the service is cleared either way.
        p->Clear();
    }
    p->Shutdown();
    return 0;
}

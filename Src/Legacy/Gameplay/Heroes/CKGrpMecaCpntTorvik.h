#pragma once

#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"

#include <cstdint>

class CKCrateCpnt;
class CSGLeaf;

// This game's mechanism-group component (6, 2; class words 134, 70, 6 and
// 12), in the least form the crates need until the heroes come: it reads
// and writes its level record, starts and updates the crate components of
// beacon kinds 3, 4, 26, 27 and 28 that it holds (a missing one is
// skipped), passes the sector messages (family 0x12) to their crate groups,
// and hides its node when it stops. It installs no hit filter yet: the
// crates take every hit. The other fields are carried through load, save
// and reset unchanged.
//
// Level record (kind 0): five crate components, two references, the node,
// its animations, its collision object, a further reference, seven and
// three effects, the keg effect (references); a word; three node values and
// two waiting times (floats); the keg blast's seven words and its
// reference. Save writes the same; other kinds nothing.
class CKGrpMecaCpntTorvik : public IKGrpMecaCpnt
{
public:
    static constexpr int ClassId = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int CrateCpntCount = 5;
    static constexpr int CrateBeaconKinds[CrateCpntCount] = {3, 4, 26, 27, 28};
    static constexpr int RecordSize = 22 * 4 + 4 + 5 * 4 + 8 * 4;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGrpMecaCpnt::IsKindOf(a_uClassWord);
    }
    void Clear() override { m_pExtra = nullptr; }
    int GetClassId() const override { return ClassId; }
    // Family 0x12 goes to the crate groups; every message answers 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers, then every referenced object declares kind 0. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record (0 when it is cut short or a crate component
    // reference names another kind).
    int Load(IKFile* a_pFile, int a_iKind) override;

    IKBaseClass* GetCpntObject() override { return nullptr; }
    void OnStart() override;
    void OnStop() override;
    void Update(IKTime* a_pTime) override;

    CKCrateCpnt* m_apCrateCpnts[CrateCpntCount] = {};
    IKBaseClass* m_pRefA = nullptr;
    IKBaseClass* m_pRefB = nullptr;
    std::uint32_t m_uWord = 0;
    IKBaseClass* m_apFx[7] = {};
    IKBaseClass* m_apFx2[3] = {};
    IKBaseClass* m_pKegFx = nullptr;
    std::uint32_t m_auKegBlast[7] = {};
    IKBaseClass* m_pKegBlastRef = nullptr;
    CSGLeaf* m_pNode = nullptr;
    IKBaseClass* m_pNodeCollision = nullptr;
    IKBaseClass* m_pNodeAnims = nullptr;
    float m_fNodeA = 0.0f;
    float m_fNodeB = 0.0f;
    float m_fNodeC = 0.0f;
    std::uint8_t m_u8NodeState = 0;
    IKBaseClass* m_pExtra = nullptr;
    float m_fWaitTimeA = 0.0f;
    float m_fWaitTimeB = 0.0f;
};

static_assert(CKGrpMecaCpntTorvik::ClassWord == 134u);

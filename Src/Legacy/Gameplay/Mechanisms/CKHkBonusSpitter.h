#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CKSoundDictionaryID;
class CParticlesNodeFx;
class CSGLeaf;
class IKTime;

// A head that turns to the leader of the heroes and spits bonuses at him
// (2, 194; class words 12418, 3458, 2 and 12): each spat bonus leaves the
// mouth with a forward and upward speed and flies to the leader at once. It
// spits while it holds credit (bonuses given by messages 0x0996-0x099C) or
// when its group hands it one queued bonus; it is selectable.
//
// Flag bits: 0 selected, 1-8 the credit, 9-16 the credit limit in force,
// 17-24 the level's credit limit (0: none), 25 active.
//
// Level record (kind 0), after the hook record: the body and the mouth
// (scene nodes), the radius, the size and the spit offset (floats), the
// bonus kind spat for credit. The limit in force starts at the level's.
// Save (kind 0) writes the same.
class CKHkBonusSpitter : public IKHkMeca
{
public:
    static constexpr int ClassId = 194;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagSelected = 1u << 0;
    static constexpr int CreditShift = 1;
    static constexpr int LimitShift = 9;
    static constexpr int FileLimitShift = 17;
    static constexpr std::uint32_t FlagActive = 1u << 25;
    static constexpr int MessageAddCredit = 0x0996;
    static constexpr int MessageClearCredit = 0x099D;
    static constexpr int CreditSteps = 7;
    static constexpr int MaxCredit = 255;
    // The cosine under which the mouth turns before it spits.
    static constexpr float FacingCosine = 0.98f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The selection messages, then 0x0996 + k (k 0-6) adds credit and
    // 0x099D clears it (0); other messages 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 0 and 4 register the spitter. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record above (0 when it is cut short or names objects of
    // another kind).
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    // Inactive, and a new turn of the mouth drawn.
    void OnStart() override;
    void OnRestart() override;
    void OnSelected() override;
    void OnDeselected() override;
    bool IsSelectable() override { return true; }
    bool CanBeSelectedNow() override { return true; }
    // No pending kind and no credit, the mouth turned by its drawn turn,
    // not selected, the last spit long ago, active.
    void Activate() override;
    void Deactivate() override;

    // Credit step k (0-6): 1, 5, 10, 25, 50, 100 or 250 more, at most the
    // limit in force (with a level limit) and at most 255.
    void AddCredit(int a_iStep);
    // One spit at total time T when the leader stands within reach (see the
    // .cpp for the steps).
    void UpdateAt(float a_fTotal);

    int GetCredit() const { return int((m_u32Flags >> CreditShift) & 0xFFu); }
    int GetLimit() const { return int((m_u32Flags >> LimitShift) & 0xFFu); }
    int GetFileLimit() const { return int((m_u32Flags >> FileLimitShift) & 0xFFu); }
    bool IsActive() const { return (m_u32Flags & FlagActive) != 0; }
    bool IsSelected() const { return (m_u32Flags & FlagSelected) != 0; }
    void SetCredit(int a_iCredit) { SetByte(CreditShift, a_iCredit); }
    void SetLimit(int a_iLimit) { SetByte(LimitShift, a_iLimit); }

    float m_fLastSpitTime = -100.0f;
    std::int32_t m_i32PendingKind = -1;
    std::uint32_t m_u32BonusKind = 0;
    float m_fYaw = 0.0f;
    float m_fRadius = 0.0f;
    float m_fSize = 0.0f;
    float m_fSpitOffset = 0.0f;
    CSGLeaf* m_pBody = nullptr;
    CSGLeaf* m_pMouth = nullptr;

private:
    void SetByte(int a_iShift, int a_iValue)
    {
        m_u32Flags = (m_u32Flags & ~(0xFFu << a_iShift)) | (std::uint32_t(a_iValue) & 0xFFu) << a_iShift;
    }
};

// The spitters of a level (4, 76; class words 4868, 382, 4 and 12; parent
// class 11): a child of the mechanism group, which also keeps it as its
// spitter group. Defeated enemies queue their bonus kinds in its ring of 32
// (Enqueue); each frame it hands one queued kind to a spitter that is free
// and near the leader (HandOut).
//
// Flag bits: 2-6 the ring index of the next queued kind, 7-11 the number of
// kinds still queued (at most 31), 12-15 the copies per enqueue minus one.
//
// Level record (kind 0): the group record, the sound list, the spit effect,
// the minimum interval and a spare float. Save (kind 0) writes the same.
class CKGrpBonusSpitter : public IKGroup<CKHkBonusSpitter>
{
public:
    static constexpr int ClassId = 76;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RingSize = 32;
    static constexpr int MaxQueued = 31;
    static constexpr int HeadShift = 2;
    static constexpr int CountShift = 7;
    static constexpr int CopiesShift = 12;
    // Bits 2-11: the ring's head and count.
    static constexpr std::uint32_t QueueMask = 0xFFCu;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<CKHkBonusSpitter>::IsKindOf(a_uClassWord);
    }
    // Both lists emptied.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 11; }
    // The group's declaration; kind 0 also registers the group and declares
    // the sound list and the effect. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record above. Other kinds read nothing.
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Sound 0 at the position, and an emission point of the spit effect
    // along the velocity.
    void PlaySpit(const KV3d& a_rPosition, const KV3d& a_rVelocity);
    // Queues the kind (copies + 1) times, while fewer than 31 are queued;
    // nothing for a group without spitters.
    void Enqueue(std::int32_t a_iKind);
    // At most one queued kind handed to a spitter per frame.
    void HandOut(IKTime* a_pTime);
    void HandOutAt(float a_fTotal);
    // The queue emptied (the mechanism group's Start forgets the current
    // spitter too, its Restart keeps it).
    void ResetQueue(bool a_bForgetCurrent);

    int GetHead() const { return int((m_u32Flags >> HeadShift) & 0x1Fu); }
    int GetQueued() const { return int((m_u32Flags >> CountShift) & 0x1Fu); }
    int GetCopies() const { return int((m_u32Flags >> CopiesShift) & 0xFu) + 1; }

    CKHkBonusSpitter* m_pCurrent = nullptr;
    std::int32_t m_ai32QueuedKind[RingSize] = {};
    float m_fGroupSpare = 0.0f;
    float m_fMinInterval = 0.0f;
    CParticlesNodeFx* m_pSpitFx = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;

private:
    void SetQueue(int a_iHead, int a_iCount)
    {
        m_u32Flags = (m_u32Flags & ~QueueMask) | (std::uint32_t(a_iHead) & 0x1Fu) << HeadShift
                     | (std::uint32_t(a_iCount) & 0x1Fu) << CountShift;
    }
};

// The mechanism group's spitter group (null without one).
CKGrpBonusSpitter* KSpitterGroup();

static_assert(CKHkBonusSpitter::ClassWord == 12418u && CKGrpBonusSpitter::ClassWord == 4868u);

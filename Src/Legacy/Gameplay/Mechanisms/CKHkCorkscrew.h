#pragma once

#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CDynamicGround;
class CKSoundDictionaryID;
class CSGLeaf;
struct CSMarker;

// What the two screw platforms share: a moving part (the first child of the
// hook's node) whose height is the y translation of its modelling matrix (0
// at the bottom), that rises towards a target height at a speed
// proportional to the way left plus a least speed, sinks at a fixed speed,
// turns with its height (flag bit 3) and carries a collision ground; entry 0
// of the sound list starts a move, entry 1 marks an arrival. Flag bits: 0
// armed, 1 enabled, 2 enabled at level start, 3 turn with height.
class KScrewMeca : public IKHkMeca
{
public:
    static constexpr std::uint32_t FlagArmed = 0x1;
    static constexpr std::uint32_t FlagEnabled = 0x2;
    static constexpr std::uint32_t FlagEnabledAtStart = 0x4;

    // The target 0, armed cleared.
    void OnRestart() override;
    // The target 0 and the part at the bottom at once (turned), armed
    // cleared.
    void Activate() override;

    CSGLeaf* GetPart() const;
    float GetHeight() const;
    // The part at the height (its frame marked dirty), turned with it; the
    // ground follows the part.
    void SetHeight(float a_fHeight);
    // One frame of the way to the target; true when the part stands at the
    // target (after the move, or already).
    bool MoveTowardsTarget(float a_fDt);
    // Entry 0 played at the hook's position; entry 1 refreshed and stopped
    // while it plays.
    void StartSound();
    // Entry 1 refreshed, and played at the hook's position when it does not
    // play.
    void ArrivalSound();
    // The target of the rise messages: 0x0996 one step up (at most the full
    // height), 0x0998 the full height, both with the start sound; 0x0997 the
    // bottom. True when the message was one of them.
    bool TakeHeightMessage(int a_iMessage);
    // The enable messages 0x0999 (on), 0x099A (off), 0x099B (toggle).
    bool TakeEnableMessage(int a_iMessage);
    // The part's world position.
    KV3d PartPosition() const;
    // Kind 0: registers the screw and declares its sound list; kind 4:
    // registers it. 1.
    int DeclareScrewSave(int a_iKind);
    // The save state: one byte, the enabled bit. Loading answers 0 for a
    // record without it.
    int LoadEnabledByte(IKFile* a_pFile);
    int SaveEnabledByte(IKFile* a_pFile);
    // After a level load: enabled = enabled at level start.
    void TakeEnabledAtStart();
    template<class T>
    static void WriteScrewValue(IKFile* a_pFile, const T& a_rValue)
    {
        a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
    }

    float m_fRiseMinSpeed = 0.0f;
    float m_fLowerSpeed = 0.0f;
    float m_fRiseGain = 0.0f;
    float m_fTurnPerUnit = 0.0f;
    float m_fMaxHeight = 0.0f;
    float m_fTargetHeight = 0.0f;
    float m_fStep = 0.0f;
    CDynamicGround* m_pGround = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    float m_fDetectRadius = 0.0f;
};

// The corkscrew (2, 44; class words 2818, 3458, 2, 12): when it has risen
// to its full height while armed and the companion hero stands on its
// ground, it sends the heroes to its marker (0x0C09) and raises its top
// event; then it sinks. At the bottom, enabled and not armed, the leader
// coming within the detect radius raises the approach event and arms it.
//
// Level record after the hook's (44 bytes): ground, sound list
// (references), marker index (s32; negative or outside the marker table:
// none), approach and top events (u16), full height, step, least rise
// speed, sinking speed, turn per unit, detect radius, rise gain. Enabled =
// enabled at start after the load. Save (kind 0) writes the same (the
// marker as its index, -1 for none). Save state (kind 4): one byte, the
// enabled bit.
class CKHkCorkscrew : public KScrewMeca
{
public:
    static constexpr int ClassId = 44;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 44;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // 0x0996 to 0x099C (0x099C disarms): 0; every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int DeclareSave(int a_iKind) override { return DeclareScrewSave(a_iKind); }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Update(IKTime* a_pTime) override;
    // One frame of a_fDt seconds (what Update runs).
    void Step(float a_fDt);

    const CSMarker* m_pMarker = nullptr;
    std::uint16_t m_u16ApproachEvent = 0xFFFF;
    std::uint16_t m_u16TopEvent = 0xFFFF;
};

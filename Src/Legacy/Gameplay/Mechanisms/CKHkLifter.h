#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CDynamicGround;
class CKGrpSquad;
class CKSoundDictionaryID;
class CSGLeaf;

// A lift (2, 47; class words 3010, 3458, 2 and 12) that rises while the
// heroes stand on its platform and sinks back when they leave. A squad of
// enemies holds it down: the more of the squad's members remain, the lower
// the height it reaches. It can need both heroes on board (the first one
// waits alone, raising the wait event every wait period of the mechanism
// group's first component) and can need them to leave its zone box before
// it sinks. Its platform node moves up and its column node stretches with
// the height, and the platform's ground follows.
//
// Flags: bit 0 both heroes on board (level), bits 1-2 the state (0 down,
// 3 rising, 1 up, 2 sinking), bit 4 the heroes must leave the zone first
// (level). Sounds: 0 set moving up, 1 the sinking loop, 2 heroes on board,
// 3 arrived up.
//
// Level record (kind 0), after the hook's: the squad, the ground, a kept
// reference, the column and the platform nodes, the sound list; the low and
// high heights, the spring constant and damping, the sink speed; the zone
// {max x, y, z, min x, y, z}; the down, up, board, leave, wait and restart
// events (16 bits each). Save writes the same fields; no save state.
class CKHkLifter : public IKHkMeca
{
public:
    static constexpr int ClassId = 47;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagBothHeroes = 0x1;
    static constexpr std::uint32_t FlagLeaveZone = 0x10;
    static constexpr int StateShift = 1;
    static constexpr std::uint32_t StateMask = 0x3u << StateShift;
    static constexpr int StateDown = 0;
    static constexpr int StateUp = 1;
    static constexpr int StateSinking = 2;
    static constexpr int StateRising = 3;
    static constexpr int RecordSize = 6 * 4 + 5 * 4 + 6 * 4 + 6 * 2;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Kind 0: registers, and resets the sound list and the squad with kind
    // 0; other kinds nothing. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record above (0 when it is cut short or holds a reference
    // of another kind).
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    // While the life runs: down at the low height, then the restart event.
    void OnRestart() override;
    // Down at the low height, the wait timer 0.
    void Activate() override;
    // The sinking loop stops.
    void Deactivate() override;

    int GetState() const { return int((m_u32Flags & StateMask) >> StateShift); }
    // The height the squad lets the lift reach: the high height less d / (n
    // + 1) of the way down, d the squad's members in play and n its total.
    float SquadTarget() const;

    float m_fLowHeight = 0.0f;
    float m_fHighHeight = 0.0f;
    float m_fTargetHeight = 0.0f;
    float m_fHeight = 0.0f;
    float m_fHeightSpeed = 0.0f;
    float m_fSpringK = 0.0f;
    float m_fSpringDamping = 0.0f;
    float m_fSinkSpeed = 0.0f;
    float m_fWaitTimer = 0.0f;
    // {max x, max y, max z, min x, min y, min z}.
    float m_afZone[6] = {};
    CDynamicGround* m_pGround = nullptr;
    IKBaseClass* m_pKept = nullptr;
    CSGLeaf* m_pColumn = nullptr;
    CSGLeaf* m_pPlatform = nullptr;
    CKGrpSquad* m_pSquad = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    std::uint16_t m_u16DownEvent = 0xFFFF;
    std::uint16_t m_u16UpEvent = 0xFFFF;
    std::uint16_t m_u16BoardEvent = 0xFFFF;
    std::uint16_t m_u16LeaveEvent = 0xFFFF;
    std::uint16_t m_u16WaitEvent = 0xFFFF;
    std::uint16_t m_u16RestartEvent = 0xFFFF;

private:
    void SetState(int a_iState) { m_u32Flags = (m_u32Flags & ~StateMask) | std::uint32_t(a_iState) << StateShift; }
    // The nodes take the height; the ground follows.
    void Place();
    void Lower();
    bool OnBoard() const;
    bool Carried() const;
    bool InZone() const;
    void StartSinking();
    KV3d PlatformPosition() const;
};

// One step of a damped spring {target, value, speed}: nothing at rest on
// the target; else a = k (target - value) - c speed, speed += a dt, value +=
// speed dt, and within both tolerances the spring comes to rest on the
// target. The value.
struct KSpringState
{
    float m_fTarget = 0.0f;
    float m_fValue = 0.0f;
    float m_fSpeed = 0.0f;
};
float KSpringStep(float a_fDt, KSpringState& a_rState, float a_fK, float a_fC, float a_fSpeedTolerance,
                  float a_fValueTolerance);
// Whether min <= point <= max on every axis of a box {max x, y, z, min x,
// y, z}.
bool KBoxContains(const float (&a_rBox)[6], const KV3d& a_rPoint);

static_assert(CKHkLifter::ClassWord == 3010u);

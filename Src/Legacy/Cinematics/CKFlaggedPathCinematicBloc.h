#pragma once

#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Cinematics/IKCinematicBloc.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CAnimatedNode;
class CKFlaggedPath;
class CSGLeaf;

// Walks its actor's hook along a flagged path (8, 5; class words 328, 2056,
// 2124, 12): from distance 0 to the path's length at the speed of its state
// (idle, walk or run, each with its own animation), raising the events of
// the path's flags on the way, turning the actor toward the path's
// direction at most m_fTurnRate per second (bloc flag 0x800 pitches it with
// the path; 0x1000 rolls it by m_fExtraRoll degrees about that direction)
// and, with the ground switch, keeping it on the ground. It ends at the end
// of the path, whatever its state. Idle returns to walking by itself after
// the idle time (the idle start is taken once per load).
//
// Family-5 messages besides start and stop: 2 walk, 3 run, 4 idle; 5-7 the
// target speed becomes speed preset 0-2 (reached at the current
// acceleration); 8-10 the acceleration becomes acceleration preset 0-2.
//
// Its own fields (kind 0, loaded and saved; 61 bytes): run, walk speed, idle
// time, turn rate (floats), the path (a CKFlaggedPath), the idle, walk and
// run animation indices (32 bits each), the ground switch (1 byte), three
// speed presets, three acceleration presets, the extra roll (floats).
class CKFlaggedPathCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 5;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    static constexpr std::uint8_t StateIdle = 0;
    static constexpr std::uint8_t StateWalk = 1;
    static constexpr std::uint8_t StateRun = 2;
    static constexpr std::uint32_t FlagPitchWithPath = 0x800;
    static constexpr std::uint32_t FlagExtraRoll = 0x1000;

    CKFlaggedPathCinematicBloc();
    CKFlaggedPathCinematicBloc(const CKFlaggedPathCinematicBloc&) = delete;
    CKFlaggedPathCinematicBloc& operator=(const CKFlaggedPathCinematicBloc&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Family 5, codes 2-10 (0); others as every bloc's.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // The common body, then the path's.
    int DeclareSave(int a_iKind) override;
    void Start() override;
    void End() override { (void)Finish(); }
    void Update(IKTime* a_pTime) override;
    void Rewind() override {}

    std::uint8_t GetState() const { return m_oStates.m_uCurrent; }

    float m_fRunSpeed = 0.0f;
    float m_fWalkSpeed = 0.0f;
    float m_fIdleTime = 0.0f;
    float m_fTurnRate = 0.0f;
    CKFlaggedPath* m_pPath = nullptr;
    std::uint32_t m_au32Animations[3] = {};
    std::uint8_t m_u8Ground = 0;
    float m_afSpeedPresets[3] = {};
    float m_afAccelerationPresets[3] = {};
    float m_fExtraRoll = 0.0f;
    // Runtime.
    KV3d m_vPathPosition;
    KV3d m_vTargetDirection;
    KV3d m_vDirection;
    float m_fTargetSpeed = 0.0f;
    float m_fAcceleration = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fIdleStart = -1.0f;
    float m_fDistance = 0.0f;
    CSGroundThresholds m_oGroundThresholds{0.5f, 1.2f, 0};
    CSGroundContact m_oGround;
    GfxVector3 m_vGroundPosition{0.0f, 0.0f, 0.0f};
    IKTime* m_pTime = nullptr;

protected:
    int OwnRecordSize() const override { return 61; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
    void OnLoaded() override;

private:
    template<std::uint8_t State>
    static int StateCallback(void* a_pOwner, int a_iPhase, int a_iArgument);
    int OnState(std::uint8_t a_uState, int a_iPhase);
    void EnterState(std::uint8_t a_uState, float a_fSpeed);
    CSGLeaf* GetNode() const;
    CAnimatedNode* GetAnimatedNode() const;
    void FollowGround();
    void Face(float a_fStep);

    CKStateTable m_oStates;
};

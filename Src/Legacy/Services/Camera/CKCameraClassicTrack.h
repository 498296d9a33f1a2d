#pragma once

#include "Legacy/Services/Camera/CKCamera.h"

#include <cstdint>
#include <initializer_list>

class CKSrvCamera;

// The player's follow camera (7, 3; class word 199): the eye at a distance
// and height behind the followed point, turned round it, zoomed between
// three presets (base, A, B) and re-centred behind the hero by the camera
// actions, its zoom adapted to walls that push the eye in (through the
// corrected eye the service hands back), and a snap asked of the service
// when it finds itself far from where it should be. Variants 0 and 1 (a
// record byte) differ in input handling and zoom following.
//
// Camera flags: bit 1 turning allowed, 2 continuous zoom, 3 step zoom, 4
// re-centring allowed, 9 the eye is not moved, 16 steered (set when the
// player's input moved the camera this step). Follow flags: bit 2 trail, 3
// slope, 4 behind-node placement (the first of 3, 4, 2 that is set), 5 a
// swing is running, 6 following.
//
// Record after the camera record (read for kind 0, written for every
// kind): follow flags, presets A, B and base (target height, eye height,
// distance each), maximum turn speed, preset rate, the turn goal,
// acceleration and speed, the three offsets (goal, rate, current each:
// target height, eye height, distance), lag distance, variant (1 byte),
// minimum distance, recentre distance, recentre height.
class CKCameraClassicTrack : public CKCamera
{
public:
    static constexpr int ClassId = 3;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagTurn = 1u << 1;
    static constexpr std::uint32_t FlagContinuousZoom = 1u << 2;
    static constexpr std::uint32_t FlagStepZoom = 1u << 3;
    static constexpr std::uint32_t FlagRecentre = 1u << 4;
    static constexpr std::uint32_t FlagHoldEye = 1u << 9;
    static constexpr std::uint32_t FlagSteered = 1u << 16;
    static constexpr std::uint32_t FollowFirstView = 1u << 1;
    static constexpr std::uint32_t FollowTrail = 1u << 2;
    static constexpr std::uint32_t FollowSlope = 1u << 3;
    static constexpr std::uint32_t FollowBehindNode = 1u << 4;
    static constexpr std::uint32_t FollowSwing = 1u << 5;
    static constexpr std::uint32_t FollowFollowing = 1u << 6;
    // The camera actions.
    enum EAction : int
    {
        ActionUp = 0,
        ActionDown = 1,
        ActionLeft = 2,
        ActionRight = 3,
        ActionAlign = 4,
        ActionZoomIn = 5,
        ActionZoomOut = 6,
        ActionSwing = 7
    };
    // One preset and one offset record: target height, eye height,
    // distance.
    enum EAxis : int
    {
        TargetHeight = 0,
        EyeHeight = 1,
        Distance = 2
    };
    struct KOffset
    {
        float m_fGoal = 0.0f;
        float m_fRate = 0.0f;
        float m_fCurrent = 0.0f;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKCamera::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Start() override;
    void Update(IKTime* a_pTime) override;
    float GetEyeHeight() const override { return m_afBase[EyeHeight] + m_aoOffsets[EyeHeight].m_fCurrent; }
    void SnapBehindTarget() override;
    void SwingBehindTarget() override;
    void OnEyeCorrected(const GfxVector3& a_rEye, const GfxVector3& a_rTarget) override;
    // Variant 0 zeroes the three current offsets, variant 1 their goals.
    void ResetEyeMotion() override;
    void PlaceBehindDirection(const GfxVector3& a_rDirection) override;

    float CurrentDistance() const { return m_afBase[Distance] + m_aoOffsets[Distance].m_fCurrent; }
    float CurrentTargetHeight() const { return m_afBase[TargetHeight] + m_aoOffsets[TargetHeight].m_fCurrent; }

    std::uint32_t m_uFollowFlags = 0;
    float m_afPresetA[3] = {};
    float m_afPresetB[3] = {};
    float m_afBase[3] = {};
    float m_fMaxTurnSpeed = 0.0f;
    float m_fPresetRate = 0.0f;
    float m_fTurnGoal = 0.0f;
    float m_fTurnAcceleration = 0.0f;
    float m_fTurnSpeed = 0.0f;
    KOffset m_aoOffsets[3];
    GfxVector3 m_vTrailDirection{};
    float m_fLagDistance = 0.0f;
    std::uint8_t m_uVariant = 0;
    float m_fMinDistance = 1.0f;
    float m_fRecentreDistance = 1.0f;
    float m_fRecentreHeight = 1.0f;
    float m_afHeldOffsets[3] = {};
    float m_afSpare[3] = {};
    GfxVector3 m_vStoredTarget{};
    float m_fStillness = 0.0f;
    std::uint8_t m_uZoomFollowing = 1;
    std::uint8_t m_uSnapRequested = 0;

private:
    // The track's fields in record order, read or written.
    template<class TIo>
    void Fields(TIo& a_rIo)
    {
        a_rIo.Value(m_uFollowFlags);
        for (float* p : {m_afPresetA, m_afPresetB, m_afBase})
            a_rIo.Value(p[0]).Value(p[1]).Value(p[2]);
        a_rIo.Value(m_fMaxTurnSpeed).Value(m_fPresetRate).Value(m_fTurnGoal).Value(m_fTurnAcceleration).Value(m_fTurnSpeed);
        for (KOffset& r : m_aoOffsets)
            a_rIo.Value(r.m_fGoal).Value(r.m_fRate).Value(r.m_fCurrent);
        a_rIo.Value(m_fLagDistance).Value(m_uVariant).Value(m_fMinDistance).Value(m_fRecentreDistance).Value(
            m_fRecentreHeight);
    }
    bool Steered() const { return HasFlag(FlagSteered); }
    void SetSteered() { m_uFlags |= FlagSteered; }
    // The step of turns and swings: the frame time, 0.025 while the
    // service's swept eye move is blocked.
    float TurnStep(const CKSrvCamera& a_rService) const;
    void Turn(CKSrvCamera& a_rService, bool& a_rbTurned);
    void Recentre(CKSrvCamera& a_rService);
    void DecideZoom(CKSrvCamera& a_rService, bool a_bTurned);
    void FollowZoom(const CKSrvCamera& a_rService, float a_fDt);
    void Place(const CKSrvCamera& a_rService, const GfxVector3& a_rPreviousTarget, const GfxVector3& a_rP);
    void WatchForSnap(CKSrvCamera& a_rService, const GfxVector3& a_rP, float a_fDt);
    void PlaceCheck(const CKSrvCamera& a_rService, float a_fHorizontal);
    // The zoom cases' actions on the offsets.
    void ResetOffsets();
    void ToPreset(const float* a_pfPreset, float a_fScale = 1.0f);
    void GoalsFromCurrents();
    void GoalsFromHeld();
    void Hold(CKSrvCamera& a_rService);
    void ReleaseHold(CKSrvCamera& a_rService);
    // The point F - the followed node's horizontal at row x the current
    // distance.
    GfxVector3 BehindFollowed(const CKSrvCamera& a_rService) const;

    float m_fFrameTime = 0.02f;
};

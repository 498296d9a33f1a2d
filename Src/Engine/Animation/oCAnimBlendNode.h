#pragma once

#include "Engine/Animation/oCAnimEvalNode.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cfloat>
#include <cstdint>

// A play request. The notify time counts from the start of playback when
// positive, back from its end when zero or negative; -FLT_MAX is none. The
// clip is the address of the owner's clip pointer: the player takes a
// reference of its own.
struct oSAnimClipDesc
{
    bool m_bLoop = true;
    oSRootMotion m_eRootMotion = oSRootMotion::None;
    float m_fStartTime = 0.0f;
    float m_fSpeed = 1.0f;
    float m_fNotifyTime = -FLT_MAX;
    oCAnimation* const* m_ppClip = nullptr;
};

// Why a clip stopped playing, as the end delegate is told.
enum class oEAnimEndReason : std::int32_t
{
    Reached = 0,  // its end (its start when playing backwards); time = duration
    Replaced = 1, // a play request took its place; time = its time then
    Stopped = 2,  // Stop; time = its time then
};

// Plays one clip at a time on one skeleton and cross-fades to the next one
// from the clip fading out, or from a frozen snapshot of the result. A
// request for the clip that is fading out while both loop reverses the fade
// from where it was. It evaluates while it advances: after Advance the
// result pose is ready and Evaluate copies it.
//
// The delegates may stop, replace or destroy the player, or release the
// clip they are told of: the player's state is settled before each call,
// the clip is held across it, and nothing of the player is touched after a
// handler destroyed it. A slot that starts a clip or wraps restarts its
// root motion: that frame it yields none.
class oCAnimBlendNode : public oIAnimNode
{
    oMETA_CLASS_DECLARE(oCAnimBlendNode);

public:
    static constexpr std::uint32_t ClassId = 0x1DA1CB;

    using oFnNotify = void (*)(void* a_pObject, const oCAnimation* a_pClip, float a_fNotifyTime);
    using oFnEnd = void (*)(void* a_pObject, const oCAnimation* a_pClip, float a_fTime, oEAnimEndReason a_eReason);
    struct oSNotifyDelegate
    {
        void* m_pObject = nullptr;
        oFnNotify m_pfn = nullptr;
    };
    struct oSEndDelegate
    {
        void* m_pObject = nullptr;
        oFnEnd m_pfn = nullptr;
    };

    struct oSSlot
    {
        oCAnimEvalNode m_oNode;
        oSAnimPose m_oPose;
        bool m_bLoop = true;
        oSRootMotion m_eRootMotion = oSRootMotion::None;
        float m_fStartTime = 0.0f;
        float m_fSpeed = 1.0f;
        float m_fNotifyTime = -FLT_MAX;
        const oCAnimation* m_pClip = nullptr;
        float m_fTime = 0.0f;
        // The slot took new content: its next advance measures no root motion.
        bool m_bRestart = true;
    };

    oCAnimBlendNode();
    oCAnimBlendNode(const oCAnimBlendNode&) = delete;
    oCAnimBlendNode& operator=(const oCAnimBlendNode&) = delete;
    ~oCAnimBlendNode() override;

    oMETA_CLASS_VIRTUALS()
    void Update(const oSTime& a_rTime) override;
    void Evaluate(oSAnimPose& a_rPose) override;

    void SetSkeleton(const oCSkeleton* a_pSkeleton);
    const oCSkeleton* GetSkeleton() const { return m_pSkeleton; }
    // Play and PlayFromFrozenPose tell the end delegate of the clip they
    // replace; false when that call destroyed the player (nothing of it is
    // touched then).
    [[nodiscard]] bool Play(float a_fBlendTime, const oSAnimClipDesc& a_rDesc);
    [[nodiscard]] bool PlayFromFrozenPose(float a_fBlendTime, const oSAnimClipDesc& a_rDesc);
    // Advances both slots, tells the delegates (notify before end) and
    // forms the result; true when this call produced a result pose. The
    // wrap count is the current slot's (-1 per wrap past the end, +1 per
    // wrap past the start), 0 when it did not advance. Without a frame time
    // and without a pending request it does nothing.
    bool Advance(const oSTime& a_rTime, std::int32_t& a_riWraps);
    // Ends the current clip (reason 2) and empties both slots; the last
    // result stays. False when the end delegate destroyed the player.
    [[nodiscard]] bool Stop();
    bool IsBlending() const { return m_fBlendDuration > m_fBlendElapsed; }
    bool WillReachEnd(float a_fStep) const;
    // The clip's time in the current slot, else in the previous one, else -1.
    float GetClipTime(const oCAnimation* a_pClip) const;
    void SetTime(float a_fTime);
    void SetSpeed(float a_fSpeed) { m_oCurrent.m_fSpeed = a_fSpeed; }

    const oSAnimPose& GetResult() const { return *m_pResult; }
    const oCAnimation* GetCurrentClip() const { return m_oCurrent.m_pClip; }
    float GetCurrentTime() const { return m_oCurrent.m_fTime; }
    const oSSlot& GetCurrentSlot() const { return m_oCurrent; }
    const oSSlot& GetPreviousSlot() const { return m_oPrevious; }
    bool IsFrozen() const { return m_bFrozen; }
    // The snapshot a frozen-pose fade starts from; owners may move its root.
    oSAnimPose& GetFrozenPose() { return m_oFrozenPose; }
    float GetBlendDuration() const { return m_fBlendDuration; }
    float GetBlendElapsed() const { return m_fBlendElapsed; }
    // Appends what plays for a debug label: "<clip>(x<speed>) : time/duration",
    // during a fade the previous slot (or "Blended Pose") first, then
    // " > elapsed/duration > ". Nothing while no clip is current.
    void AppendDebugText(oCString& a_rsOut) const;

    // Whether the clip can play: held, loaded and not invalidated.
    static bool IsPlayable(const oCAnimation* a_pClip);

    oSNotifyDelegate m_oNotify;
    oSEndDelegate m_oEnd;

private:
    static void AdvanceSlot(oSSlot& a_rSlot, float a_fDelta, std::int32_t& a_riWraps);
    static void SetSlot(oSSlot& a_rSlot, const oSAnimClipDesc& a_rDesc);
    static void MoveSlot(oSSlot& a_rTo, const oSSlot& a_rFrom);
    static void ReleaseSlot(oSSlot& a_rSlot);
    // Calls the end delegate; false when the call destroyed the player.
    [[nodiscard]] bool TellEnd(const oCAnimation* a_pClip, float a_fTime, oEAnimEndReason a_eReason);

    const oCSkeleton* m_pSkeleton = nullptr;
    oSSlot m_oPrevious;
    bool m_bFrozen = false;
    oSAnimPose m_oFrozenPose;
    oSSlot m_oCurrent;
    float m_fBlendDuration = 0.0f;
    float m_fBlendElapsed = 0.0f;
    oSAnimPose m_oBlendedPose;
    oSAnimPose* m_pResult = nullptr;
    bool m_bUpdateRequested = false;
    // The request playing: ends at each request and stop, so that work
    // after a delegate call can tell whether the handler changed what was
    // playing (also when it asked for the same clip again).
    oCLifeAnchor m_oRequest;
    oCLifeAnchor m_oLife;
};

#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Threads/oSCallback.h"
#include "Engine/Animation/oCAnimBlendNode.h"
#include "Engine/Animation/oCAnimaticsSet.h"
#include "Engine/Animation/oSRootMotion.h"

#include <cfloat>
#include <cstdint>

class oCAlternateAnimatic;
class oCAnimatic;
class oCAnimaticsGroup;
class oCExternalAnimaticsGroup;

// What a play request asks (the player keeps the last one).
struct oSAnimaticPlayParams
{
    oCVec3 m_v3RootOffset = oCVec3(0.0f, 0.0f, 0.0f);
    bool m_bLoop = true;
    oSRootMotion m_eRootMotion = oSRootMotion::None;
    float m_fStartTime = 0.0f;
    float m_fSpeedFactor = 1.0f;
    float m_fNotifyTime = -FLT_MAX;
};

// What the group notify callback receives (through its argument).
struct oSAnimaticGroupNotify
{
    oCAnimaticsGroup* m_pGroup = nullptr;
    const oCAnimation* m_pClip = nullptr;
};

// What the root-motion callback receives (through its argument).
struct oSAnimaticRootMotion
{
    oCVec3 m_v3Offset;
    oCQuaternion m_qRotation;
};

// Plays the animatics of its own set on one skeleton (class 119867850,
// version 1.0). A play names a group (own by position, external by id), an
// alternate or a clip reference; a group plays an alternate picked by
// weight, faded in over the group's blend-in time (FLT_MAX as blend time)
// or the time given. The clip goes to an embedded cross-fading clip player;
// the alternate's timeline starts with it and follows the animatic's own
// time, wraps included. Each started clip notifies the blend-in time before
// its end: the owner's group callback is told and, with looping parameters,
// the next alternate of the group starts, so a group plays an endless
// varied sequence. Root motion taken out when a play switches to root
// motion is handed to the root-motion callback at the next start.
//
// The callbacks may stop, replay or destroy the player: nothing of it is
// touched after one destroyed it. The blend node's end delegate is the
// owner's. Stored form: the set, as an embedded object.
class oCAnimaticsPlayer : public oISerializable
{
    oMETA_CLASS_DECLARE(oCAnimaticsPlayer);

public:
    static constexpr std::uint32_t ClassId = 119867850;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAnimaticsPlayer();
    oCAnimaticsPlayer(const oCAnimaticsPlayer&) = delete;
    oCAnimaticsPlayer& operator=(const oCAnimaticsPlayer&) = delete;
    ~oCAnimaticsPlayer() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    // Each returns the started alternate, null when nothing started. A group
    // index naming no group, or a group without alternates, plays nothing.
    oCAlternateAnimatic* PlayGroup(std::int32_t a_iGroup, const oSAnimaticPlayParams& a_rParams,
                                   float a_fBlendTime = FLT_MAX);
    oCAlternateAnimatic* PlayGroupIfNotEmpty(std::int32_t a_iGroup, const oSAnimaticPlayParams& a_rParams,
                                             float a_fBlendTime = FLT_MAX);
    oCAlternateAnimatic* PlayExternalGroup(oCExternalAnimaticsGroup* a_pGroup, const oSAnimaticPlayParams& a_rParams,
                                           float a_fBlendTime = FLT_MAX);
    oCAlternateAnimatic* PlayExternalGroupById(std::int32_t a_iId, const oSAnimaticPlayParams& a_rParams);
    oCAlternateAnimatic* ReplayCurrentGroup(const oSAnimaticPlayParams& a_rParams, float a_fBlendTime = FLT_MAX);
    oCAlternateAnimatic* PlayNextInCurrentGroup(float a_fBlendTime = FLT_MAX);
    // Neither the current group nor the parameters change.
    oCAlternateAnimatic* PickAndStart(oCAnimaticsGroup* a_pGroup, float a_fBlendTime = FLT_MAX);
    void PlayAnimatic(oCAlternateAnimatic* a_pAlternate, const oSAnimaticPlayParams& a_rParams);
    oCAlternateAnimatic* PlayAnimaticByClipReference(const oCResourceRef& a_rReference,
                                                     const oSAnimaticPlayParams& a_rParams);
    // At once, without fade; the pose is evaluated at once.
    void SetAnimaticNow(oCAlternateAnimatic* a_pAlternate, const oSAnimaticPlayParams& a_rParams);
    // At once, without fade, the timeline from 0; no advance.
    void StartAnimaticNow(oCAlternateAnimatic* a_pAlternate, const oSAnimaticPlayParams& a_rParams);
    void Stop();

    void SetPlayParams(const oSAnimaticPlayParams& a_rParams);
    // The primitive of every fading start: FLT_MAX takes the blend-in time
    // of the alternate's group (0 without a group).
    void StartAnimatic(oCAnimatic* a_pAnimatic, float a_fBlendTime);
    // Once a frame with the frame time.
    void Advance(const oSTime& a_rTime);
    // The factor, and the running clip's speed as the animatic's speed times
    // the factor in the animatic's direction.
    void SetSpeedFactor(float a_fFactor);

    oCAnimaticsGroup* GetCurrentGroup() const { return m_oAnimaticSet.GroupAt(m_iCurrentGroup); }
    std::int32_t GetCurrentGroupIndex() const { return m_iCurrentGroup; }
    oCAnimatic* GetCurrentAnimatic() const { return m_pCurrentAnimatic; }
    oCAnimatic* GetPreviousAnimatic() const { return m_pPreviousAnimatic; }
    float GetCurrentClipDuration() const;
    // From the animatic's own beginning (mirrored when reversed).
    float GetCurrentTime() const;
    bool WillReachEnd(float a_fStep) const;
    void SetCurrentCinematicTransform(const oCMatrix4& a_rm4Transform);

    std::int32_t AddExternalGroup(oCExternalAnimaticsGroup* a_pGroup);
    // The current animatic stops when its group leaves, or when its group
    // takes it out.
    void RemoveExternalGroup(oCExternalAnimaticsGroup* a_pGroup);
    void RemoveAllExternalGroups();

    void Activate() { m_oAnimaticSet.Activate(); }
    void Deactivate() { m_oAnimaticSet.Deactivate(); }
    void SetContext(oCGameScene* a_pScene, oCGameLevel* a_pLevel) { m_oAnimaticSet.SetContext(a_pScene, a_pLevel); }
    void ClearContext() { m_oAnimaticSet.ClearContext(); }
    // The current animatic stops when its group goes.
    void ResizeGroups(std::uint32_t a_uCount);

    oCAnimaticsSet& GetSet() { return m_oAnimaticSet; }
    const oCAnimaticsSet& GetSet() const { return m_oAnimaticSet; }
    oCAnimBlendNode& GetBlendNode() { return m_oBlendNode; }
    const oCAnimBlendNode& GetBlendNode() const { return m_oBlendNode; }
    const oSAnimaticPlayParams& GetPlayParams() const { return m_oPlayParams; }
    const oCVec3& GetAccumulatedRootOffset() const { return m_v3AccumulatedRootOffset; }
    const oCQuaternion& GetAccumulatedRootRotation() const { return m_qAccumulatedRootRotation; }

    // Called with an oSAnimaticGroupNotify* / oSAnimaticRootMotion*.
    oSCallback m_oGroupNotifyCallback;
    oSCallback m_oRootMotionCallback;

private:
    static void NotifyThunk(void* a_pObject, const oCAnimation* a_pClip, float a_fNotifyTime);
    static intptr_t GroupLeavingThunk(void* a_pObject, void* a_pGroup);
    static intptr_t AlternateLeavingThunk(void* a_pObject, void* a_pAlternate);
    // An alternate its group takes out is neither played nor faded out:
    // the current one stops (the current group stays).
    void OnAlternateLeaving(const oCAlternateAnimatic* a_pAlternate);
    // What the player plays of a group that leaves the set stops.
    void OnGroupLeaving(oCAnimaticsGroup* a_pGroup);
    void OnNotifyTime(const oCAnimation* a_pClip, float a_fNotifyTime);
    std::int32_t RootBoneIndex() const;
    oSAnimClipDesc BuildRequest(const oCAnimatic& a_rAnimatic) const;
    // The current animatic becomes a; the former one's timeline is reset.
    // False when that reset destroyed the player or a (nothing switches).
    [[nodiscard]] bool SwitchTo(oCAnimatic* a_pAnimatic, bool a_bResetSame);
    void CrossFadeToAnimatic(oCAnimatic* a_pAnimatic, float a_fBlendTime, oSAnimClipDesc a_oRequest);
    void FreezeAndFadeToAnimatic(oCAnimatic* a_pAnimatic, float a_fBlendTime, const oSAnimClipDesc& a_rRequest);
    oCAlternateAnimatic* PickAndStartIn(oCAnimaticsGroup* a_pGroup, float a_fBlendTime);
    void StopCurrent();

    oCAnimaticsSet m_oAnimaticSet;
    oCAnimatic* m_pPreviousAnimatic = nullptr;
    oCAnimatic* m_pCurrentAnimatic = nullptr;
    oCAnimBlendNode m_oBlendNode;
    std::int32_t m_iCurrentGroup = -1;
    oSAnimaticPlayParams m_oPlayParams;
    oCVec3 m_v3AccumulatedRootOffset = oCVec3(0.0f, 0.0f, 0.0f);
    oCQuaternion m_qAccumulatedRootRotation;
    // The clip each animatic's held pointer is read through: the request
    // names a clip pointer that must outlive the call.
    oCAnimation* m_pRequestClip = nullptr;
    oCLifeAnchor m_oLife;
};

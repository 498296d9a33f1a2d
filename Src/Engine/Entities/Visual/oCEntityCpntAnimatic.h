#pragma once

#include "Engine/Animation/oCAnimPlayNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Animation/oSRootMotion.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/Visual/oIEntityCpntAnimaticNode.h"
#include "Engine/Resources/oCResourceRef.h"

#include <memory>

class oCAnimatic;

// The settings of an animatic (class 0xFA99C15, version 12, "Animatic", sort
// priority 900): loop flag (true), time from the normalised-time value
// instead of playing (false), speed (1; negative plays backwards) and its
// factor value (Float 1), the normalised-time value (Float 0), the
// animation, the root-motion mode and scale (1), the alternative-animation
// choice (Bool false) and the alternative animation. Owning a template
// loads both animations through the animation library. Its edition notes
// add, for each animation named whose file is missing, "<full name> :
// <the reference's message>" (severity 1).
//
// Stored form (no member names), after the animatic-node part (files older
// than 2 hold the animation-node part, then the graphic-object picker and,
// in 1, the player picker and the blend duration): the loop flag; 4 to 6 a
// bool (true: root motion 1); from 7 the root-motion mode (above 2 fails);
// from 5 the scale; from 2 the speed and the animation (0 and 1 hold an
// embedded legacy animatic instead, giving timeline, animation and speed,
// the animatic's event track of files up to 1.4 read and dropped);
// from 3 the choice value and the alternative animation; from 6 the speed
// factor; from 10 the time flag; from 11 the normalised-time value. A file
// of 11 or older plays at speed 1 whatever it stored.
class oCEntityCpntAnimaticSettings : public oIEntityCpntAnimaticNodeSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntAnimaticSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFA99C15;
    static constexpr std::uint16_t VersionMinor = 12;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntAnimaticSettings();
    ~oCEntityCpntAnimaticSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport, oCGameObject* a_pObject) const override;
    std::int32_t GetSortPriority() const override { return 900; }
    static constexpr std::uint32_t MissingAnimationSeverity = 1;

    bool m_bLoop = true;
    bool m_bTimeFromValue = false;
    float m_fSpeed = 1.0f;
    oCEntityCpntValuePicker m_oSpeedFactor;
    oCEntityCpntValuePicker m_oNormalizedTime;
    oCTResourceRef<oCAnimation> m_rAnimation;
    oSRootMotion m_eRootMotion = oSRootMotion::None;
    float m_fRootMotionScale = 1.0f;
    oCEntityCpntValuePicker m_oUseAltAnimation;
    oCTResourceRef<oCAnimation> m_rAltAnimation;

private:
    void SetAnimaticPickerOwners();

    // The legacy animatic a file of 0 or 1 embeds, kept until the next read
    // or the settings' end: up to 1.4 it holds an event track whose keys are
    // objects of the file's table, which the loader may still hand out after
    // this record.
    std::unique_ptr<oCAnimatic> m_pFormerAnimatic;
};

// The animatic (class 0xFA99C12): plays one animation (or, when the choice
// value is true at activation, the alternative one) on a play node, at
// speed x speed factor, or at the time the normalised-time value sets; its
// timeline runs in step. With no skinned or root-driven graphic object the
// node has nothing set up and only the timeline runs.
class oCEntityCpntAnimatic : public oIEntityCpntAnimaticNode
{
    oMETA_CLASS_DECLARE(oCEntityCpntAnimatic);

public:
    static constexpr std::uint32_t ClassId = 0xFA99C12;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntAnimatic(const oCEntityCpntAnimaticSettings* a_pSettings)
        : oIEntityCpntAnimaticNode(a_pSettings)
    {
    }

    oIAnimNode* GetAnimNode() override { return &m_oPlay; }
    float GetTime() const override { return m_oPlay.GetTime(); }
    // Looping: never. Backwards (speed below 0): the step takes the time
    // below 0. Else: the step reaches the animation's duration.
    bool WillReachEnd(float a_fDelta) const override;
    bool IsLooping() const override { return Settings().m_bLoop; }
    // The speed times the speed factor's value is below 0.
    bool IsReversed() const override { return m_fEffectiveSpeed < 0.0f; }
    // The play node's time and the timeline's.
    void SetTime(float a_fTime) override;

    const oCAnimPlayNode& GetPlayNode() const { return m_oPlay; }
    float GetEffectiveSpeed() const { return m_fEffectiveSpeed; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;

private:
    const oCEntityCpntAnimaticSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntAnimaticSettings*>(m_pSettings);
    }
    static void OnSpeedFactorChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnNormalizedTimeChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCAnimPlayNode m_oPlay;
    float m_fEffectiveSpeed = 1.0f;
    bool m_bNodeSetUp = false;
    oCEntityCpntValueListener m_oAltListener;
    oCEntityCpntValueListener m_oSpeedFactorListener;
    oCEntityCpntValueListener m_oNormalizedTimeListener;
};

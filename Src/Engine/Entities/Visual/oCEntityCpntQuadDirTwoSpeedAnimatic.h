#pragma once

#include "Engine/Animation/oCAnimQuadDirTwoSpeedBlendNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/Visual/oIEntityCpntAnimaticNode.h"

// The settings of a two-speed quad-direction animatic (class 0xFB0A4EC,
// version 3, "Quad dir two speed animatic", sort priority 900): the speed
// value (Float 1; time factor, nothing advances at 0 or below), the
// direction value (Float 0), the mix value (Float 0: slow set, 1: fast),
// the loop flag (true), the turn rate (2 pi per second), the mix blend
// duration (0.2 s), the eight clips (slow front, back, left, right, then
// the fast ones) and two stored-only floats.
//
// Stored form (no member names): from 2 the animatic-node part, before it
// the animation-node part and then the graphic-object and player pickers;
// speed, direction and mix values; 0 and 1 the blend duration; the loop
// flag; the turn rate; from 1 the mix blend duration; the eight clips as a
// fixed array; 0 and 1 the timeline; from 3 the two stored-only floats.
class oCEntityCpntQuadDirTwoSpeedAnimaticSettings : public oIEntityCpntAnimaticNodeSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntQuadDirTwoSpeedAnimaticSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFB0A4EC;
    static constexpr std::uint16_t VersionMinor = 3;
    static constexpr std::uint32_t AnimationCount = 8;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntQuadDirTwoSpeedAnimaticSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 900; }

    oCEntityCpntValuePicker m_oSpeed;
    oCEntityCpntValuePicker m_oDirection;
    oCEntityCpntValuePicker m_oSpeedMix;
    bool m_bLoop = true;
    float m_fTurnRate = 6.2831855f;
    float m_fSpeedMixBlendDuration = 0.2f;
    oCTResourceRef<oCAnimation> m_arAnimations[AnimationCount];
    float m_fUnused1 = 0.0f;
    float m_fUnused2 = 0.0f;

private:
    void SetTwoSpeedPickerOwners();
};

// The two-speed quad-direction animatic (class 0xFB0A4EF): a slow and a
// fast directional set mixed by the mix value, advanced at the speed value,
// with its timeline in step. Times and rates between the sets use the
// durations of the clips their first play nodes hold; a duration of 0 (no
// clip) gives the following set time 0 and rate 1.
class oCEntityCpntQuadDirTwoSpeedAnimatic : public oIEntityCpntAnimaticNode
{
    oMETA_CLASS_DECLARE(oCEntityCpntQuadDirTwoSpeedAnimatic);

public:
    static constexpr std::uint32_t ClassId = 0xFB0A4EF;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntQuadDirTwoSpeedAnimatic(const oCEntityCpntQuadDirTwoSpeedAnimaticSettings* a_pSettings)
        : oIEntityCpntAnimaticNode(a_pSettings)
    {
    }

    oIAnimNode* GetAnimNode() override { return &m_oNode; }
    float GetTime() const override { return m_oNode.GetFast().GetPlayNode(0).GetTime(); }
    bool WillReachEnd(float a_fDelta) const override;
    bool IsLooping() const override { return Settings().m_bLoop; }
    bool IsReversed() const override { return m_oSpeedListener.GetFloat() < 0.0f; }
    // The timeline and the fast play nodes at the time, the slow ones at
    // the time scaled by slow / fast duration.
    void SetTime(float a_fTime) override;
    void BlendIn() override;

    const oCAnimQuadDirTwoSpeedBlendNode& GetNode() const { return m_oNode; }
    bool IsSetUp() const { return m_bSetUp; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;

private:
    const oCEntityCpntQuadDirTwoSpeedAnimaticSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntQuadDirTwoSpeedAnimaticSettings*>(m_pSettings);
    }
    static void OnSpeedChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnDirectionChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnMixChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCAnimQuadDirTwoSpeedBlendNode m_oNode;
    oCEntityCpntValueListener m_oSpeedListener;
    oCEntityCpntValueListener m_oDirectionListener;
    oCEntityCpntValueListener m_oMixListener;
    bool m_bSetUp = false;
};

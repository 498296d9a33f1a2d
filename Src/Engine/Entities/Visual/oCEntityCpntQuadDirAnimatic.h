#pragma once

#include "Engine/Animation/oCAnimQuadDirBlendNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/Visual/oIEntityCpntAnimaticNode.h"

// The settings of a quad-direction animatic (class 0xFAD84CA, version 5,
// "Quad dir animatic", sort priority 900): the direction value (Float 0,
// radians relative to facing), the speed value (Float 1; negative plays
// backwards), the loop flag (true), the turn rate (2 pi per second), the
// four clips "Front", "Back", "Left", "Right" and a stored-only float.
//
// Stored form (no member names): from 4 the animatic-node part, before it
// the animation-node part and then the graphic-object and player pickers;
// the direction; from 2 the speed; up to 3 the blend duration; the loop
// flag; 0 and 1 a float, dropped; from 1 the turn rate; the four clips as a
// fixed array (surplus dropped, missing empty); up to 3 the timeline; from 5
// the stored-only float.
class oCEntityCpntQuadDirAnimaticSettings : public oIEntityCpntAnimaticNodeSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntQuadDirAnimaticSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFAD84CA;
    static constexpr std::uint16_t VersionMinor = 5;
    static constexpr std::uint32_t AnimationCount = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntQuadDirAnimaticSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 900; }

    oCEntityCpntValuePicker m_oDirection;
    oCEntityCpntValuePicker m_oSpeed;
    bool m_bLoop = true;
    float m_fTurnRate = 6.2831855f;
    oCTResourceRef<oCAnimation> m_arAnimations[AnimationCount];
    float m_fUnused = 0.0f;

private:
    void SetQuadPickerOwners();
};

// The quad-direction animatic (class 0xFAD84C7): a directional blend of
// four clips driven by the direction and speed values, with its timeline in
// step. The clips are set up only when the graphic object is skinned and
// has its animation node linked; the timeline runs either way.
class oCEntityCpntQuadDirAnimatic : public oIEntityCpntAnimaticNode
{
    oMETA_CLASS_DECLARE(oCEntityCpntQuadDirAnimatic);

public:
    static constexpr std::uint32_t ClassId = 0xFAD84C7;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntQuadDirAnimatic(const oCEntityCpntQuadDirAnimaticSettings* a_pSettings)
        : oIEntityCpntAnimaticNode(a_pSettings)
    {
    }

    oIAnimNode* GetAnimNode() override { return &m_oNode; }
    float GetTime() const override { return m_oNode.GetPlayNode(0).GetTime(); }
    bool WillReachEnd(float a_fDelta) const override;
    bool IsLooping() const override { return Settings().m_bLoop; }
    bool IsReversed() const override { return m_oSpeedListener.GetFloat() < 0.0f; }
    void SetTime(float a_fTime) override;
    // The animatic node's, then both directions jump to the direction value.
    void BlendIn() override;

    const oCAnimQuadDirBlendNode& GetNode() const { return m_oNode; }
    bool IsSetUp() const { return m_bSetUp; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;

private:
    const oCEntityCpntQuadDirAnimaticSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntQuadDirAnimaticSettings*>(m_pSettings);
    }
    static void OnDirectionChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnSpeedChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCAnimQuadDirBlendNode m_oNode;
    oCEntityCpntValueListener m_oDirectionListener;
    oCEntityCpntValueListener m_oSpeedListener;
    bool m_bSetUp = false;
};

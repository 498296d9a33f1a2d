#pragma once

#include "Engine/Animation/oCAnimMultiBlendNode.h"
#include "Engine/Entities/Visual/oIEntityCpntAnimNode.h"

// The settings of an animation player (class 0xFA9ACB9, version 0,
// "Animatic player", sort priority 900): the animation-node settings only.
// Files naming the class "oCEntityCpntAnimaticPlayerSettings" load as it.
class oCEntityCpntAnimPlayerSettings : public oIEntityCpntAnimNodeSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntAnimPlayerSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFA9ACB9;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    std::int32_t GetSortPriority() const override { return 900; }
};

// A cross-fading slot (class 0xFA9ACB7) that plays one child node at a
// time: the nodes that name it hand themselves over on activation and it
// blends from what it played to the new node over that node's blend
// duration (a negative duration switches at once, as 0 does). A child that
// would close a loop in the tree (the player itself, or a node that reaches
// the player through its children) is refused.
class oCEntityCpntAnimPlayer : public oIEntityCpntAnimNode
{
    oMETA_CLASS_DECLARE(oCEntityCpntAnimPlayer);

public:
    static constexpr std::uint32_t ClassId = 0xFA9ACB7;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntAnimPlayer(const oCEntityCpntAnimPlayerSettings* a_pSettings)
        : oIEntityCpntAnimNode(a_pSettings)
    {
    }

    // Enabled: the multi-blend node blends to the child's node, the previous
    // child is blended out and the child becomes current and is blended in
    // (replaying the current child blends it out and in again). Disabled:
    // the child only becomes current.
    void Play(oIEntityCpntBlendable* a_pChild, float a_fBlendDuration);
    // A blendable about to go: its node leaves the blend (shown or fading
    // out), and it is no longer current (nothing is blended out).
    void Forget(oIEntityCpntBlendable* a_pChild);
    oIEntityCpntBlendable* GetCurrent() const { return m_pCurrent; }

    oIAnimNode* GetAnimNode() override { return &m_oBlend; }
    void BlendIn() override;
    void BlendOut() override;
    void OnAnimUpdated(const oSTime& a_rTime) override;
    std::uint32_t GetChildCount() const override { return m_pCurrent ? 1u : 0u; }
    oIEntityCpntBlendable* GetChild(std::uint32_t) const override { return m_pCurrent; }
    const oCAnimMultiBlendNode& GetBlendNode() const { return m_oBlend; }

protected:
    void _UnresolveLinks() override;

private:
    oCAnimMultiBlendNode m_oBlend;
    oIEntityCpntBlendable* m_pCurrent = nullptr;
};

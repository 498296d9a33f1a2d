#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Entities/Visual/oIEntityCpntBlendable.h"

#include <cstdint>

class oCEntityCpnt3dGraphicObject;
class oCEntityCpntAnimPlayer;
class oCSkeleton;
class oIEntityCpntAnimNode;

// The settings every animation-node component shares (class 0xFA98F69,
// version 2, abstract, "Anim Node", filed under Animation; sort priority
// 1050): the graphic object whose skinned object the tree animates (by
// type when no name is given), the player the node hands itself to on
// activation, the node whose time becomes the start time, the random start
// flag and the blend duration the player uses (0.2 s).
//
// Stored form (no member names): the component base part; from 1 the three
// pickers; from 2 the random start flag; from 1 the blend duration. Files
// whose component base part is older than 1.6 auto-deactivate (the node
// hands itself to its player and is deactivated right after).
class oIEntityCpntAnimNodeSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oIEntityCpntAnimNodeSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFA98F69;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIEntityCpntAnimNodeSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    std::int32_t GetSortPriority() const override { return 1050; }

    oCEntityCpntPicker m_oGraphicObject;
    oCEntityCpntPicker m_oAnimaticPlayer;
    oCEntityCpntPicker m_oAnimaticStartTimeRef;
    bool m_bRandomStartTime = false;
    float m_fBlendDuration = 0.2f;

protected:
    // The stored form's parts, for kinds whose older files hold them in
    // other places: the component base part (with the auto-deactivate rule).
    bool SerializeComponentBase(oISerializer& a_rSerializer);
    void SetAnimNodePickerOwners();
};

// The base of every animation-node component (class 0xFA98F67): one node of
// the engine blend tree, exposed through the blendable interface. Links:
// the graphic object (the entity's one when the picker names none), the
// player and the start-time reference (only when named). Activation sets
// the start time (the reference's time, else a random point of the
// duration when asked, else 0) and hands the node to the player. The six
// node operations below answer for kinds that do not override them.
class oIEntityCpntAnimNode : public oIEntityCpnt, public oIEntityCpntBlendable
{
    oMETA_CLASS_DECLARE(oIEntityCpntAnimNode);

public:
    static constexpr std::uint32_t ClassId = 0xFA98F67;
    // How deep WouldReach looks through the tree.
    static constexpr std::uint32_t MaxTreeDepth = 64;
    oMETA_CLASS_VIRTUALS()

    explicit oIEntityCpntAnimNode(const oIEntityCpntAnimNodeSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    virtual float GetTime() const { return 0.0f; }
    virtual float GetDuration() const { return 0.0f; }
    virtual bool WillReachEnd(float /*a_fDelta*/) const { return false; }
    virtual bool IsLooping() const { return true; }
    virtual bool IsReversed() const { return false; }
    virtual void SetTime(float /*a_fTime*/) {}
    // The nodes this one forwards the blendable calls to (the player's
    // current child, the layer's two inputs); none here.
    virtual std::uint32_t GetChildCount() const { return 0; }
    virtual oIEntityCpntBlendable* GetChild(std::uint32_t /*a_uIndex*/) const { return nullptr; }

    // Whether a_pTarget is this blendable or is reached through the
    // children (bounded by MaxTreeDepth: deeper counts as reached, so a
    // link that would make the tree that deep is refused too).
    static bool WouldReach(const oIEntityCpntBlendable* a_pFrom, const oIEntityCpntBlendable* a_pTarget,
                           std::uint32_t a_uDepth = 0);

    // The typed look-up of a picker naming an animation node: with a name
    // (the manual one when selected), the entity's first animation-node
    // component of that name; without, the first one when the picker finds
    // by type, else none. Active or not; null without entity.
    static oIEntityCpntAnimNode* ResolvePicker(const oCEntityCpntPicker& a_rPicker, const oCEntity* a_pEntity);

    oCEntityCpnt3dGraphicObject* GetGraphicObjectCpnt() const { return m_pGraphicObject; }
    oCEntityCpntAnimPlayer* GetPlayer() const { return m_pPlayer; }
    oIEntityCpntAnimNode* GetStartTimeRef() const { return m_pStartTimeRef; }
    // The skeleton of the graphic object's skinned object; null without a
    // graphic object or when it is not the skinned kind.
    const oCSkeleton* GetSkinnedSkeleton() const;
    // The start time activation would give now.
    float ComputeStartTime() const;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;

    const oIEntityCpntAnimNodeSettings& AnimNodeSettings() const
    {
        return *static_cast<const oIEntityCpntAnimNodeSettings*>(m_pSettings);
    }

    oCEntityCpnt3dGraphicObject* m_pGraphicObject = nullptr;
    oCEntityCpntAnimPlayer* m_pPlayer = nullptr;
    oIEntityCpntAnimNode* m_pStartTimeRef = nullptr;
};

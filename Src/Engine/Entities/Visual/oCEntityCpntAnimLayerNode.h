#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Animation/oCAnimAutoLerpNode.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/Visual/oIEntityCpntAnimNode.h"

// The settings of a layer node (class 0xFA9B8FF, version 6, "Anim layer
// node", sort priority 900): the base input (weight 0) and the layer input
// (weight 1), the per-bone mask (flag, a name kept with it, one weight per
// bone in skeleton order, the bone names kept with them), and the weight:
// from the bool value (true 1, false 0; fading over the weight blend
// duration, 0.2 s) or from the float value (at once).
//
// Stored form (no member names), after the animation-node part: up to 4 the
// graphic-object picker (from 1) and the blend duration again; the two
// input pickers, the mask flag and name; from 3 the bone weights; 2 to 4 a
// float, dropped; from 4 the bone names (older files get one empty name per
// weight); from 6 the bool switch, the weight blend duration and the bool
// and float value pickers.
class oCEntityCpntAnimLayerNodeSettings : public oIEntityCpntAnimNodeSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntAnimLayerNodeSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFA9B8FF;
    static constexpr std::uint16_t VersionMinor = 6;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntAnimLayerNodeSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 900; }

    oCEntityCpntPicker m_oBaseNode;
    oCEntityCpntPicker m_oLayerNode;
    bool m_bUseBoneMask = false;
    oCString m_sBoneMaskName;
    oCTVector<float> m_vfBoneWeights;
    oCTVector<oCString> m_vsBoneNames;
    bool m_bWeightFromBool = true;
    float m_fWeightBlendDuration = 0.2f;
    oCEntityCpntValuePicker m_oWeightBool;
    oCEntityCpntValuePicker m_oWeightFloat;

private:
    void SetLayerPickerOwners();
};

// The layer node (class 0xFA9B8FD): mixes its base and layer inputs by a
// weight that follows entity values, for the whole pose or per bone. Both
// inputs must resolve to two distinct nodes other than this one, neither of
// which reaches this node through its own children (a loop), or the node
// blends nothing and its children get no blendable calls. A weight blend
// duration of 0 or less moves the weight at once. Weights from the float
// value are clamped to [0, 1], the first one at blend-in too.
class oCEntityCpntAnimLayerNode : public oIEntityCpntAnimNode
{
    oMETA_CLASS_DECLARE(oCEntityCpntAnimLayerNode);

public:
    static constexpr std::uint32_t ClassId = 0xFA9B8FD;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntAnimLayerNode(const oCEntityCpntAnimLayerNodeSettings* a_pSettings)
        : oIEntityCpntAnimNode(a_pSettings)
    {
    }

    oIAnimNode* GetAnimNode() override { return &m_oLerp; }
    void BlendIn() override;
    void BlendOut() override;
    void OnAnimUpdated(const oSTime& a_rTime) override;
    std::uint32_t GetChildCount() const override { return m_pBase && m_pLayer ? 2u : 0u; }
    oIEntityCpntBlendable* GetChild(std::uint32_t a_uIndex) const override
    {
        return a_uIndex == 0 ? m_pBase : m_pLayer;
    }
    const oCAnimAutoLerpNode& GetLerpNode() const { return m_oLerp; }
    oIEntityCpntAnimNode* GetBase() const { return m_pBase; }
    oIEntityCpntAnimNode* GetLayer() const { return m_pLayer; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;

private:
    const oCEntityCpntAnimLayerNodeSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntAnimLayerNodeSettings*>(m_pSettings);
    }
    static void OnBoolChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnFloatChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCAnimAutoLerpNode m_oLerp;
    oIEntityCpntAnimNode* m_pBase = nullptr;
    oIEntityCpntAnimNode* m_pLayer = nullptr;
    oCEntityCpntValueListener m_oBoolListener;
    oCEntityCpntValueListener m_oFloatListener;
};

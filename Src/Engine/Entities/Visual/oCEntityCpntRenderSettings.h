#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

// The settings of a render-settings component (class 0x10AC56C9, 1.0,
// "Render Settings", filed under Graphic): a render-settings object of the
// level whose records an active component blends into the main view's
// settings stack, with a picked weight (Float 1, clamped to [0, 1],
// optionally inverted) and the object's own priority.
//
// Stored form (no member names): the base part, the weight picker, the
// invert switch, the pointer.
//
// Setting the owner resolves the weight picker's references and links the
// pointer when its path finds an object; the template's late pass looks it
// up again; clearing the owner unlinks it and releases the references.
// The settings are resolved while the pointer has its object, or while its
// path is empty or ends with ":" (names no object).
class oCEntityCpntRenderSettingsSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntRenderSettingsSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10AC56C9;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntRenderSettingsSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void LateResolveLinks() override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    // The base notes, then at mode 0 the pointer's check under "Render
    // Settings" (empty, or not found).
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport, oCGameObject* a_pObject) const override;
    bool IsResolved() const override;

    oCEntityCpntValuePicker m_oWeightPicker;
    bool m_bInvertWeight = false;
    oCTGoPtrImpl<oCRenderSettingsGo> m_oRenderSettings;

private:
    // Links the pointer when its path finds an object now.
    void LinkWhenFound();
};

// The runtime (class 0x10AC56C7). Its settings user offers the linked
// object's records (none without one). Link resolution binds the weight
// and zeroes the user's weight. Activation applies the weight (w clamped to
// [0, 1], 1 - w when inverted; a change of the user's weight marks its
// stack dirty) and keeps applying each change of the picked value; with a
// linked object it takes the object's priority and joins the main view's
// settings stack when on none (an active component is listed once).
// Deactivation leaves the stack; so does destruction.
class oCEntityCpntRenderSettings : public oIEntityCpnt, public oIRenderPipelineSettingsOwner
{
    oMETA_CLASS_DECLARE(oCEntityCpntRenderSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10AC56C7;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntRenderSettings(const oCEntityCpntRenderSettingsSettings* a_pSettings);
    ~oCEntityCpntRenderSettings() override;

    const oCTVector<oIRenderPipelineSettings*>& GetSettingsList() const override;
    std::int32_t GetPriority() const override { return 0; }

    // The weight the rule gives the listener's value now.
    float GetEffectiveWeight() const;
    const oCRenderPipelineSettingsUser& GetUser() const { return m_oUser; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntRenderSettingsSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntRenderSettingsSettings*>(m_pSettings);
    }
    static void OnWeightChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    void ApplyWeight();

    oCEntityCpntValueListener m_oWeight;
    oCRenderPipelineSettingsUser m_oUser;
};

#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Entities/oCEntity.h"

#include <cstdint>

class CKHkLight;

// The settings of the ampoule component (class 0x131CF27A, "Korvel1
// Ampoule", version 1.0): the picker of the lit component (any kind).
//
// Stored form, after the base part: the picker, embedded.
class oCQ1EntityCpntAmpouleSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntAmpouleSettings);

public:
    static constexpr std::uint32_t ClassId = 0x131CF27A;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntityCpntAmpouleSettings() : m_oLitCpntPicker(this) {}

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    oCEntityCpntPicker m_oLitCpntPicker;
};

// The ampoule component (class 0x131CF279): binds to the legacy light
// (class word 12482) that spawned its entity. At activation it switches its
// lit component with the light's state (on in states 0 on and 3 switching
// off, which still shines; off in 1 off and 2 switching on) and joins the
// ampoule list of its entity's remaster context, whose game scene turns
// every listed ampoule's entity to face the camera each frame; deactivation
// leaves the list. Without a legacy light the lit component is left alone
// but the ampoule still joins the list. Main thread only.
class oCQ1EntityCpntAmpoule : public oIEntityCpnt, public oCTNodeListNode<oCQ1EntityCpntAmpoule, 0>
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntAmpoule);

public:
    static constexpr std::uint32_t ClassId = 0x131CF279;
    static constexpr std::uint32_t LegacyClassWord = 12482;

    oMETA_CLASS_VIRTUALS()

    explicit oCQ1EntityCpntAmpoule(const oCQ1EntityCpntAmpouleSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCQ1EntityCpntAmpoule() override;

    // Whether a light in the state (its two low bits) shines.
    static bool IsLitState(int a_iState);
    // Requests the lit component on or off (nothing without one).
    void SetLit(bool a_bLit);

    CKHkLight* GetLegacyLight() const { return m_pLegacyLight; }
    oIEntityCpnt* GetLitCpnt() const { return m_pLitCpnt; }
    // The anchor of its place in the context's list, ended when it leaves
    // the list (and with it): a walk of the list passes over an ampoule
    // that left, even one that came back meanwhile.
    const oCLifeAnchor& GetListEntry() const { return m_oListEntry; }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    void LeaveList();

    oIEntityCpnt* m_pLitCpnt = nullptr;
    CKHkLight* m_pLegacyLight = nullptr;
    oCLifeAnchor m_oListEntry;
};

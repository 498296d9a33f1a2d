#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <optional>

class IKHkTrio;

// The settings of the hero component (class 0xF9C7542, "Korvel1 Hero",
// version 1.3). The spare picker is stored only. The three effect pickers
// name effect components, the extra picker any component; the hero marker
// names the dummy game object moved with the hero the player controls.
//
// Stored form, after the base part (pickers embedded): the spare picker, the
// first effect, the third effect; the hero marker from minor 1 on; the extra
// component from minor 2 on; the second effect from minor 3 on. Older files
// leave the later members at their defaults.
class oCQ1EntityCpntHeroSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntHeroSettings);

public:
    static constexpr std::uint32_t ClassId = 0xF9C7542;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntityCpntHeroSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The marker pointer is resolved when it names something and is not
    // linked yet, resolved again by the refresh, and unlinked with the owner.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ResolveOwnerLinks(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntPicker m_oSparePicker;
    oCEntityCpntPicker m_oFirstFxPicker;
    oCEntityCpntPicker m_oSecondFxPicker;
    oCEntityCpntPicker m_oThirdFxPicker;
    oCEntityCpntPicker m_oExtraCpntPicker;
    oCTGoPtrImpl<oCDummyGo> m_pHeroMarker;
};

// The hero component (class 0xF9C7598): binds to the legacy hero (class
// word 1602) that spawned its entity and writes itself into the hero's
// engine-component link, so the legacy hero can switch its effects and send
// it vectors. While active (post-update at priority 950) it places its
// entity on the hero's node and, while the hero is the one its trio group
// has in front, moves the hero marker to the hero and tells the marker's
// transform listeners (change mask 7). Without a legacy hero it does
// nothing; without a marker it only places its entity. Main thread only.
class oCQ1EntityCpntHero : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntHero);

public:
    static constexpr std::uint32_t ClassId = 0xF9C7598;
    static constexpr std::uint32_t FirstVectorOutputId = 0xFDD3EBD;
    static constexpr std::uint32_t SecondVectorOutputId = 0xFE7E154;
    static constexpr std::int32_t PostUpdatePriority = 950;
    static constexpr std::uint32_t LegacyClassWord = 1602;

    oMETA_CLASS_VIRTUALS()

    explicit oCQ1EntityCpntHero(const oCQ1EntityCpntHeroSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    // The legacy hero's calls; a null component is skipped.
    void SetFirstFxActive(bool a_bActive);
    void SetSecondFxActive(bool a_bActive);
    void ActivateThirdFx();
    // Called in this order to pulse the extra component.
    void ActivateExtraCpnt();
    void DeactivateExtraCpnt();
    // A Vec3 to every receiver of the first or second vector output; false
    // when a receiver destroyed this component.
    [[nodiscard]] bool EmitFirstVector(float a_fX, float a_fY, float a_fZ);
    [[nodiscard]] bool EmitSecondVector(float a_fX, float a_fY, float a_fZ);

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;

    IKHkTrio* GetLegacyHero() const { return m_pLegacyHero; }
    oIEntityCpnt* GetFirstFx() const { return m_pFirstFx; }
    oIEntityCpnt* GetSecondFx() const { return m_pSecondFx; }
    oIEntityCpnt* GetThirdFx() const { return m_pThirdFx; }
    oIEntityCpnt* GetExtraCpnt() const { return m_pExtraCpnt; }
    // The marker resolved with the links, null once it is destroyed.
    oCDummyGo* GetHeroMarker() const
    {
        return m_oHeroMarkerAlive && m_oHeroMarkerAlive->IsAlive() ? m_pHeroMarker : nullptr;
    }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnPostUpdate(const oSTime& a_rTime) override;

private:
    const oCQ1EntityCpntHeroSettings& Settings() const
    {
        return *static_cast<const oCQ1EntityCpntHeroSettings*>(m_pSettings);
    }

    IKHkTrio* m_pLegacyHero = nullptr;
    oIEntityCpnt* m_pFirstFx = nullptr;
    oIEntityCpnt* m_pSecondFx = nullptr;
    oIEntityCpnt* m_pThirdFx = nullptr;
    oIEntityCpnt* m_pExtraCpnt = nullptr;
    oCEntityCpntOutput m_oFirstVectorOutput;
    oCEntityCpntOutput m_oSecondVectorOutput;
    // Other code may destroy the marker at any time: it is held on its life.
    oCDummyGo* m_pHeroMarker = nullptr;
    std::optional<oCLifeGuard> m_oHeroMarkerAlive;
};

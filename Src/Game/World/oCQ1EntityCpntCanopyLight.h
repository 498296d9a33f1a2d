#pragma once

#include "Engine/Entities/Visual/oCEntityCpntDirectionalLight.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

class oCEntitySpawnerGo;

// "Korvel1 Canopy light" (class 315221227, version 1.0): the directional
// light settings, then the spawner whose spawned entity carries the sun to
// copy (a GO pointer). A new object is lit only inside its box and keeps
// its last shadow.
class oCQ1EntityCpntCanopyLightSettings : public oCEntityCpntDirectionalLightSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntCanopyLightSettings);

public:
    static constexpr std::uint32_t ClassId = 315221227;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntityCpntCanopyLightSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The spawner links while an owner is set and is looked up again on
    // refresh; it is unlinked when the owner goes.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ResolveOwnerLinks(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCTGoPtrImpl<oCEntitySpawnerGo> m_pSpawner;
};

// A light under the canopy (class 315221228): a directional light that, after
// its own update, copies the sun of the entity its spawner has spawned (the
// first Korvel1 directional light of that entity): the colour, into its
// light material's parameters the sun's direction ("p_originalDirection",
// the sun's backward axis) and intensity ("p_originalIntensity"), and the
// sun's material byte plus one. Without a spawner, a spawned entity or a sun
// it keeps its own values.
class alignas(16) oCQ1EntityCpntCanopyLight : public oCEntityCpntDirectionalLight
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntCanopyLight);

public:
    static constexpr std::uint32_t ClassId = 315221228;
    oMETA_CLASS_VIRTUALS()

    explicit oCQ1EntityCpntCanopyLight(const oCQ1EntityCpntCanopyLightSettings* a_pSettings)
        : oCEntityCpntDirectionalLight(a_pSettings)
    {
    }

    void UpdateLight();
    bool NeedsTransformUpdate() const override { return true; }

protected:
    void OnPostUpdate(const oSTime& a_rTime) override;
};

#pragma once

#include "Engine/Entities/Action/oCEntityCpntFollowCamera.h"
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

class oCEntityCpnt3dGraphicObject;
class oCFloatShaderParam;
class oCRenderSettingsGo;

// The settings of a level's sky (class 0x1354909E, version 1.1, "Q1 Sky"):
// the follow camera's settings, then the original-look flag (the sky of
// the legacy look: it only follows the camera and scales), then, from 1.1,
// the render settings the potion blend and the twister blend fade in (two
// GO pointers; a 1.0 file leaves both empty).
//
// The entity is expected to carry three graphic objects named "Sky",
// "Sky_Potion" and "Sky_Twister" (not for the original look): the data
// check reports each one its template lacks, and the sky skips it.
class oCQ1EntityCpntSkySettings : public oCEntityCpntFollowCameraSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntSkySettings);

public:
    static constexpr std::uint32_t ClassId = 0x1354909E;
    static constexpr std::uint16_t VersionMinor = 1;
    // The manual names of the three domes.
    static const char* const DomeNames[3];

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntityCpntSkySettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The pointers link while an owner is set and are looked up again on
    // refresh; they unlink when the owner goes.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ResolveOwnerLinks(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    // The base's notes, then at mode 0 (remaster sky only) one note of
    // severity 2 for each dome the owner template has no graphic object of.
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                             oCGameObject* a_pObject) const override;

    bool m_bOriginalLook = false;
    oCTGoPtrImpl<oCRenderSettingsGo> m_pPotionRenderSettings;
    oCTGoPtrImpl<oCRenderSettingsGo> m_pTwisterRenderSettings;
};

// The sky (class 0x1354909F): while active, every post-update (priority
// 950) moves its entity to the game camera and scales it by the current
// look's sky scale (percent) of the game's graphic synchronisation. In the
// remaster look it also fades the potion and twister render settings in on
// the main pipeline by the synchronisation's two blends, hands each blend
// to its dome as "u_RemSkyAlpha" and switches the three domes:
//   "Sky"         on while neither blend is one;
//   "Sky_Potion"  on while the potion blend is not zero and the twister
//                 blend not one;
//   "Sky_Twister" on while the twister blend is not zero
// (a blend within 1e-7 of 0 or 1 counts as that value). A dome missing from
// the entity is skipped. Without a synchronisation the scale is 100 % and
// both blends are 0.
class alignas(16) oCQ1EntityCpntSky : public oCEntityCpntFollowCamera
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntSky);

public:
    static constexpr std::uint32_t ClassId = 0x1354909F;
    static constexpr float BlendEpsilon = 1e-7f;
    oMETA_CLASS_VIRTUALS()

    oCQ1EntityCpntSky() = default;
    explicit oCQ1EntityCpntSky(const oCQ1EntityCpntSkySettings* a_pSettings)
        : oCEntityCpntFollowCamera(a_pSettings)
    {
    }
    oCQ1EntityCpntSky(const oCQ1EntityCpntSky& a_rOther) : oCEntityCpntFollowCamera(a_rOther) {}
    ~oCQ1EntityCpntSky() override;

    void OnPostUpdate(const oSTime& a_rTime) override;

    const oCRenderPipelineSettingsUser& GetPotionUser() const { return m_oPotionUser; }
    const oCRenderPipelineSettingsUser& GetTwisterUser() const { return m_oTwisterUser; }
    oCEntityCpnt3dGraphicObject* GetDome(std::uint32_t a_uIndex) const
    {
        return a_uIndex < 3 ? m_apDomes[a_uIndex] : nullptr;
    }
    const oCFloatShaderParam* GetPotionAlpha() const { return m_pPotionAlpha; }
    const oCFloatShaderParam* GetTwisterAlpha() const { return m_pTwisterAlpha; }

protected:
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCQ1EntityCpntSkySettings& SkySettings() const
    {
        return *static_cast<const oCQ1EntityCpntSkySettings*>(m_pSettings);
    }
    void ReleaseRemasterParts();

    oCRenderPipelineSettingsUser m_oPotionUser;
    oCRenderPipelineSettingsUser m_oTwisterUser;
    // "Sky", "Sky_Potion", "Sky_Twister" (null when missing).
    oCEntityCpnt3dGraphicObject* m_apDomes[3] = {};
    oCFloatShaderParam* m_pPotionAlpha = nullptr;
    oCFloatShaderParam* m_pTwisterAlpha = nullptr;
};

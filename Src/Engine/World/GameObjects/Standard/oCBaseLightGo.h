#pragma once

#include "Engine/World/GameObjects/oCGameObject.h"

// The base of the lights, in the least form saves need: visibility (the
// game object's), the camera flag and a refresh of the light's render data,
// counted until lights have render data. Stores nothing of its own yet.
class oCBaseLightGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCBaseLightGo);

public:
    static constexpr std::uint32_t ClassId = 0x19DA502;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // oCGoStateBaseLight.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    // Visibility through SetVisible, the camera flag, then RefreshLight.
    void LoadState(oIGoState* a_pState) override;

    virtual void RefreshLight() { ++m_uRefreshes; }
    std::uint32_t GetRefreshCount() const { return m_uRefreshes; }

    // --- Script methods (oStandardGoScript.cpp) ------------------------------------
    // The visibility methods go through SetVisible ("Sc_IsLightVisible" is
    // the game object's IsVisible). The value setters store the light value
    // and refresh the light.
    void Sc_SetLightVisible(bool a_bVisible) { SetVisible(a_bVisible); }
    void Sc_ToggleLightVisibility() { SetVisible(!IsVisible()); }
    void Sc_HideLight() { SetVisible(false); }
    void Sc_ShowLight() { SetVisible(true); }
    void Sc_SetDiffuseIntensity(float a_fIntensity);
    void Sc_SetAmbientIntensity(float a_fIntensity);
    void Sc_SetSpecularIntensity(float a_fIntensity);
    void Sc_SetSpecularPower(float a_fPower);
    // Publishes the methods above (from RegisterMembers).
    static void RegisterMethods(oCMetaClass* a_pClass);

    bool m_bCameraEnabled = true;
    // The light's values, held here until lights have a light component.
    float m_fDiffuseIntensity = 1.0f;
    float m_fAmbientIntensity = 0.0f;
    float m_fSpecularIntensity = 1.0f;
    float m_fSpecularPower = 1.0f;

private:
    std::uint32_t m_uRefreshes = 0;
};

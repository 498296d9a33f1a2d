#pragma once

#include "Engine/GameObjects/oCGameObject.h"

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

    bool m_bCameraEnabled = true;

private:
    std::uint32_t m_uRefreshes = 0;
};

#pragma once

#include "Common/Reflection/oCTypedPtr.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

// The detector game object, in the least form saves need: whether
// detection is enabled, which puts it in its scene's detector list. Stores
// nothing of its own yet.
class oCDetectorGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCDetectorGo);

public:
    static constexpr std::uint32_t ClassId = 8220;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Leaves the detector list.
    void GameUnregister() override;

    // oCGoStateDetectorGo.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    // Enables or disables detection when the saved value differs.
    void LoadState(oIGoState* a_pState) override;

    bool IsEnabled() const { return m_bEnabled; }
    // Marks the detector and enters it in the list, or the reverse.
    void SetEnabled(bool a_bEnabled);

    // --- Script methods (oStandardGoScript.cpp) ------------------------------------
    void Sc_EnableDetection();
    void Sc_DisableDetection();
    // Enabled and a target inside.
    bool Sc_ContainsTarget() { return m_bEnabled && m_bTargetInside; }
    // The first detected target with its meta class; null while the least
    // form keeps no target list.
    oCTypedPtr Sc_GetFirstTarget() { return oCTypedPtr(); }
    // Publishes the methods above (from RegisterMembers).
    static void RegisterMethods(oCMetaClass* a_pClass);

    // Whether a target is inside the detection extent; nothing detects yet,
    // so it stays false unless set.
    bool m_bTargetInside = false;

private:
    bool m_bEnabled = false;
};

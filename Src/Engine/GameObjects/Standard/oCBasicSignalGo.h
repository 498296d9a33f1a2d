#pragma once

#include "Engine/GameObjects/oIImmaterialGo.h"

// The basic signal game object, in the least form saves need: its active
// value and the registered mark, which puts it in its scene's signal list.
// Stores nothing of its own yet.
class oCBasicSignalGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCBasicSignalGo);

public:
    static constexpr std::uint32_t ClassId = 8100;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Leaves the signal list.
    void GameUnregister() override;

    // oCGoStateBasicSignalGo.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    // Sets the active value; an inactive signal that is registered leaves
    // the list.
    void LoadState(oIGoState* a_pState) override;

    // Marks the signal and enters it in the list, or the reverse.
    void SetListed(bool a_bListed);
    bool IsListed() const { return m_bListed; }

    bool m_bActive = false;

private:
    bool m_bListed = false;
};

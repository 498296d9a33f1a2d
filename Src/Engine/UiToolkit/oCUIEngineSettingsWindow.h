#pragma once

#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <cstdint>

class oCUICheckBox;

// A diagnostic panel of check boxes each bound to one boolean setting of the
// engine (the box's user data is the bool's address). While the panel is on
// a desktop every bound box below it shows its setting each frame; a click
// on a box writes its new state back. The settings belong to their owners,
// which must outlive the panel.
class oCUIEngineSettingsWindow : public oCUILayoutWindow
{
    oMETA_CLASS_DECLARE(oCUIEngineSettingsWindow);

public:
    static constexpr uint32_t kuClassId = 184321;
    static constexpr uint32_t kuBoxPlaces = 12;

    // No insets, the compact vertical layouter.
    oCUIEngineSettingsWindow();
    ~oCUIEngineSettingsWindow() override;
    oMETA_CLASS_VIRTUALS()

    // With a parent on a desktop the synchronisation is on that desktop's
    // update list (m_bExtraUpdates set); without a parent it is off.
    void OnParentChanged() override;
    void OnDesktopChanged(oCUIDesktop* a_pPrevious) override;

    // A check box bound to the setting, made a child of the parent: the
    // caption (followed by " (extra)" when an extra text is given), state 0,
    // minimum width 210, a left inset of 10 and no other, its change event
    // writing back into the setting; stored in the place when one is given.
    static oCUICheckBox* AddSettingCheckBox(oCUIEngineSettingsWindow* a_pPanel, oCUIWindow* a_pParent,
                                            oCUICheckBox** a_ppPlace, const char* a_pCaption, bool* a_pSetting,
                                            const char* a_pExtra = nullptr);
    // Every bound box below the panel takes its setting's state.
    void Synchronise();

    // Places for the boxes an owner adds.
    oCUICheckBox* m_apBoxes[kuBoxPlaces] = {};

private:
    static intptr_t OnFrame(void* a_pPanel, void* a_pArgument);
    static intptr_t OnBoxChanged(void* a_pPanel, void* a_pEvent);
    void UpdateRegistration();

    // The desktop whose update list holds the synchronisation, or null.
    oCUIDesktop* m_pSyncDesktop = nullptr;
};

#pragma once

#include "Kernel/Math/oCIntRect.h"
#include "Engine/Game/oIWindowDescGs.h"
#include "Engine/Game/oSRichPresence.h"
#include "Engine/Resources/oCResourceRef.h"

class oCGameScene;
class oCUIWindow;

// The main menu: shows its window description with the program's version
// in "VERSION", hides the console user widgets and publishes its presence
// record when it enters and whenever a play state above it leaves. Its
// screen is hidden while a play state is above it.
//
// The game layer usually loads the description itself (external load, the
// default); otherwise Enter loads the one set by SetDescription.
class oCGameMainMenuGs : public oIWindowDescGs
{
    oMETA_CLASS_DECLARE(oCGameMainMenuGs);

public:
    oGAME_STATE_VIRTUALS()

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopping(const oSTime& a_rTime) override;

    // Loads the description set by SetDescription; false when it does not load.
    bool LoadDescription();
    void SetDescription(oCGameScene* a_pScene, const oCResourceRef& a_rDescription, oCUIWindow* a_pParent,
                        const oCIntRect& a_rRect);
    void SetExternalLoad(bool a_bExternal) { m_bExternalLoad = a_bExternal; }
    // Hides the four console user widgets; the change button gives up the
    // focus when it has it.
    void HideConsoleWidgets();
    // The text "VERSION" shows: the short version text, a dot and the build
    // number.
    static oCString MakeVersionText();

    oSRichPresence m_oPresence;

private:
    const char* m_apcElementNames[5] = {"VERSION", "XONE_USER_NAME_FRAME", "XONE_USER_NAME_LABEL",
                                        "XONE_USER_CHANGE_FRAME", "XONE_USER_CHANGE_BUTTON"};
    bool m_bExternalLoad = true;
    oCGameScene* m_pScene = nullptr;
    oCResourceRef m_oDescription;
    oCUIWindow* m_pParent = nullptr;
    oCIntRect m_oRect;
    oCUIWindow* m_apElements[5] = {};
};

#pragma once

#include "Engine/Resources/oCSkuGroup.h"

// The product variant the program runs as, read at start-up (hook 3300)
// from "Resources" CurrentSkuLabel of the engine settings file and held for
// inspection through reflection; nothing else in the game reads it. One
// process-wide instance (Get), built before start-up: cheats enabled,
// Win32, every distributor at its first value.
class oCCurrentSku : public oCSkuGroup
{
    oMETA_CLASS_DECLARE(oCCurrentSku);

public:
    static constexpr std::uint32_t ClassId = 320493690;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Fills a_rOut from a label "<product>_<platform>_<options>_<distributor>"
    // split at every '_' (a missing part counts as empty): the product; the
    // platform whose name equals part 1 exactly (Win32 when none); cheats
    // unless part 2 contains "NoCheat"; for a desktop platform the Win
    // distributor named by part 3, for a platform whose name contains "PS4"
    // the PS4 distributor named by part 3. Every distributor the label does
    // not name is its first value.
    static void ParseLabel(oSStringRef a_Label, oCCurrentSku& a_rOut);
    // The hook's work: reads a_EngineSettingsPath (may name no file) and,
    // when the key exists, fills the global instance from the label. Returns
    // whether the key was found.
    static bool ReadFromSettings(oSStringRef a_EngineSettingsPath);
    static oCCurrentSku& Get();

    // Copies every field of a_rOther.
    void Assign(const oCCurrentSku& a_rOther);
    // The reflected method "LaunchGameWithSimulatedSku": builds the display
    // text and does nothing else.
    void LaunchGameWithSimulatedSku();

    bool m_bCheatsEnabled = true;
    oSWinDistrib::EType m_ePCDistrib = oSWinDistrib::Steam;
    oSPs4Distrib::EType m_ePs4Distrib = oSPs4Distrib::SCEE;
    oSMacDistrib::EType m_eMacDistrib = oSMacDistrib::Steam;
};

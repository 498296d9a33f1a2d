#pragma once

#include "Engine/Resources/oCSkuGroup.h"

// The options of a local mastering build: the variant built, cheats, ISO
// and package output, the distributors per platform and the cleaning of
// earlier cooking. Stored, reset and edited; nothing in the program acts on
// them. The fourth distributor array and flags A and B are stored without a
// reflected member; the note is not stored.
class oCMasteringOptions : public oISerializable
{
    oMETA_CLASS_DECLARE(oCMasteringOptions);

public:
    static constexpr std::uint32_t ClassId = 319560931;
    static constexpr std::uint32_t DistribCount = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The SKU as an object; cheat; cheat allowed; ISO and package; the PS4,
    // Win32, fourth and Mac distributor arrays (fixed arrays of 3 bools);
    // master submission; clean existing cooking; clean dangerous folder;
    // flag A; flag B.
    bool Serialize(oISerializer& a_rSerializer) override;

    oCSkuGroup m_oSku;
    oCString m_sNote;
    bool m_bCheat = true;
    bool m_bCheatAllowed = true;
    bool m_bIsoAndPkg = false;
    bool m_abPs4Distribs[DistribCount] = {};
    bool m_abWin32Distribs[DistribCount] = {};
    bool m_abFourthDistribs[DistribCount] = {};
    bool m_abMacDistribs[DistribCount] = {};
    bool m_bMasterSubmission = false;
    bool m_bCleanExistingCooking = false;
    bool m_bCleanDangerousFolder = true;
    bool m_bFlagA = false;
    bool m_bFlagB = false;
};

// The options a local build uses: built before start-up with the defaults,
// destroyed at exit.
oCMasteringOptions& oGetLocalMasteringOptions();

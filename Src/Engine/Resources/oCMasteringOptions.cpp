/*
 * Reflects and serializes the options of a local mastering build, and holds the one instance that
 * callers share through oGetLocalMasteringOptions. The field lists are separate: RegisterMembers
 * describes fields by offset, while Serialize runs through a fixed sequence of its own. A new
 * field has to be added to each list it belongs in.
 */
#include "Engine/Resources/oCMasteringOptions.h"

#include "Common/Files/oTSerializeArray.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMasteringOptions, oCMasteringOptions::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
oCMasteringOptions s_oLocalMasteringOptions;
} // namespace

// Hands out the shared object itself, not a copy, so a change made by one caller is seen by the
// others.
oCMasteringOptions& oGetLocalMasteringOptions()
{
    return s_oLocalMasteringOptions;
}

void oCMasteringOptions::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCMasteringOptions;
    a_pClass->SetLabel(oSStringRef("Local Mastering Options"));
    // Each entry ties a fixed id to a field's offset. The SKU object and the note are also left
    // out here, so code that walks the reflected members does not meet them.
    oCreateMetaAttribute<bool, C>(319561783, "m_bCheat", oMETA_OFFSETOF(C, m_bCheat));
    oCreateMetaAttribute<bool, C>(319561789, "m_bCheatAllowed", oMETA_OFFSETOF(C, m_bCheatAllowed));
    oCreateMetaAttribute<bool, C>(319903520, "m_bIsoAndPkg", oMETA_OFFSETOF(C, m_bIsoAndPkg))->SetLabel("ISO Option");
    oCreateNativeArrayMetaAttribute<bool, C>(319561803, "m_abPs4Distribs", oMETA_OFFSETOF(C, m_abPs4Distribs));
    oCreateNativeArrayMetaAttribute<bool, C>(319561809, "m_abWin32Distribs", oMETA_OFFSETOF(C, m_abWin32Distribs));
    oCreateNativeArrayMetaAttribute<bool, C>(319561817, "m_abMacDistribs", oMETA_OFFSETOF(C, m_abMacDistribs));
    oCreateMetaAttribute<bool, C>(319903527, "m_bMasterSubmission", oMETA_OFFSETOF(C, m_bMasterSubmission));
    oCreateMetaAttribute<bool, C>(319985320, "m_bCleanExistingCooking", oMETA_OFFSETOF(C, m_bCleanExistingCooking));
    oCreateMetaAttribute<bool, C>(319985338, "m_bCleanDangerousFolder", oMETA_OFFSETOF(C, m_bCleanDangerousFolder));
}

bool oCMasteringOptions::Serialize(oISerializer& a_rSerializer)
{
    // The chain fixes the stored order and ends at the first failure. Nothing is rolled back:
    // after a failed read, the fields before the failure keep their new values.
    return a_rSerializer.SerializeObject(&m_oSku, "m_oSku") && a_rSerializer.SerializeBool(&m_bCheat, "m_bCheat")
        && a_rSerializer.SerializeBool(&m_bCheatAllowed, "m_bCheatAllowed")
        && a_rSerializer.SerializeBool(&m_bIsoAndPkg, "m_bIsoAndPkg")
        && oTSerializeArray(a_rSerializer, m_abPs4Distribs, "m_abPs4Distribs")
        && oTSerializeArray(a_rSerializer, m_abWin32Distribs, "m_abWin32Distribs")
        && oTSerializeArray(a_rSerializer, m_abFourthDistribs, "m_abFourthDistribs")
        && oTSerializeArray(a_rSerializer, m_abMacDistribs, "m_abMacDistribs")
        && a_rSerializer.SerializeBool(&m_bMasterSubmission, "m_bMasterSubmission")
        && a_rSerializer.SerializeBool(&m_bCleanExistingCooking, "m_bCleanExistingCooking")
        && a_rSerializer.SerializeBool(&m_bCleanDangerousFolder, "m_bCleanDangerousFolder")
        && a_rSerializer.SerializeBool(&m_bFlagA, "m_bFlagA") && a_rSerializer.SerializeBool(&m_bFlagB, "m_bFlagB");
}

// Fuzzes both object-file loaders with the mastering settings section, which
// owns its actions: damaged files must never destroy an action twice or
// leak one, and every file that loads saves and loads back to the same bytes.
#include "../../Common/Files/oOwningObjectFileFuzz.h"
#include "Engine/Resources/oCCopyFilesMasteringAction.h"
#include "Engine/Resources/oCDeleteFilesMasteringAction.h"
#include "Engine/Resources/oCMasteringApplicationSettingsSection.h"

namespace
{
using oMasteringFuzz = oTOwningObjectFileFuzz<oCMasteringApplicationSettingsSection>;

void BuildMasteringSection(oCMasteringApplicationSettingsSection& a_rSection)
{
    a_rSection.m_vsProductNames.Add(oCString("Alpha"));
    a_rSection.m_vsProductNames.Add(oCString("Beta"));
    oCSkuGroup oGroup;
    oGroup.m_sProduct = oCString("Alpha");
    oGroup.m_ePlatform = oSPlatform::PS4;
    a_rSection.m_vSkuGroups.Add(oGroup);
    auto* pCopy = static_cast<oCCopyFilesMasteringAction*>(
        oCreateSerializable(oCCopyFilesMasteringAction::GetStaticMetaClass()));
    oCCopyFileMasteringActionItem oItem;
    oItem.m_sFileName = oCString("Data\\In.txt");
    oItem.m_sOutputPath = oCString("Out\\In.txt");
    pCopy->m_vFolders.Add(oItem);
    pCopy->m_oSkuFiltering.m_bDistribFiltering = true;
    pCopy->m_oSkuFiltering.m_abPs4Distribs[2] = true;
    a_rSection.m_vpActionsA.Add(pCopy);
    auto* pDelete = static_cast<oCDeleteFilesMasteringAction*>(
        oCreateSerializable(oCDeleteFilesMasteringAction::GetStaticMetaClass()));
    pDelete->m_vsFiles.Add(oCString("Temp\\Old.txt"));
    a_rSection.m_vpActionsB.Add(pDelete);
    a_rSection.m_bFlag2 = true;
    a_rSection.m_uNumber = 3;
    a_rSection.m_asExtraTexts[1] = oCString("extra");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return oMasteringFuzz::Initialize(&BuildMasteringSection);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    return oMasteringFuzz::TestOneInput(a_pData, a_uSize);
}

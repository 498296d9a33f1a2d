#include "Engine/World/GameObjects/oCGameFlagsMgr.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Threads/oSInitHook.h"

namespace oGameFlagsMgrDetail
{
// Built at static initialisation, kept until exit.
oCGameFlagsMgr s_oDefault(oCGameFlagsMgr::oEInstall::IfNone);

// Installs the static instance at start when no manager is installed.
void InstallHook(bool a_bStart)
{
    if (a_bStart && !oCGameFlagsMgr::HasInstance())
        oCGameFlagsMgr::GetDefault().SetInstance();
}
oSInitHook s_oInstallHook(&InstallHook, 9999);
} // namespace oGameFlagsMgrDetail

oCGameFlagsMgr::oCGameFlagsMgr(oEInstall a_eInstall, oCGameFlagsMgr* a_pPrevious)
{
    // The singleton base has registered this object already.
    const bool bKeep = a_eInstall == oEInstall::Always || (a_eInstall == oEInstall::IfNone && !a_pPrevious);
    if (!bKeep)
        *GetInstanceSlot() = a_pPrevious;
}

oCGameFlagsMgr& oCGameFlagsMgr::GetDefault()
{
    return oGameFlagsMgrDetail::s_oDefault;
}

bool oCGameFlagsMgr::SerializeFlags(oISerializer& a_rSerializer, std::uint32_t* a_puFlags, void*, void*)
{
    std::uint32_t uZero = 0;
    return a_rSerializer.SerializeUInt32(&uZero, nullptr) && a_rSerializer.SerializeUInt32(a_puFlags, nullptr);
}

bool oCGameFlagsMgr::SerializeGameFlags(oISerializer& a_rSerializer, void* a_pObject, std::uint32_t& a_ruFlags)
{
    oCGameFlagsMgr* pManager = GetInstance();
    if (!pManager)
        pManager = &GetDefault();
    return pManager->SerializeFlags(a_rSerializer, &a_ruFlags, a_pObject);
}

/*
 * Keeps the root folder name, lets a command-line switch override it, and releases the settings
 * sections on exit.
 */
#include "Engine/Application/oCResourceApplication.h"

#include "Common/Files/oCApplicationSettings.h"
#include "Engine/Resources/oILibrary.h"

oCResourceApplication::oCResourceApplication(const char* a_pRootFolder)
{
    m_sRootFolder.AssignCStr(a_pRootFolder ? a_pRootFolder : "");
}

bool oCResourceApplication::IsKindOf(uint32_t a_uType) const
{
    return a_uType == TypeResourceApplication || oIApplication::IsKindOf(a_uType);
}

void oCResourceApplication::Exit()
{
    // The sections go before the base's Exit runs, and only if the application was initialised.
    if (m_bInitialised)
        oCApplicationSettings::GetInstance().ReleaseSections();
    oIApplication::Exit();
}

void oCResourceApplication::ReleaseUnusedResources()
{
    oSResourceManager::Get().ReleaseAllUnused();
}

const char* oCResourceApplication::GetEffectiveRootFolder() const
{
    // The switch is looked up on each call and leaves the stored folder unchanged.
    if (const char* pOverride = m_oCommandLine.GetValue("-ord="))
        return pOverride;
    return m_sRootFolder.GetText();
}

/*
 * Registers the root group with the factory and adapts the group base's saving to it: the root
 * registers itself before the base declares, and only a level load reads a record; other kinds
 * succeed untouched.
 */
#include "Legacy/Core/Game/CKGroupRoot.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"

namespace
{
const CKTClassRegistration<CKGroupRoot> s_oGroupRootRegistration(4, 1);
} // namespace

void CKGroupRoot::Clear()
{
    ClearGroup();
}

int CKGroupRoot::DeclareSave(int a_iKind)
{
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(this, nullptr);
    IKGroup<IKHook>::DeclareSave(a_iKind);
    return 1;
}

int CKGroupRoot::Load(IKFile* a_pFile, int a_iKind)
{
    return a_iKind == KSaveLevel ? IKGroup<IKHook>::Load(a_pFile, a_iKind) : 1;
}

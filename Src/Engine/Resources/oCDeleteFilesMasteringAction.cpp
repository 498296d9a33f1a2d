#include "Engine/Resources/oCDeleteFilesMasteringAction.h"

#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCDeleteFilesMasteringAction, oCDeleteFilesMasteringAction::ClassId, oIMasteringAction,
                            oEMetaRoute::Virtual)

void oCDeleteFilesMasteringAction::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCDeleteFilesMasteringAction;
    a_pClass->SetLabel(oSStringRef("Deletion Action"));
    oCreateMetaProperty<C>(321715844, "GetFolderToDelete/SetFolderToDelete", &C::GetFolderToDelete,
                           &C::SetFolderToDelete)
        ->SetLabel("Folder to delete");
    oCreateMetaProperty<C>(321715848, "GetFilesToDelete/SetFilesToDelete", &C::GetFilesToDelete, &C::SetFilesToDelete)
        ->SetLabel("Files to delete");
}

bool oCDeleteFilesMasteringAction::Serialize(oISerializer& a_rSerializer)
{
    return oIMasteringAction::Serialize(a_rSerializer) && oTSerializeVector(a_rSerializer, m_vsFolders, "m_vsFolders")
        && oTSerializeVector(a_rSerializer, m_vsFiles, "m_vsFiles");
}

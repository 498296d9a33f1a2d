#include "Engine/Resources/oCCopyFilesMasteringAction.h"

#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCopyFilesMasteringAction, oCCopyFilesMasteringAction::ClassId, oIMasteringAction,
                            oEMetaRoute::Virtual)

void oCCopyFilesMasteringAction::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCopyFilesMasteringAction;
    a_pClass->SetLabel(oSStringRef("Copying Action"));
    oCreateMetaProperty<C>(321712624, "GetFolderToCopy/SetFolderToCopy", &C::GetFolderToCopy, &C::SetFolderToCopy)
        ->SetLabel("Folder to copy");
    oCreateMetaProperty<C>(321712628, "GetFilesToCopy/SetFilesToCopy", &C::GetFilesToCopy, &C::SetFilesToCopy)
        ->SetLabel("Files to copy");
}

bool oCCopyFilesMasteringAction::Serialize(oISerializer& a_rSerializer)
{
    return oIMasteringAction::Serialize(a_rSerializer) && oTSerializeVector(a_rSerializer, m_vFolders, "m_vFolders")
        && oTSerializeVector(a_rSerializer, m_vFiles, "m_vFiles");
}

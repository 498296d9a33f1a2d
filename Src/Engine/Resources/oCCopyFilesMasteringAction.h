#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Resources/oCCopyFileMasteringActionItem.h"
#include "Engine/Resources/oIMasteringAction.h"

// Copies folders and files for the variants its filter allows (its execute
// does nothing in this program).
class oCCopyFilesMasteringAction : public oIMasteringAction
{
    oMETA_CLASS_DECLARE(oCCopyFilesMasteringAction);

public:
    static constexpr std::uint32_t ClassId = 321194763;
    using oCItems = oCTVector<oCCopyFileMasteringActionItem>;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The base, then the folders, then the files (vectors of objects).
    bool Serialize(oISerializer& a_rSerializer) override;

    const oCItems& GetFolderToCopy() const { return m_vFolders; }
    void SetFolderToCopy(const oCItems& a_rvItems) { m_vFolders = a_rvItems; }
    const oCItems& GetFilesToCopy() const { return m_vFiles; }
    void SetFilesToCopy(const oCItems& a_rvItems) { m_vFiles = a_rvItems; }

    oCItems m_vFolders;
    oCItems m_vFiles;
};

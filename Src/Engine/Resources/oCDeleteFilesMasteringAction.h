#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Resources/oIMasteringAction.h"

// Deletes folders and files for the variants its filter allows (its
// execute does nothing in this program).
class oCDeleteFilesMasteringAction : public oIMasteringAction
{
    oMETA_CLASS_DECLARE(oCDeleteFilesMasteringAction);

public:
    static constexpr std::uint32_t ClassId = 321716817;
    using oCPaths = oCTVector<oCString>;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The base, then the folders, then the files (vectors of strings).
    bool Serialize(oISerializer& a_rSerializer) override;

    const oCPaths& GetFolderToDelete() const { return m_vsFolders; }
    void SetFolderToDelete(const oCPaths& a_rvPaths) { m_vsFolders = a_rvPaths; }
    const oCPaths& GetFilesToDelete() const { return m_vsFiles; }
    void SetFilesToDelete(const oCPaths& a_rvPaths) { m_vsFiles = a_rvPaths; }

    oCPaths m_vsFolders;
    oCPaths m_vsFiles;
};

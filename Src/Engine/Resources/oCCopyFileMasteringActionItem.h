#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Text/oCTString.h"

// One file or folder a copying action copies: its input and its output.
class oCCopyFileMasteringActionItem : public oISerializable
{
    oMETA_CLASS_DECLARE(oCCopyFileMasteringActionItem);

public:
    static constexpr std::uint32_t ClassId = 324116794;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The file name, then the output path.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The file name; followed by " -> " and the output path when that
    // differs from it (exact comparison).
    void GetDisplayText(oCString& a_rsOut) const;

    const oCString& GetFileName() const { return m_sFileName; }
    void SetFileName(const oCString& a_rs) { m_sFileName = a_rs; }
    const oCString& GetOutputPath() const { return m_sOutputPath; }
    void SetOutputPath(const oCString& a_rs) { m_sOutputPath = a_rs; }

    oCString m_sFileName;
    oCString m_sOutputPath;
};

oCONTAINER_EMBEDDED_OBJECT(oCCopyFileMasteringActionItem);

#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Application/oIApplication.h"

// An application with a resource root folder, which owns the release of the
// application settings at exit.
class oCResourceApplication : public oIApplication
{
public:
    // a_pRootFolder: a relative folder name with a trailing backslash
    // ("Korvel1Resources\\").
    explicit oCResourceApplication(const char* a_pRootFolder);

    bool IsKindOf(uint32_t a_uType) const override;
    // Releases the application settings' sections, then as the base.
    void Exit() override;
    // Release passes over every resource library until one frees nothing.
    void ReleaseUnusedResources() override;

    // The root folder given at construction (emptied by the engine at stop).
    const oCString& GetRootFolder() const { return m_sRootFolder; }
    void ClearRootFolder() { m_sRootFolder.AssignCStr(""); }
    // The root folder in effect: the text after "-ord=" when that switch is
    // given, else the root folder.
    const char* GetEffectiveRootFolder() const;

protected:
    oCString m_sRootFolder;
};

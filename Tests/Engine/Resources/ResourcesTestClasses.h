#pragma once

#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <string>

// A resource class of the tests: its source file is text, "bad" fails to
// load; it can hold a dynamic resource of its own class, so releasing one
// resource can drop the last reference of another.
class oCTestResource : public oIResource
{
    oMETA_CLASS_DECLARE(oCTestResource);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool LoadContent() override;
    void ResetContent() override;
    bool CreateApiObject() override
    {
        ++m_iApiCreates;
        return true;
    }

    // A hook that freed this resource ends the release (released).
    bool ReleaseApiObject() override
    {
        if (m_pfnOnReleaseApi)
        {
            const oCLifeGuard oAlive(GetListEntry());
            m_pfnOnReleaseApi(*this);
            if (!oAlive.IsAlive())
                return true;
        }
        return oIResource::ReleaseApiObject();
    }

    // Reloads first when asked, as a resource that keeps no source does.
    bool RestoreApiObject() override
    {
        if (m_bReloadOnRestore && m_pLibrary && !m_pLibrary->ReloadFromArchive(this))
            return false;
        return oIResource::RestoreApiObject();
    }

    bool UsesCooking() const override { return m_bUsesCooking; }
    bool CanUseResourceCache() const override { return m_bCanUseResourceCache; }
    bool LoadCooked(const oCString& a_sPath) override
    {
        m_sCookedPath.append(a_sPath.GetText(), a_sPath.Length()).append(";");
        return oIResource::LoadCooked(a_sPath);
    }
    bool LoadCookedBytes(const oCTVector<std::uint8_t>& a_rvBytes, const oCString& a_sPath) override
    {
        m_sCookedPath.append(a_sPath.GetText(), a_sPath.Length()).append(";");
        return oIResource::LoadCookedBytes(a_rvBytes, a_sPath);
    }

    // Process-wide, so resources made by the library take it.
    static inline bool m_bUsesCooking = false;
    static inline bool m_bCanUseResourceCache = false;
    static inline bool m_bReloadOnRestore = false;
    // Run first by every content reset, when set.
    static inline void (*m_pfnOnReset)(oCTestResource&) = nullptr;
    // Run first by every release of the platform object, when set.
    static inline void (*m_pfnOnReleaseApi)(oCTestResource&) = nullptr;
    std::string m_sCookedPath; // every path LoadCooked or LoadCookedBytes was given, each followed by ';'
    std::string m_sContent;
    int m_iLoads = 0;
    int m_iApiCreates = 0;
    oCTResourcePtr<oIResource> m_pHeld;
};

// A second class with a library of its own, listed before the first.
class oCOtherTestResource : public oCTestResource
{
    oMETA_CLASS_DECLARE(oCOtherTestResource);

public:
    oMETA_CLASS_VIRTUALS()
};

oCTLibrary<oCTestResource>& oGetTestResourceLibrary();
oCTLibrary<oCOtherTestResource>& oGetOtherTestResourceLibrary();

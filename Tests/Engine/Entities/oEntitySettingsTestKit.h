#pragma once

// Templates in settings game objects that find one another by name, and a
// component settings kind whose components record what happens to them.

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySettingsGo.h"

#include "Common/Reflection/oMetaAlloc.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace oEntityTestKit
{
// What the test components saw, in order ("spawn A", "resolve A", ...).
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> s_v;
    return s_v;
}

class oCTestCpnt;
// Called by every test component's activation after its journal line: a
// test that acts from inside a switch sets it (and clears it after).
inline std::function<void(oCTestCpnt&)>& ActivateHook()
{
    static std::function<void(oCTestCpnt&)> s_fn;
    return s_fn;
}

// Called by every test component's despawn after its journal line.
inline std::function<void(oCTestCpnt&)>& DespawnHook()
{
    static std::function<void(oCTestCpnt&)> s_fn;
    return s_fn;
}

// Called by every test component's unresolving after its journal line.
inline std::function<void(oCTestCpnt&)>& UnresolveHook()
{
    static std::function<void(oCTestCpnt&)> s_fn;
    return s_fn;
}

class oCTestCpnt : public oIEntityCpnt
{
public:
    explicit oCTestCpnt(const oIEntityCpntSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCTestCpnt() override { Journal().push_back("delete " + Name()); }
    std::string Name() const { return std::string(m_pSettings->GetName().GetText()); }

protected:
    void _OnSpawn(oCEntity&) override { Journal().push_back("spawn " + Name()); }
    void _OnDespawn() override
    {
        Journal().push_back("despawn " + Name());
        if (DespawnHook())
            DespawnHook()(*this);
    }
    void _ResolveLinks() override { Journal().push_back("resolve " + Name()); }
    void _UnresolveLinks() override
    {
        Journal().push_back("unresolve " + Name());
        if (UnresolveHook())
            UnresolveHook()(*this);
    }
    void _OnActivate() override
    {
        Journal().push_back("activate " + Name());
        if (ActivateHook())
            ActivateHook()(*this);
    }
    void _OnDeactivate() override { Journal().push_back("deactivate " + Name()); }
};

// Stored form: none beyond the base. Creates an oCTestCpnt unless it is
// told it has no run-time kind.
class oCTestCpntSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCTestCpntSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7101;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    bool IsResolved() const override { return m_bResolved; }
    oIEntityCpnt* CreateCpnt() const override { return m_bHasKind ? new oCTestCpnt(this) : nullptr; }
    void LateResolveLinks() override { ++m_iLateResolves; }

    bool m_bResolved = true;
    bool m_bHasKind = true;
    int m_iLateResolves = 0;
};

// Settings game objects of one world, found by name in any scope.
struct oSWorld;
class oCTemplateGo : public oCEntitySettingsGo
{
public:
    oCTemplateGo(oSWorld& a_rWorld, const char* a_pName) : m_rWorld(a_rWorld) { SetName(oCString(a_pName)); }
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;

    oSWorld& m_rWorld;
};

struct oSWorld
{
    ~oSWorld()
    {
        for (auto& r : m_mGos)
            if (r.second->IsRegistered())
                r.second->GameUnregister();
    }
    // A settings object with components of those names ("" for unnamed).
    oCTemplateGo& Add(const char* a_pName, std::vector<std::string> a_vsCpnts = {})
    {
        auto& rpGo = m_mGos[a_pName];
        rpGo = std::make_unique<oCTemplateGo>(*this, a_pName);
        rpGo->GetSettings().SetOwner(rpGo.get());
        for (const std::string& s : a_vsCpnts)
            AddCpnt(*rpGo, s.c_str());
        return *rpGo;
    }
    // a_pTemplate includes a_pModel.
    void Model(const char* a_pTemplate, const char* a_pModel) { Settings(a_pTemplate).AddModel(&Go(a_pModel)); }
    static oCTestCpntSettings* AddCpnt(oCEntitySettingsGo& a_rGo, const char* a_pName)
    {
        // Added (so named uniquely and sorted), then given the name as a
        // stored template may hold it: unnamed, or sharing its name. Null
        // when the settings were not added.
        auto* p = static_cast<oCTestCpntSettings*>(
            a_rGo.GetSettings().AddCpntSettings(oMetaNew<oCTestCpntSettings>()));
        if (p != nullptr)
            p->SetName(oCString(a_pName));
        return p;
    }
    void RegisterAll()
    {
        for (auto& r : m_mGos)
            r.second->GameRegister();
        for (auto& r : m_mGos)
            r.second->OnPostGameRegister();
    }
    oCEntitySettings& Settings(const char* a_pName) { return m_mGos.at(a_pName)->GetSettings(); }
    oCTemplateGo& Go(const char* a_pName) { return *m_mGos.at(a_pName); }

    std::map<std::string, std::unique_ptr<oCTemplateGo>> m_mGos;
};

// The names of the components in a list ("" for unnamed ones).
inline std::vector<std::string> Names(const oCTVector<oIEntityCpntSettings*>& a_rv)
{
    std::vector<std::string> vs;
    for (const oIEntityCpntSettings* p : a_rv)
        vs.emplace_back(p->GetName().GetText());
    return vs;
}
inline oCGameObject* oCTemplateGo::FindGo(const oSStringRef& a_rName, const oSStringRef&)
{
    auto it = m_rWorld.m_mGos.find(std::string(a_rName.GetText(), a_rName.Length()));
    return it == m_rWorld.m_mGos.end() ? nullptr : it->second.get();
}
} // namespace oEntityTestKit

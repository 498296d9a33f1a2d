#pragma once

// Remaster entities for the component tests: a template in a world, spawned
// by the default spawner of a remaster entity context attached to a scene,
// a stand-in legacy object of any class word, and a probe component that
// records the legacy object its entity shows it.

#include "Engine/Entities/oEntitySettingsTestKit.h"
#include "Engine/Entities/oAddedCpntSettings.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Engine/World/Scene/oIGameScene.h"
#include "Game/World/oCQ1Entity.h"
#include "Game/World/oCQ1EntitySceneContext.h"
#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace oQ1EntityTestKit
{
// A legacy object that is of its class word and of nothing else.
class oCLegacyTestObject : public IKBaseClass
{
public:
    explicit oCLegacyTestObject(std::uint32_t a_uClassWord) : m_uClassWord(a_uClassWord) {}
    bool IsKindOf(std::uint32_t a_uClassWord) const override { return a_uClassWord == m_uClassWord; }
    void Clear() override {}
    int GetClassCategory() const override { return int(m_uClassWord & 63u); }
    int GetClassId() const override { return int(m_uClassWord >> 6); }

    std::uint32_t m_uClassWord;
};

class oCLegacyProbeCpnt : public oIEntityCpnt
{
public:
    explicit oCLegacyProbeCpnt(const oIEntityCpntSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    IKBaseClass* m_pSeenAtSpawn = reinterpret_cast<IKBaseClass*>(1);
    IKBaseClass** m_ppSeenAtDespawn = nullptr;

protected:
    void _OnSpawn(oCEntity& a_rEntity) override { m_pSeenAtSpawn = oQ1LegacyObjectOf(&a_rEntity); }
    void _OnDespawn() override
    {
        if (m_ppSeenAtDespawn)
            *m_ppSeenAtDespawn = oQ1LegacyObjectOf(m_pEntity);
    }
};

class oCLegacyProbeCpntSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCLegacyProbeCpntSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7201;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    oIEntityCpnt* CreateCpnt() const override { return new oCLegacyProbeCpnt(this); }
};

// A template game object that also finds the test's named game objects
// (the pointers of its components' settings look them up through it).
class oCQ1TemplateGo : public oEntityTestKit::oCTemplateGo
{
public:
    using oEntityTestKit::oCTemplateGo::oCTemplateGo;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override
    {
        auto it = m_mObjects.find(std::string(a_rName.GetText(), a_rName.Length()));
        return it != m_mObjects.end() ? it->second : oEntityTestKit::oCTemplateGo::FindGo(a_rName, a_rScope);
    }
    std::map<std::string, oCGameObject*> m_mObjects;
};

// One template ("Template") in a world, a remaster entity context in a
// scene; entities spawned through the context's spawner are freed with it.
struct oSQ1EntityWorld
{
    oEntityTestKit::oSWorld m_oWorld;
    oIGameScene m_oScene;
    oCQ1EntitySceneContext m_oContext;
    std::unique_ptr<oCQ1TemplateGo> m_pTemplate;
    oCQ1TemplateGo* m_pGo = nullptr;

    oSQ1EntityWorld()
    {
        m_pTemplate = std::make_unique<oCQ1TemplateGo>(m_oWorld, "Template");
        m_pGo = m_pTemplate.get();
        m_pGo->GetSettings().SetOwner(m_pGo);
        m_oScene.AddContext(&m_oContext);
    }
    ~oSQ1EntityWorld()
    {
        m_oContext.GetDefaultSpawner().DespawnAll();
        m_oScene.RemoveContext(&m_oContext);
        if (m_pGo->IsRegistered())
            m_pGo->GameUnregister();
    }
    // The template and the world's other objects registered.
    void RegisterAll()
    {
        m_oWorld.RegisterAll();
        m_pGo->GameRegister();
        m_pGo->OnPostGameRegister();
        m_bRegistered = true;
    }
    oSQ1EntityWorld(const oSQ1EntityWorld&) = delete;
    oSQ1EntityWorld& operator=(const oSQ1EntityWorld&) = delete;

    template <class T> T* Add(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_pGo->GetSettings().CreateCpntSettings(T::GetStaticMetaClass()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    oCLegacyProbeCpntSettings* AddProbe(const char* a_pName) { return Add<oCLegacyProbeCpntSettings>(a_pName); }
    // Registers the templates (once) and spawns an entity of the template.
    oCQ1Entity* Spawn(const oCSpawnData* a_pData)
    {
        if (!m_bRegistered)
            RegisterAll();
        auto* pEntity = static_cast<oCQ1Entity*>(m_oContext.CreateEntity(&m_pGo->GetSettings()));
        pEntity->m_pSceneContext = &m_oContext;
        m_oContext.GetDefaultSpawner().AttachSpawned(pEntity, a_pData);
        m_pLast = pEntity;
        return pEntity;
    }
    template <class T = oIEntityCpnt> T* Named(const oCEntity* a_pEntity, const char* a_pName) const
    {
        return static_cast<T*>(a_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }
    template <class T = oIEntityCpnt> T* Named(const char* a_pName) const { return Named<T>(m_pLast, a_pName); }
    oCLegacyProbeCpnt* Probe(const oCEntity* a_pEntity, const char* a_pName) const
    {
        return Named<oCLegacyProbeCpnt>(a_pEntity, a_pName);
    }
    oCLegacyProbeCpnt* Probe(const char* a_pName) const { return Probe(m_pLast, a_pName); }

    oCQ1Entity* m_pLast = nullptr;
    bool m_bRegistered = false;
};
} // namespace oQ1EntityTestKit

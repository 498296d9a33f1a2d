/*
 * Stands in for the engine side of the effect code by filling the function table behind
 * KGetFxGameLayer() with lambdas that log each call and answer from this object's maps. The
 * lambdas capture nothing, as plain function pointers require, so they reach the object through
 * the static pointer Current(). A spawn remembers its owner by entity number, and a later despawn
 * uses that to call back into the owner. Keep one object alive at a time: a second takes over the
 * calls, and the end of either clears the table.
 */
#pragma once

#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A game layer of its own for the effect tests: settings found by key, each
// with or without its two component settings; entities that are counted
// handles; and a log of what the legacy side asked ("Find <key>", "Create",
// "Spawn <entity>", "Restart <entity> <mode>", "Activate <entity>",
// "RestartNow <entity>", "FollowStrip <entity> on|off", "ClearParticles <entity>",
// "ClearOwner <entity>", "Despawn <entity>"). A despawn tells the owner, as
// the engine component does when its entity leaves the world.
class KFxFakeEngine
{
public:
    struct SSettings
    {
        bool m_bComponents = true;
    };
    struct SSpawn
    {
        int m_iEntity = 0;
        KSFxSpawnData m_oData;
    };

    KFxFakeEngine() { Install(); }
    ~KFxFakeEngine() { KGetFxGameLayer() = KFxGameLayer{}; }
    KFxFakeEngine(const KFxFakeEngine&) = delete;
    KFxFakeEngine& operator=(const KFxFakeEngine&) = delete;

    // Adding a key again changes its flag in place. Map nodes do not move, so settings pointers
    // already handed out stay valid as keys are added.
    void AddSettings(const std::string& a_rKey, bool a_bComponents = true)
    {
        m_oSettings[a_rKey].m_bComponents = a_bComponents;
    }
    // Entity n (1 the first created).
    static int Id(const KFxEntity* a_pEntity) { return int(reinterpret_cast<std::uintptr_t>(a_pEntity)); }
    // The handle is the number itself cast to a pointer and must not be dereferenced. Number 0
    // would be the null handle, which is why creation counts up before it answers.
    static KFxEntity* Entity(int a_iId) { return reinterpret_cast<KFxEntity*>(std::uintptr_t(a_iId)); }
    // Swapping empties the log, so each check sees just the calls made since the last take.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> v;
        v.swap(m_vLog);
        return v;
    }

    // A failed creation still logs "Create" but uses up no number: the next entity that succeeds
    // gets the number this one would have had.
    bool m_bCreateFails = false;
    std::vector<SSpawn> m_vSpawns;
    std::vector<std::string> m_vLog;

private:
    static KFxFakeEngine*& Current()
    {
        static KFxFakeEngine* s_p = nullptr;
        return s_p;
    }
    void Log(const std::string& a_r) { m_vLog.push_back(a_r); }
    void Install()
    {
        Current() = this;
        KFxGameLayer& r = KGetFxGameLayer();
        // Reset first, so that an entry not set below holds its default and not one left by an
        // earlier fake.
        r = KFxGameLayer{};
        r.m_pfnFindSettings = [](const char* a_pKey) -> KFxEntitySettings* {
            KFxFakeEngine* p = Current();
            p->Log(std::string("Find ") + a_pKey);
            auto it = p->m_oSettings.find(a_pKey);
            return it == p->m_oSettings.end() ? nullptr : reinterpret_cast<KFxEntitySettings*>(&it->second);
        };
        r.m_pfnHasEffectComponents = [](KFxEntitySettings* a_p) {
            // The settings handle is the address of an SSettings, so one from outside the map
            // works too, such as the template of the shadow tests' fake.
            return reinterpret_cast<SSettings*>(a_p)->m_bComponents;
        };
        r.m_pfnCreateEntity = [](KFxEntitySettings*) -> KFxEntity* {
            KFxFakeEngine* p = Current();
            p->Log("Create");
            return p->m_bCreateFails ? nullptr : Entity(++p->m_iEntities);
        };
        r.m_pfnSpawnEntity = [](KFxEntity* a_pEntity, const KSFxSpawnData& a_rData) {
            Current()->Log("Spawn " + std::to_string(Id(a_pEntity)));
            Current()->m_vSpawns.push_back({Id(a_pEntity), a_rData});
            Current()->m_oOwners[Id(a_pEntity)] = a_rData.m_pOwner;
        };
        r.m_pfnRequestRestart = [](KFxEntity* a_pEntity, std::uint8_t a_uMode) {
            Current()->Log("Restart " + std::to_string(Id(a_pEntity)) + " " + std::to_string(a_uMode));
        };
        r.m_pfnRequestActivate = [](KFxEntity* a_pEntity) {
            Current()->Log("Activate " + std::to_string(Id(a_pEntity)));
        };
        r.m_pfnRestartNow = [](KFxEntity* a_pEntity) { Current()->Log("RestartNow " + std::to_string(Id(a_pEntity))); };
        r.m_pfnSetFollowStrip = [](KFxEntity* a_pEntity, bool a_bOn) {
            Current()->Log("FollowStrip " + std::to_string(Id(a_pEntity)) + (a_bOn ? " on" : " off"));
        };
        r.m_pfnClearParticles = [](KFxEntity* a_pEntity) {
            Current()->Log("ClearParticles " + std::to_string(Id(a_pEntity)));
        };
        r.m_pfnClearOwner = [](KFxEntity* a_pEntity) {
            Current()->Log("ClearOwner " + std::to_string(Id(a_pEntity)));
            Current()->m_oOwners.erase(Id(a_pEntity));
        };
        r.m_pfnDespawnEntity = [](KFxEntity* a_pEntity) {
            KFxFakeEngine* p = Current();
            p->Log("Despawn " + std::to_string(Id(a_pEntity)));
            auto it = p->m_oOwners.find(Id(a_pEntity));
            if (it == p->m_oOwners.end())
                return;
            IKBaseClass* pOwner = it->second;
            // The entry goes before the owner is told, so a despawn of the same entity from within
            // the callback would find no owner and stop there. After "ClearOwner" there is no
            // entry either, and the despawn is only logged.
            p->m_oOwners.erase(it);
            if (auto* pNode = dynamic_cast<INodeFx*>(pOwner))
                pNode->ForgetFxEntity(a_pEntity);
            else if (auto* pFx = dynamic_cast<IKNodeFx*>(pOwner))
                pFx->ForgetFxEntity();
        };
    }

    std::map<std::string, SSettings> m_oSettings;
    std::map<int, IKBaseClass*> m_oOwners;
    int m_iEntities = 0;
};

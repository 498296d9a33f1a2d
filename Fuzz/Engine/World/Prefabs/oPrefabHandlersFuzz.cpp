// Hostile objects inside a prefab (multi game object): the bytes choose a
// sequence of operations on the prefab (add an object, save and restore its
// state, translate it, place it, show or hide it, take it out of the scene
// and back, make a new prefab, start or stop the scene) and, for each object
// the prefab's walk or the scene's start and stop walks call (LoadState,
// SaveState, Translate, SetPosition, SetVisible, GameStart, GameStop), what
// the object does (nothing, destroy itself, destroy or take out another, add
// one, rename another, destroy the prefab, re-enter the prefab's walk).
// Nothing freed may be read, and every object is stopped once for each
// start, never twice, and not left started when it goes. The harness holds
// what it stands on across RemoveObject as any owner must: the stops that a
// leaving calls may destroy the object, another one or the prefab.
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/World/GameObjects/States/oIGoState.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oCMultiGameObject.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace oPrefabHandlersFuzz
{
struct oSPrefabWorld;

// A state of one number.
class oCPrefabFuzzState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCPrefabFuzzState);

public:
    static constexpr std::uint32_t ClassId = 0x7E5AF101;
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override { return a_rSerializer.SerializeInt32(&m_iValue, nullptr); }
    std::int32_t m_iValue = 0;
};

// An object of the prefab whose walked calls hand the turn to the bytes.
class oCPrefabFuzzGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCPrefabFuzzGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E5AF102;
    oMETA_CLASS_VIRTUALS()

    oIMetaClass* GetSaveStateClass() const override { return oCPrefabFuzzState::GetStaticMetaClass(); }
    void SaveState(oIGoState* a_pState) override
    {
        static_cast<oCPrefabFuzzState*>(a_pState)->m_iValue = m_iValue;
        Act();
    }
    void LoadState(oIGoState* a_pState) override
    {
        m_iValue = static_cast<oCPrefabFuzzState*>(a_pState)->m_iValue;
        Act();
    }
    void Translate(const oCVec3& a_rDelta) override
    {
        m_v3Position = m_v3Position + a_rDelta;
        Act();
    }
    const oCVec3& GetPosition() const override { return m_v3Position; }
    void SetPosition(const oCVec3& a_rPosition) override
    {
        m_v3Position = a_rPosition;
        Act();
    }
    void SetVisible(bool a_bVisible) override
    {
        oCGameObject::SetVisible(a_bVisible);
        Act();
    }
    // Counted first: the base class's start and stop call walked calls of
    // this class (SetVisible), which act.
    void GameStart() override
    {
        ++m_iStarts;
        if (m_iStarts - m_iStops != 1)
            __builtin_trap(); // started twice without a stop
        const oCLifeGuard oAlive(GetObjectLife());
        oCGameObject::GameStart();
        if (oAlive.IsAlive())
            Act();
    }
    void GameStop() override
    {
        ++m_iStops;
        if (m_iStops > m_iStarts)
            __builtin_trap(); // stopped twice, or never started
        const oCLifeGuard oAlive(GetObjectLife());
        oCGameObject::GameStop();
        if (oAlive.IsAlive())
            Act();
    }
    ~oCPrefabFuzzGo() override
    {
        if (m_iStarts != m_iStops)
            __builtin_trap(); // gone while started
    }

    oSPrefabWorld* m_pWorld = nullptr;
    std::int32_t m_iValue = 0;
    std::int32_t m_iStarts = 0;
    std::int32_t m_iStops = 0;
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};

private:
    // Last in every call: the object may be gone when it returns.
    void Act();
};

struct oSPrefabWorld
{
    const std::uint8_t* m_pBytes = nullptr;
    std::size_t m_uLeft = 0;
    std::unique_ptr<oCGameScene> m_pScene;
    oSLoadedLevel* m_pLevel = nullptr;
    oCMultiGameObject* m_pPrefab = nullptr;
    oCMultiGameObjectState m_oState;
    int m_iCalls = 0;
    int m_iDepth = 0;
    int m_iNames = 0;

    oSPrefabWorld()
    {
        m_pScene = std::make_unique<oCGameScene>();
        m_pLevel = m_pScene->GetLevelManager().CreateEmptyLevel();
        m_pLevel->m_oIdentifier.UiSetShortId(oCString("L"));
        NewPrefab();
    }
    ~oSPrefabWorld()
    {
        m_uLeft = 0;
        if (m_pScene->IsStarted())
            m_pScene->Stop();
        DestroyPrefab();
        m_pScene.reset();
    }

    std::uint8_t Next()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pBytes++;
    }
    void NewPrefab()
    {
        if (m_pPrefab)
            return;
        // No stored level: instantiated empty and in the scene at once; its
        // objects are added below.
        m_pPrefab = static_cast<oCMultiGameObject*>(oCreateSerializable(oCMultiGameObject::GetStaticMetaClass()));
        m_pPrefab->SetName(oCString("Prefab"));
        m_pLevel->m_oLevel.AddObject(m_pPrefab);
    }
    // What RemoveObject gave back is the caller's, unless the stops its
    // leaving called destroyed it or put it back.
    static void DestroyIfGivenBack(const oCLifeGuard& a_rAlive, oCGameObject* a_pObject)
    {
        if (a_rAlive.IsAlive() && a_pObject->GetLevel() == nullptr)
            oDestroySerializable(a_pObject);
    }
    void DestroyPrefab()
    {
        if (oCMultiGameObject* pPrefab = m_pPrefab)
        {
            m_pPrefab = nullptr;
            const oCLifeGuard oAlive(pPrefab->GetObjectLife());
            m_pLevel->m_oLevel.RemoveObject(pPrefab);
            DestroyIfGivenBack(oAlive, pPrefab);
        }
    }
    oCGameObject* Object(std::uint8_t a_uPick) const
    {
        if (!m_pPrefab)
            return nullptr;
        const oCTVector<oCGameObject*>& rvpObjects = m_pPrefab->GetPrefabLevel().GetObjects();
        return rvpObjects.IsEmpty() ? nullptr : rvpObjects[a_uPick % rvpObjects.Count()];
    }
    void AddObject(std::uint8_t a_uName)
    {
        if (!m_pPrefab || m_pPrefab->GetPrefabLevel().GetObjects().Count() >= 12)
            return;
        auto* pObject = static_cast<oCPrefabFuzzGo*>(oCreateSerializable(oCPrefabFuzzGo::GetStaticMetaClass()));
        pObject->m_pWorld = this;
        pObject->m_iValue = a_uName;
        // Few names: several objects may share one.
        pObject->SetName(oCString(std::string(1, char('A' + a_uName % 4)).c_str()));
        m_pPrefab->GetPrefabLevel().AddObject(pObject);
    }
    void DestroyObject(oCGameObject* a_pObject)
    {
        if (!a_pObject || !m_pPrefab)
            return;
        const oCLifeGuard oAlive(a_pObject->GetObjectLife());
        m_pPrefab->GetPrefabLevel().RemoveObject(a_pObject);
        DestroyIfGivenBack(oAlive, a_pObject);
    }
    // Taken out and put back: it is last now. Its stop may destroy it or
    // the prefab meanwhile.
    void PutBack(oCGameObject* a_pObject)
    {
        if (!a_pObject || !m_pPrefab)
            return;
        const oCLifeGuard oAlive(a_pObject->GetObjectLife());
        m_pPrefab->GetPrefabLevel().RemoveObject(a_pObject);
        if (oAlive.IsAlive() && m_pPrefab && a_pObject->GetLevel() == nullptr)
            m_pPrefab->GetPrefabLevel().AddObject(a_pObject);
        else
            DestroyIfGivenBack(oAlive, a_pObject);
    }
    // One of the prefab's walks; a_uWhich picks it.
    void Walk(std::uint8_t a_uWhich, std::uint8_t a_uArg)
    {
        if (!m_pPrefab || m_iDepth >= 2)
            return;
        ++m_iDepth;
        switch (a_uWhich % 6)
        {
        case 0: m_pPrefab->LoadState(&m_oState); break;
        case 1: m_pPrefab->SaveState(&m_oState); break;
        case 2: m_pPrefab->Translate(oCVec3(float(a_uArg & 3), 0.0f, 0.0f)); break;
        case 3: m_pPrefab->SetVisible((a_uArg & 1) != 0); break;
        case 4: m_pPrefab->ForcePosition(oCVec3(float(a_uArg & 7), 1.0f, 0.0f)); break;
        default: m_pPrefab->SaveChildPlacements(); break;
        }
        --m_iDepth;
    }
};

void oCPrefabFuzzGo::Act()
{
    oSPrefabWorld& rW = *m_pWorld;
    if (++rW.m_iCalls > 512)
        return;
    const std::uint8_t uAct = rW.Next();
    const std::uint8_t uArg = rW.Next();
    switch (uAct % 8)
    {
    case 1: rW.DestroyObject(this); break;
    case 2: rW.DestroyObject(rW.Object(uArg)); break;
    case 3: rW.PutBack(rW.Object(uArg)); break;
    case 4: rW.AddObject(uArg); break;
    case 5:
        if (oCGameObject* pOther = rW.Object(uArg))
            pOther->SetName(oCString(std::string(1, char('A' + (uArg >> 4) % 4)).c_str()));
        break;
    case 6: rW.DestroyPrefab(); break;
    case 7: rW.Walk(uArg, uArg >> 3); break;
    default: break;
    }
}
} // namespace oPrefabHandlersFuzz

oMETA_CLASS_DEFINE_CONCRETE(oPrefabHandlersFuzz::oCPrefabFuzzState, oPrefabHandlersFuzz::oCPrefabFuzzState::ClassId,
                            oIGoState, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oPrefabHandlersFuzz::oCPrefabFuzzGo, oPrefabHandlersFuzz::oCPrefabFuzzGo::ClassId,
                            oCGameObject, oEMetaRoute::Virtual)

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals.
    oCrashHandlerHook(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    using namespace oPrefabHandlersFuzz;
    oSPrefabWorld oW;
    oW.m_pBytes = a_pData;
    oW.m_uLeft = a_uSize > 4096 ? 4096 : a_uSize;
    for (int iOps = 0; iOps < 128 && oW.m_uLeft != 0; ++iOps)
    {
        const std::uint8_t uOp = oW.Next();
        const std::uint8_t uArg = oW.Next();
        oW.m_iCalls = 0;
        switch (uOp % 7)
        {
        case 0:
        case 1: oW.AddObject(uArg); break;
        case 2: oW.Walk(uArg, uArg >> 3); break;
        case 3:
            if (oW.m_pPrefab)
            {
                if (oW.m_pPrefab->IsInScene())
                    oW.m_pPrefab->Sc_RemoveFromScene();
                else
                    oW.m_pPrefab->Sc_AddToScene();
            }
            break;
        case 4: oW.DestroyPrefab(); break;
        case 5:
            if (oW.m_pScene->IsStarted())
                oW.m_pScene->Stop();
            else
                oW.m_pScene->Start();
            break;
        default: oW.NewPrefab(); break;
        }
    }
    return 0;
}

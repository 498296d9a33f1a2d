#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/World/Scene/oIGameSceneContext.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

class oCCameraSceneContext;
class oCGpnSceneContext;
class oIPhysicSceneContext;
class oIPhysicWorld;

// What every game scene offers its services: the scene contexts (newest
// first), the queue of deferred member calls run once per frame, and two
// schedulers: the main one runs with the scene's game time, the unscaled one
// with the real frame time. Not copied.
class oIGameScene
{
    oMETA_CLASS_DECLARE(oIGameScene);
    static void RegisterMembers(oCMetaClass* a_pClass);

public:
    static constexpr std::uint32_t ClassId = 0x146FD51;

    // A deferred call: the function gets the object and the argument bytes.
    using oFnDeferredCall = void (*)(void* a_pObject, const std::uint8_t* a_pu8Args);
    static constexpr std::uint32_t DeferredArgBytes = 16;

    oIGameScene() = default;
    oIGameScene(const oIGameScene&) = delete;
    oIGameScene& operator=(const oIGameScene&) = delete;
    // Contexts still attached are detached (not deleted: their owners hold them).
    virtual ~oIGameScene();

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return StaticClassId; }
    // Links the context as the newest, then its OnAttach. A context attached
    // to another scene is refused (false).
    virtual bool AddContext(oIGameSceneContext* a_pContext);
    // OnDetach, then unlinks it; nothing for a context of another scene.
    virtual void RemoveContext(oIGameSceneContext* a_pContext);
    // Whether a cinematic of this scene may start now; every scene lets
    // them.
    virtual bool CanStartCinematic() const { return true; }

    // The first context, newest first, that the tester accepts; null when none.
    oIGameSceneContext* FindContext(const oITTester<oIGameSceneContext>& a_rTester) const;
    const oCTNodeList<oIGameSceneContext, 0>& GetContexts() const { return m_lContexts; }

    // Queues a call of a_pfnCall on the object with up to 16 bytes of
    // arguments (more are refused: false).
    bool QueueDeferredCall(oFnDeferredCall a_pfnCall, void* a_pObject, const void* a_pArgs = nullptr,
                           std::uint32_t a_uArgBytes = 0);
    // Runs and removes every queued call in FIFO order, those queued by the
    // calls it runs included. False when a call destroyed the scene (nothing
    // of it is read after that call).
    [[nodiscard]] bool RunDeferredCalls();
    // Drops the calls aimed at the object without running them.
    void CancelDeferredCalls(const void* a_pObject);
    void ClearDeferredCalls() { m_vDeferredCalls.Clear(); }
    std::uint32_t GetDeferredCallCount() const { return m_vDeferredCalls.Count(); }

    // The physics context attached to the scene and its world; null while none
    // is attached (the context sets and clears them).
    oIPhysicSceneContext* m_pPhysicContext = nullptr;
    oIPhysicWorld* m_pPhysicWorld = nullptr;
    // The entity context attached to the scene; null while none is (the
    // context sets and clears it).
    oIGameSceneContext* m_pEntityContext = nullptr;
    // The GPN context attached to the scene; null while none is (the context
    // sets and clears it).
    oCGpnSceneContext* m_pGpnContext = nullptr;
    // The camera context attached to the scene; null while none is (the
    // context sets and clears it). Game objects reach the scene's cameras
    // through it.
    oCCameraSceneContext* m_pCameraSceneContext = nullptr;

    oSScheduler& GetMainScheduler() { return m_oMainScheduler; }
    oSScheduler& GetUnscaledScheduler() { return m_oUnscaledScheduler; }

protected:
    struct oSDeferredCall
    {
        oFnDeferredCall m_pfnCall = nullptr;
        void* m_pObject = nullptr;
        std::uint8_t m_au8Args[DeferredArgBytes] = {};
    };

    oCTNodeList<oIGameSceneContext, 0> m_lContexts;
    oCTVector<oSDeferredCall> m_vDeferredCalls;
    oCLifeAnchor m_oDeferredCallsLife; // a deferred call may end the scene
    oSScheduler m_oMainScheduler;
    oSScheduler m_oUnscaledScheduler;
};

#pragma once

#include "Engine/Vfx/oGraphOwnedObject.h"

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Scene/oI3dObject.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Engine/Vfx/Particles/oI3dParticleRenderer.h"

#include <cstdint>

class oISerializer;

// One handler of a holder's drawn event: called with the renderer that drew.
struct oSPartHolderDrawnDelegate
{
    void* m_pObject = nullptr;
    void (*m_pfnCall)(void* a_pObject, oI3dParticleRenderer& a_rRenderer) = nullptr;
    bool operator==(const oSPartHolderDrawnDelegate&) const = default;
};

// The 3D object through which a particle effect lives in the scene graph
// (class 7864456): it owns the effect's tank (a new dynamic one, never
// shared), carries the particles' bounds for culling and hands each parser
// visit to the effect's renderers.
//
// The drawn-event handlers and the renderers it calls may add and remove
// handlers, change the renderer pool and destroy the holder: the walk
// stops at once when the holder dies.
class oCPartHolder3dObject : public oI3dObject
{
    oMETA_CLASS_DECLARE(oCPartHolder3dObject);

public:
    static constexpr uint32_t ClassId = 7864456;
    static void RegisterMembers(oCMetaClass*) {}

    // Takes a new dynamic tank from the tank library (render object created
    // at once).
    oCPartHolder3dObject();
    // Releases the tank.
    ~oCPartHolder3dObject() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }
    // The parser's visit: Parse.
    void InsertPrimitives(oIDrawPrimitiveHandler& a_rHandler) override { Parse(a_rHandler); }

    // Nothing without live particles or renderer list. Otherwise each
    // active renderer in order renders; every one that answers true fires
    // the drawn event with itself.
    void Parse(oIDrawPrimitiveHandler& a_rHandler);

    oCParticleTank& GetTank() { return *m_pTank.Get(); }
    const oCParticleTank& GetTank() const { return *m_pTank.Get(); }
    uint32_t GetLiveCount() const { return m_pTank->GetLiveCount(); }
    oSParticle* GetParticle(uint32_t a_uIndex) { return &m_pTank->GetParticle(a_uIndex); }
    uint32_t AddParticle() { return m_pTank->AddParticle(); }
    uint32_t AddParticleAt(const oCVec3& a_v3Position, float a_fHalfSize)
    {
        return m_pTank->AddParticleAt(a_v3Position, a_fHalfSize);
    }
    // The tank's kill; an emptied tank empties the holder's bounds too.
    bool KillParticle(uint32_t a_uIndex);
    // The tank cleared and the holder's bounds emptied.
    void Clear();

    void SetRendererList(oCTRsRuntimePool<oI3dParticleRenderer>* a_pRenderers) { m_pRenderers = a_pRenderers; }
    void ClearRendererList() { m_pRenderers = nullptr; }
    oCTRsRuntimePool<oI3dParticleRenderer>* GetRendererList() const { return m_pRenderers; }
    void AddDrawnDelegate(const oSPartHolderDrawnDelegate& a_rDelegate) { m_lDrawn.Add(a_rDelegate); }
    void RemoveDrawnDelegate(const oSPartHolderDrawnDelegate& a_rDelegate) { m_lDrawn.Remove(a_rDelegate); }
    uint32_t GetDrawnDelegateCount() const { return m_lDrawn.Size(); }

    // The holder's local bounds become the tank's when any component
    // differs (an empty tank box empties them).
    void RefreshBounds();

    // Stored form, keyless: a word (written as the last one a holder read),
    // a resource reference written empty and dropped when read, then the
    // tank. On success the holder's bounds become the tank's.
    bool Serialize(oISerializer& a_rSerializer);

    // For tests: the word the next save writes.
    static uint32_t& LastReadWord();

    // Called from the destructor, so that an owner that keeps the holder on
    // the heap learns when a node deleted it.
    void SetDeletedCallback(void* a_pObject, void (*a_pfnDeleted)(void*))
    {
        m_oDeleted.Set(a_pObject, a_pfnDeleted);
    }

private:
    oSGraphDeletedHook m_oDeleted;
    oCTResourcePtr<oCParticleTank> m_pTank;
    oCTRsRuntimePool<oI3dParticleRenderer>* m_pRenderers = nullptr;
    oCTReentrantList<oSPartHolderDrawnDelegate> m_lDrawn;
    oCLifeAnchor m_oLife;
};

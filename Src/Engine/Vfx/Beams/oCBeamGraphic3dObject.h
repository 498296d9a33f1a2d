#pragma once

#include "Engine/Vfx/oGraphOwnedObject.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Scene/oI3dObject.h"
#include "Engine/Vfx/Beams/oCBeamPoint.h"
#include "Engine/Vfx/Beams/oI3dBeamRenderer.h"

#include <cstdint>

// The scene object that holds the beams of one beam effect (class
// 307215880; the scene graph files it with the beams) and lets the effect's
// renderers draw them. It hangs from the scene's root, so point positions
// and the geometry built from them are in world space.
//
// Beams never move once added: an emitter keeps the reference AddBeam
// gave it while more beams are added, until the object is cleared.
class oCBeamGraphic3dObject : public oI3dObject
{
    oMETA_CLASS_DECLARE(oCBeamGraphic3dObject);

public:
    static constexpr std::uint32_t ClassId = 307215880;
    static void RegisterMembers(oCMetaClass*) {}

    oCBeamGraphic3dObject() = default;
    ~oCBeamGraphic3dObject() override;
    oCBeamGraphic3dObject(const oCBeamGraphic3dObject&) = delete;
    oCBeamGraphic3dObject& operator=(const oCBeamGraphic3dObject&) = delete;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    // The parser's visit: Render.
    void InsertPrimitives(oIDrawPrimitiveHandler& a_rHandler) override { Render(a_rHandler); }

    // A new default beam; the local bounds become the all-zero box.
    oSBeam& AddBeam();
    std::uint32_t GetBeamCount() const { return m_vpBeams.Count(); }
    oSBeam& GetBeam(std::uint32_t a_uIndex) { return *m_vpBeams[a_uIndex]; }
    const oSBeam& GetBeam(std::uint32_t a_uIndex) const { return *m_vpBeams[a_uIndex]; }
    // oResizeBeamPoints.
    static void ResizePoints(oSBeam& a_rBeam, std::uint32_t a_uCount) { oResizeBeamPoints(a_rBeam, a_uCount); }
    // Both tangent offsets of every beam back to zero.
    void ResetBeamOffsets();
    // Frees every beam and empties the bounds.
    void Clear();

    // Nothing without renderers. Otherwise every active renderer in pool
    // order draws the beams for the view into one accumulator, which then
    // becomes the local bounds. A renderer may change the pool or destroy
    // the object: the pool is read again at each step and the walk stops
    // once the object is gone.
    void Render(oIDrawPrimitiveHandler& a_rView);

    void SetRendererPool(oCTRsRuntimePool<oI3dBeamRenderer>* a_pPool) { m_pRenderers = a_pPool; }
    // For walks over the beams that call out (a guard learns whether the
    // object was destroyed meanwhile).
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }
    oCTRsRuntimePool<oI3dBeamRenderer>* GetRendererPool() const { return m_pRenderers; }

    // Called from the destructor, so that an effect that keeps the object on
    // the heap learns when a node or graph deleted it.
    void SetDeletedCallback(void* a_pObject, void (*a_pfnDeleted)(void*))
    {
        m_oDeleted.Set(a_pObject, a_pfnDeleted);
    }

private:
    oSGraphDeletedHook m_oDeleted;
    oCTVector<oSBeam*> m_vpBeams;
    oCTRsRuntimePool<oI3dBeamRenderer>* m_pRenderers = nullptr;
    oCLifeAnchor m_oLife;
};

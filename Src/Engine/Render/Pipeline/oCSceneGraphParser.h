#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Scene/oSDrawPrimitive.h"

#include <cstdint>

class oCBox3;
class oCCamera;
class oCMaterial;
class oCRenderPass;
class oCRenderPipeline;
class oCSceneGraph;
class oCVec3;
class oCViewRenderLayer;
class oCShadowRenderLayer;
struct oSForwardLightList;

// The one path from a scene graph to the passes of a view layer. Objects
// queue their primitives in it while the graph visits its visible objects
// (oCSceneGraph::InsertVisibleObjects); the parser then gives each
// primitive that casts shadows to the layer's dependants (shadow layers)
// and inserts it into the pass that draws its material, after a distance
// test against the camera and the box test of that pass's layer's culler.
//
// A primitive goes to the pass its override fixes, else to the pass its
// material names (found by name in the pipeline once and cached in the
// material), else to the first material passes that accept it, in order,
// up to and including the first exclusive one.
//
// Runs on the thread that renders the view.
class oCSceneGraphParser : public oIDrawPrimitiveHandler
{
    oMETA_CLASS_DECLARE(oCSceneGraphParser);

public:
    static constexpr std::uint32_t ClassId = 218286782;
    static void RegisterMembers(oCMetaClass*) {}

    oCSceneGraphParser() = default;
    oCSceneGraphParser(const oCSceneGraphParser&) = default;
    ~oCSceneGraphParser() override = default;

    // Shadow layers first (when it casts shadows), then a pass.
    bool HandlePrimitive(const oSDrawPrimitive& a_rPrimitive) override;
    // A pass only; a resolved pass of a disabled layer refuses it.
    bool InsertPrimitive(const oSDrawPrimitive& a_rPrimitive) override;
    // To each shadow layer in use (AddShadowCaster), in list order, when the
    // primitive casts shadows; whether it does.
    bool ShareWithDependants(const oSDrawPrimitive& a_rPrimitive) override;
    oSForwardLightList* GetForwardLights() const override { return m_pForwardLights; }
    oCMaterial* GetDefaultMaterial() const override { return m_pDefaultMaterial; }
    oCCamera* GetCamera() const override { return m_pCamera; }
    oIRenderCuller* GetCuller() const override { return m_pCuller; }
    // Replays the inserts the passes put off during the visit.
    void OnInsertionPhasesDone() override;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return ClassId; }

    // Adds a material pass (at the front or the end). A pass of another
    // layer than the filter clears the filter, so passes of several layers
    // may receive primitives.
    void AddPass(oCRenderPass* a_pPass, bool a_bAtFront);
    // The override's fixed pass, else the material's named pass (looked up
    // in the pipeline while the material's cache is empty), else null.
    oCRenderPass* FindPassForPrimitive(const oSDrawPrimitive& a_rPrimitive) const;
    // Whether the eye lies within a_fMaxDistance of the box: inside the box
    // grown by the distance on every axis and within it of the box's nearest
    // point (the largest float passes everything).
    static bool IsWithinDrawDistance(const oCVec3& a_rEye, const oCBox3& a_rBox, float a_fMaxDistance);

    const oCTVector<oCRenderPass*>& GetMaterialPasses() const { return m_vpMaterialPasses; }

    // When set, only passes of this layer receive primitives.
    oCViewRenderLayer* m_pLayerFilter = nullptr;
    // The shadow layers in use of the view (not owned; null: none) and
    // whether they are being offered a caster.
    oCTNodeList<oCShadowRenderLayer, 0>* m_plShadowLayers = nullptr;
    bool m_bDependantsBusy = false;
    oSForwardLightList* m_pForwardLights = nullptr;
    oCMaterial* m_pDefaultMaterial = nullptr;
    oCRenderPipeline* m_pPipeline = nullptr;
    oIRenderCuller* m_pCuller = nullptr;
    oCCamera* m_pCamera = nullptr;
    // The primitives offered (HandlePrimitive, InsertPrimitive) since the
    // owner last reset it; its layer does at each walk.
    std::uint32_t m_uOffered = 0;

private:
    // The distance test and the culler of the pass's layer.
    bool PassesViewTests(const oCRenderPass& a_rPass, const oSDrawPrimitive& a_rPrimitive) const;
    bool InsertIntoPass(const oSDrawPrimitive& a_rPrimitive, bool a_bRefuseDisabledLayer);

    oCTVector<oCRenderPass*> m_vpMaterialPasses;
};

/*
 * Submits one draw primitive per geometry part for a whole set of instances, after computing each
 * instance's world matrix and testing its box against the view's culler. The matrices and the
 * bounds live in members of this object and the primitives only point at them, so they must stay
 * unchanged for as long as a primitive is in use. Both per-instance data arrays are sized here but
 * not filled.
 */
#include "Engine/Render/Resources/Meshes/oCGraphicInstance3dObject.h"

#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scene/oIRenderCuller.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGraphicInstance3dObject, 315327458, oCGraphic3dObject, oEMetaRoute::Virtual)

void oCGraphicInstance3dObject::InsertPrimitives(oIDrawPrimitiveHandler& a_rHandler)
{
    if (m_uInstanceCount == 0 || !m_pInstanceSource || !m_pInstanceSource->m_pInstances || !m_pGeometry ||
        !GetNode() || m_b3WorldBounds.IsInverted())
        return;
    const oCMatrix4& rNodeWorld = GetNode()->GetWorldTransform();
    oIRenderCuller* pCuller = a_rHandler.GetCuller();
    const uint32_t uParts = m_pGeometry->m_vpMeshes.Count();
    for (uint32_t uPart = 0; uPart < uParts; ++uPart)
    {
        oSDrawPrimitive oPrimitive;
        StartPrimitive(oPrimitive, uPart, a_rHandler);
        BuildPrimitive(oPrimitive, uPart, 0, a_rHandler);
        // Each part resizes to the same count and recomputes its matrices from the same inputs,
        // because the primitives of all parts point at these same arrays.
        m_vInstanceMatrices.Resize(m_uInstanceCount);
        m_vInstanceData1.Resize(m_uInstanceCount);
        m_vInstanceData2.Resize(m_uInstanceCount); // new entries are zero
        oPrimitive.m_pTransform = m_vInstanceMatrices.Data();
        oPrimitive.m_apInstanceData[0] = m_vInstanceData1.Data();
        oPrimitive.m_apInstanceData[1] = m_vInstanceData2.Data();
        uint32_t uSurvivors = 0;
        for (uint32_t u = 0; u < m_uInstanceCount; ++u)
        {
            const float* pfPosition = m_pInstanceSource->m_pInstances[u].m_afPosition;
            oCMatrix4 m4Translation;
            m4Translation.SetTranslation(oCVec3(pfPosition[0], pfPosition[1], pfPosition[2]));
            // The matrix is written to the next free slot before the cull test, so a culled
            // instance is simply overwritten by the following one. With three instances and the
            // second culled, the third lands in slot 1 and the count ends at 2.
            oCMatrix4& rWorld = m_vInstanceMatrices[uSurvivors];
            // The local matrix acts first, then the position, then the node.
            rWorld.MultiplyThree(rNodeWorld, m4Translation, m_m4InstanceLocal);
            oCBox3 b3World;
            b3World.Transform(m_b3LocalBounds, rWorld);
            if (pCuller && pCuller->IsBoxCulled(b3World))
                continue;
            if (uSurvivors == 0)
                m_b3InstanceBounds = b3World;
            ++uSurvivors;
        }
        oPrimitive.m_uInstanceCount = uSurvivors;
        oPrimitive.m_pBounds = &m_b3InstanceBounds;
        // With no survivor the bounds still hold an older box, so nothing is submitted.
        if (uSurvivors > 0)
            a_rHandler.m_vPrimitives.Add(oPrimitive);
    }
}

/*
 * Draws a skeleton's bind pose or an animated pose as debug lines, and skins mesh vertices on the
 * processor. Both drawing paths take bone positions from model-space matrices, bring them into the
 * world and share one helper for each bone's line, axes and label. Skinning first builds one
 * matrix per skeleton bone, then resolves mesh bone indices to those matrices through the bone
 * map, and last blends each vertex. None of it changes the skeleton.
 */
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <algorithm>
#include <vector>

namespace
{
// Three lines of that length from the matrix's translation along its axis
// rows (unit length; a zero row draws nothing).
void oSkeletonToolsDrawAxes(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4, float a_fLength, float a_fWidth)
{
    static const oCColor s_acAxes[3] = {oCColor(1.0f, 0.0f, 0.0f, 1.0f), oCColor(0.0f, 1.0f, 0.0f, 1.0f),
                                        oCColor(0.0f, 0.0f, 1.0f, 1.0f)};
    const oCVec3 v3Origin = a_m4.GetTranslation();
    for (int i = 0; i < 3; ++i)
    {
        // Normalising removes any scale in the bone or world matrix, so the axes keep the asked
        // length.
        oCVec3 v3Axis = a_m4.GetRow(i);
        if (!v3Axis.Normalize())
            continue;
        a_rDrawer.DrawLine(v3Origin, v3Origin + v3Axis * a_fLength, s_acAxes[i], a_fWidth);
    }
}

// One bone of a drawing: the line from a to b, the axes, the name.
void oSkeletonToolsDrawBone(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3A, const oCVec3& a_v3B,
                            const oCMatrix4& a_m4Bone, const oCMatrix4& a_m4World, const oCString& a_rsName,
                            const oCColor& a_cColor, float a_fLineWidth)
{
    a_rDrawer.DrawLine(a_v3A, a_v3B, a_cColor, a_fLineWidth);
    oCMatrix4 m4Axes;
    // The second argument applies first: the bone's matrix, then the world.
    m4Axes.Multiply(a_m4World, a_m4Bone);
    oSkeletonToolsDrawAxes(a_rDrawer, m4Axes, 0.1f, 0.01f);
    a_rDrawer.DrawLabel(a_rsName.GetText(), (a_v3A + a_v3B) * 0.5f, 1.0f, a_cColor);
}
} // namespace

void oCSkeleton::DrawBindPose(oIDebugDrawer& a_rDrawer) const
{
    DrawBindPoseAt(a_rDrawer, oCMatrix4(), oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

void oCSkeleton::DrawBindPoseAt(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4World, const oCColor& a_cColor) const
{
    const uint32_t uBones = m_vBones.Count();
    for (uint32_t i = 0; i < uBones; ++i)
    {
        const oCBone& rBone = m_vBones[i];
        const int32_t iParent = rBone.m_iParentIndex;
        // A parent index out of range is treated like a root and draws from the origin, whereas
        // DrawPose stops there.
        const oCVec3 v3Parent = iParent >= 0 && uint32_t(iParent) < uBones
                                    ? m_vBones[uint32_t(iParent)].m_m4ModelBind.GetTranslation()
                                    : oCVec3(0.0f, 0.0f, 0.0f);
        oSkeletonToolsDrawBone(a_rDrawer, a_m4World.TransformPoint(v3Parent),
                               a_m4World.TransformPoint(rBone.m_m4ModelBind.GetTranslation()), rBone.m_m4ModelBind,
                               a_m4World, rBone.m_sName, a_cColor, 1.0f);
    }
}

void oCSkeleton::DrawPose(oIDebugDrawer& a_rDrawer, const oSAnimModelPose& a_rPose, const oCMatrix4& a_m4World,
                          const oCColor& a_cColor) const
{
    const oCTVector<oCMatrix4>& rvMatrices = a_rPose.m_vBoneMatrices;
    // The smaller count keeps both the matrix and the bone name at i in range.
    const uint32_t uCount = std::min(rvMatrices.Count(), m_vBones.Count());
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const int32_t iParent = m_vBones[i].m_iParentIndex;
        // The parent is checked against the pose, since only its matrix is read. With 3 matrices
        // and bone 2 under parent 5, bones 0 and 1 are drawn and the drawing ends.
        if (iParent != -1 && (iParent < 0 || uint32_t(iParent) >= rvMatrices.Count()))
            return;
        const oCVec3 v3Parent =
            iParent == -1 ? oCVec3(0.0f, 0.0f, 0.0f) : rvMatrices[uint32_t(iParent)].GetTranslation();
        oSkeletonToolsDrawBone(a_rDrawer, a_m4World.TransformPoint(v3Parent),
                               a_m4World.TransformPoint(rvMatrices[i].GetTranslation()), rvMatrices[i], a_m4World,
                               m_vBones[i].m_sName, a_cColor, 0.01f);
    }
}

void oCSkeleton::SkinVertices(const oSTriangleMesh& a_rSource, oSTriangleMesh& a_rTarget,
                              const oSAnimModelPose& a_rPose, const oSMeshBoneMap& a_rMap) const
{
    const uint32_t uBones = m_vBones.Count();
    // This and the tests below come before the first write, so a refused call leaves the target
    // untouched.
    if (a_rPose.m_vBoneMatrices.Count() < uBones)
        return;
    const oCSkinningVertexLayer* pLayer = a_rSource.FindSkinningLayer();
    if (!pLayer)
        return;
    const uint32_t uVertices = a_rSource.GetNbVertices();
    if (a_rTarget.GetNbVertices() < uVertices || pLayer->m_vElements.Count() < uVertices)
        return;
    // Skinning matrix per skeleton bone, and per mesh bone the one it uses
    // (null: the influence adds nothing).
    std::vector<oCMatrix4> vSkin(uBones);
    // The inverse bind applies first and takes a vertex from model space into the bone's space;
    // the pose matrix brings it back. When the pose equals an invertible bind pose, the product is
    // the identity and vertices stay in place.
    for (uint32_t i = 0; i < uBones; ++i)
        vSkin[i].Multiply(a_rPose.m_vBoneMatrices[i], m_vBones[i].m_m4InverseBind);
    const oCTVector<int32_t>& rviMap = a_rMap.m_viSkeletonBoneOfMeshBone;
    // Mesh bone indices are bytes: 256 entries cover every influence.
    const oCMatrix4* apMeshBone[256];
    for (uint32_t k = 0; k < 256; ++k)
    {
        // Entries past the map count as unmapped. The range test on iBone also covers a map built
        // for a skeleton with more bones. The pointers stay good because vSkin is not resized
        // afterwards.
        const int32_t iBone = k < rviMap.Count() ? rviMap[k] : -1;
        apMeshBone[k] = iBone >= 0 && uint32_t(iBone) < uBones ? &vSkin[uint32_t(iBone)] : nullptr;
    }
    const oSVertex* pIn = a_rSource.m_vVertices.Data();
    oSVertex* pOut = a_rTarget.m_vVertices.Data();
    const oSSkinningWeights* pWeights = pLayer->m_vElements.Data();
    for (uint32_t v = 0; v < uVertices; ++v)
    {
        // Position and normal are copied out before the vertex is written, so blending still works
        // when source and target share the same vertices.
        const float x = pIn[v].m_v3Position.m_fX, y = pIn[v].m_v3Position.m_fY, z = pIn[v].m_v3Position.m_fZ;
        const float nx = pIn[v].m_v3Normal.m_fX, ny = pIn[v].m_v3Normal.m_fY, nz = pIn[v].m_v3Normal.m_fZ;
        float px = 0.0f, py = 0.0f, pz = 0.0f, qx = 0.0f, qy = 0.0f, qz = 0.0f;
        for (int j = 0; j < 4; ++j)
        {
            const oCMatrix4* pS = apMeshBone[pWeights[v].m_au8Bones[j]];
            if (!pS)
                continue;
            // The weight of a skipped influence is not spread over the others. Two weights of 0.5,
            // one on the identity and one on a shift of 2 in x, take x = 1 to 0.5 * 1 + 0.5 * 3 =
            // 2.
            const float w = pWeights[v].m_afWeights[j];
            const float* m = pS->m_afValues;
            px += w * (x * m[0] + y * m[4] + z * m[8] + m[12]);
            py += w * (x * m[1] + y * m[5] + z * m[9] + m[13]);
            pz += w * (x * m[2] + y * m[6] + z * m[10] + m[14]);
            // Normals take the upper 3 x 3 part only, as a translation must not bend a direction.
            // It is the same matrix as for positions, so uneven scale tilts them.
            qx += w * (nx * m[0] + ny * m[4] + nz * m[8]);
            qy += w * (nx * m[1] + ny * m[5] + nz * m[9]);
            qz += w * (nx * m[2] + ny * m[6] + nz * m[10]);
        }
        // A vertex without any usable influence ends at the origin with a zero normal.
        pOut[v].m_v3Position = oCVec3(px, py, pz);
        pOut[v].m_v3Normal = oCVec3(qx, qy, qz);
    }
}

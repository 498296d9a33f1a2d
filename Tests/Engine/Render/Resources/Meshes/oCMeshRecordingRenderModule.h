#pragma once

#include "Engine/Render/Module/oCLeastRenderModule.h"

#include <cstdint>
#include <vector>

// A render module that uploads nothing: it records the material and mesh
// calls it gets, and fails the uploads its switches name.
class oCMeshRecordingRenderModule : public oCLeastRenderModule
{
public:
    bool CreateMaterial(oCMaterial* a_pMaterial) override
    {
        m_vpMaterials.push_back(a_pMaterial);
        return true;
    }
    bool CreateMeshBuffer(oCMeshBuffer* a_pBuffer) override
    {
        m_vpUploads.push_back(a_pBuffer);
        return !m_bFailUploads;
    }
    bool ReleaseMeshBuffer(oCMeshBuffer* a_pBuffer) override
    {
        m_vpReleases.push_back(a_pBuffer);
        return true;
    }
    bool CreateMesh(oCMesh* a_pMesh) override
    {
        m_vpMeshes.push_back(a_pMesh);
        return true;
    }
    bool CreateGeometry(oCGeometry* a_pGeometry) override
    {
        m_vpGeometries.push_back(a_pGeometry);
        return true;
    }

    bool m_bFailUploads = false;
    std::vector<oCMaterial*> m_vpMaterials;
    std::vector<oCMeshBuffer*> m_vpUploads;
    std::vector<oCMeshBuffer*> m_vpReleases;
    std::vector<oCMesh*> m_vpMeshes;
    std::vector<oCGeometry*> m_vpGeometries;
};

#pragma once

// Shared by the material, mesh-buffer and geometry fuzz targets: the first
// byte chooses the binary (even) or the text (odd) object-file form of the
// rest; the object is loaded from it into a new dynamic resource, saved again
// whatever the load answered, and every library is emptied afterwards.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Scene/oIVertexLayer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

inline void oMeshFuzzStart()
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
}

inline bool oMeshFuzzLoad(const uint8_t* a_pData, size_t a_uSize, oISerializable* a_pRoot)
{
    if ((a_pData[0] & 1) != 0)
        return LoadFromText(oCString(oSStringRef(std::string_view(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1))),
                            a_pRoot);
    oCTVector<std::uint8_t> vBytes;
    vBytes.InsertCopies(0, a_pData + 1, static_cast<std::uint32_t>(a_uSize - 1));
    return LoadFromBinaryBuffer(vBytes, a_pRoot);
}

// Every triangle of every mesh of the buffer names an existing vertex and
// every layer matches its vertices.
inline void oMeshFuzzCheckBuffer(oCMeshBuffer& a_rBuffer)
{
    for (oSTriangleMesh* pMesh : a_rBuffer.m_oParts.m_vpMeshes)
    {
        for (const oSTriangle& rTriangle : pMesh->m_vTriangles)
            for (uint32_t u : rTriangle.m_au32)
                if (u >= pMesh->GetNbVertices())
                    std::abort();
        for (oIVertexLayer* pLayer : pMesh->m_vpLayers)
            if (!pLayer || pLayer->GetCount() != pMesh->GetNbVertices())
                std::abort();
    }
    for (const oSGeometryPart& rPart : a_rBuffer.m_oParts.m_vParts)
        if (!rPart.m_pMesh)
            std::abort();
}

inline void oMeshFuzzReleaseAll()
{
    oReleaseMeshResourceLibraries();
}

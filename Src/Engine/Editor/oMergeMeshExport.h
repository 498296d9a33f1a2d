#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Text/oCTString.h"

#include <memory>
#include <vector>

class oCGraphic3dObject;
class oCMaterial;
class oCMaterialOverride;
class oCMesh;
class oI3dGraphNode;
struct oSTriangleMesh;

// One piece of geometry on its way to a writer: its name, its material's
// file name and first texture, a triangle mesh and where the mesh goes.
// The mesh is either one the part does not own (m_pMesh alone, as the merge
// hands its source meshes over) or a copy the part owns (m_pOwnedMesh, to
// which m_pMesh then points).
struct oSExportPart
{
    oCString m_sName;
    oCString m_sSecondName;
    oCString m_sMaterialName;
    oCString m_sTexturePath;
    oSTriangleMesh* m_pMesh = nullptr;
    std::shared_ptr<oSTriangleMesh> m_pOwnedMesh;
    oCMatrix4 m_m4Transform;
};

// The texture path (the category, '\' and the path of the first texture
// parameter that holds a texture; empty without one) and the material name
// (the file name of the material's path, "DYNAMIC_<address in decimal>" for
// a material without one) the parts of a_pMaterial carry.
void oGetExportMaterialNames(const oCMaterial* a_pMaterial, oCString& a_rsTexturePath, oCString& a_rsMaterialName);

// The part's mesh becomes a copy of a_rMesh that it owns; the override's
// material, when it names one, replaces a_pMaterial for the names.
void oSetPartMeshAndMaterial(oSExportPart& a_rPart, const oSTriangleMesh& a_rMesh, const oCMaterial* a_pMaterial,
                             const oCMaterialOverride* a_pOverride);
// The first triangle mesh of the mesh's buffer (an empty one when the buffer
// has none: the source buffer is left as it is), the mesh's material and the
// override; the part takes the mesh's name.
void oInitExportPartFromMesh(oSExportPart& a_rPart, const oCMesh& a_rMesh, const oCMaterialOverride* a_pOverride);
// One part per mesh of the object's geometry, with the object's override of
// that mesh (the first 140 have one), placed by the object's node, named
// after the geometry's file ("DYNA" for a geometry without one), "<name>_M<i>"
// when the geometry has two meshes or more.
void oAddGraphicObjectParts(std::vector<oSExportPart>& a_rvParts, const oCGraphic3dObject& a_rObject);
// The parts of every graphic object of the subtree: a node's own objects in
// order, then its enabled children, depth first. Walked with a stack of its
// own, whatever the depth.
void oCollectExportParts(const oI3dGraphNode& a_rNode, std::vector<oSExportPart>& a_rvParts);

// Writes one merged geometry file: one mesh of a_pMaterial whose buffer
// places every part's triangle mesh at the part's transform (each mesh
// gains its "tangent" and "binormal" layers and loses its bone names; a
// mesh listed twice is stored once with both placements). The parts' meshes
// stay their owners'. Answers whether the file was saved.
bool oWriteMergedMesh(oCMaterial* a_pMaterial, std::vector<oSExportPart>& a_rvParts, const oCString& a_rsPath);

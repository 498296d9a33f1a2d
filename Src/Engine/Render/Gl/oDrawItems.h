#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"

class oCGeometry;
class oCMaterial;
class oCShaderVariant;

// What a geometry draws with one material at one place: a render item per
// mesh buffer (in mesh order) and the material's shader variant that the
// caller binds before drawing them (null: nothing can be drawn).
struct oSDrawItemList
{
    oCShaderVariant* m_pVariant = nullptr;
    oCTVector<oSDrawItem> m_vItems;
};

// The draw items of the geometry with the material at the world matrix:
// every mesh buffer, drawn with the material's variant of the default key.
// The bounds are the volume the items must reach; items are not culled
// against them here. Main thread (the variant may be compiled now).
void oGatherDrawItems(oCGeometry& a_rGeometry, oCMaterial* a_pMaterial, const oCMatrix4& a_m4World,
                      const oCBox3& a_b3Bounds, oSDrawItemList& a_rOut);

#include "Engine/Editor/oCGeometryFileExporter.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGeometryFileExporter, oCGeometryFileExporter::ClassId, oIResourceExporter,
                            oEMetaRoute::Virtual)

void oCGeometryFileExporter::Export(oISerializable* a_pObject, const oCString& a_rsPath)
{
    m_bWritten = a_pObject && oIsMetaKindOf<oCGeometry>(a_pObject->GetMetaClass()) &&
                 SaveObjectFile(a_pObject, a_rsPath, true);
}

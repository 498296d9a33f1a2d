/*
 * Saves a geometry object through SaveObjectFile; Export returns nothing, so the outcome is left
 * in m_bWritten.
 */
#include "Engine/Editor/oCGeometryFileExporter.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCGeometryFileExporter, oCGeometryFileExporter::ClassId, oIResourceExporter,
                            oEMetaRoute::Virtual)

void oCGeometryFileExporter::Export(oISerializable* a_pObject, const oCString& a_rsPath)
{
    // Cleared before the type check, so a null or non-geometry object does not leave the previous
    // export's result behind.
    m_bWritten = false;
    if (!a_pObject || !oIsMetaKindOf<oCGeometry>(a_pObject->GetMetaClass()))
        return;
    m_bWritten = SaveObjectFile(a_pObject, a_rsPath, true);
    if (!m_bWritten)
    {
        const std::string sLine = std::string("Warning: the geometry file \"") + a_rsPath.c_str() + "\" cannot be written";
        oReportRunFault(sLine.c_str());
    }
}

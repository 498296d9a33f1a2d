/*
 * Runs an object through the exporter classes found by reflection, so a new exporter takes part by
 * deriving from the base, without being listed here.
 */
#include "Engine/Resources/oIResourceExporter.h"

#include "Common/Reflection/oMetaRegistry.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIResourceExporter, oIResourceExporter::ClassId, oISerializable, oEMetaRoute::Virtual)

void oRunExporters(oISerializable* a_pObject, const oCString& a_rsContext)
{
    oCTVector<oIMetaClass*> vClasses;
    oGetDerivedMetaClasses(oIResourceExporter::GetStaticMetaClass(), vClasses, false);
    for (oIMetaClass* pClass : vClasses)
        if (oISerializable* pCreated = oCreateSerializable(pClass))
        {
            // Each exporter lives for one Export call, so it carries nothing over to the next run.
            static_cast<oIResourceExporter*>(pCreated)->Export(a_pObject, a_rsContext);
            oDestroySerializable(pCreated);
        }
}

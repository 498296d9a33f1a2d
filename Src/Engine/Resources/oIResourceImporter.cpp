/*
 * Chooses the importer that turns a foreign file into a resource and gathers the file patterns the
 * importers serve. Importer classes are looked up afresh in the meta class registry for each
 * request, and an instance lives for one question. At start-up the hook hands the joined patterns
 * of each resource class to its file filter. A later import walks the same classes in the same
 * order, so registry order decides between two importers that match one path.
 */
#include "Engine/Resources/oIResourceImporter.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Text/oPath.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oIResource.h"
#include "Engine/Resources/oResourceFileFilter.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIResourceImporter, oIResourceImporter::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
void oImporterFileTypesHook(bool a_bStart)
{
    if (a_bStart)
        oRegisterImporterFileTypes();
}

const oSInitHook s_oImporterFileTypesHook(&oImporterFileTypesHook, 6999);

// The concrete importer classes, registry order.
oCTVector<oIMetaClass*> oImporterClasses()
{
    oCTVector<oIMetaClass*> vClasses;
    oGetDerivedMetaClasses(oIResourceImporter::GetStaticMetaClass(), vClasses, false);
    return vClasses;
}

oIResourceImporter* oCreateImporter(oIMetaClass* a_pClass)
{
    return static_cast<oIResourceImporter*>(oCreateSerializable(a_pClass));
}
} // namespace

void oGetImporterPatterns(oIMetaClass* a_pResourceClass, oCString& a_rsOut)
{
    a_rsOut.Reset();
    for (oIMetaClass* pClass : oImporterClasses())
    {
        oIResourceImporter* pImporter = oCreateImporter(pClass);
        // A class that yields no instance is passed over and does not stop the rest.
        if (!pImporter)
            continue;
        oCString sPatterns;
        pImporter->GetFilePatterns(a_pResourceClass, sPatterns);
        if (!sPatterns.IsEmpty())
        {
            // The separator goes in only between two non-empty lists: "*.png" followed by
            // "*.tga;*.dds" gives "*.png;*.tga;*.dds".
            if (!a_rsOut.IsEmpty())
                a_rsOut.AppendChar(';');
            a_rsOut.Append(sPatterns);
        }
        oDestroySerializable(pImporter);
    }
}

bool oImportResource(const oCResourceRef& a_rRef, oIMetaClass* a_pContext, oIResource* a_pResource)
{
    const oCString& rsPath = a_rRef.GetPath();
    if (rsPath.EndsWith(oSStringRef(".oanm")) || rsPath.EndsWith(oSStringRef(".ogeo")))
    {
        oCString sFullPath;
        a_rRef.GetFullPath(sFullPath);
        return a_pResource && LoadObjectFile(a_pResource, sFullPath, true);
    }
    for (oIMetaClass* pClass : oImporterClasses())
    {
        oIResourceImporter* pImporter = oCreateImporter(pClass);
        if (!pImporter)
            continue;
        oCString sPatterns;
        pImporter->GetFilePatterns(a_pContext, sPatterns);
        // CanImport is asked only once the patterns match, and it may still turn the file down,
        // which passes it to the next importer.
        if (oPathMatchesSuffixes(rsPath, sPatterns) && pImporter->CanImport(a_rRef, a_pContext))
        {
            // The answer is kept in a local because the importer is destroyed before the return. A
            // failed import ends the search too; no later importer gets a try.
            const bool bImported = pImporter->Import(a_rRef, a_pContext, a_pResource);
            oDestroySerializable(pImporter);
            return bImported;
        }
        oDestroySerializable(pImporter);
    }
    return false;
}

void oRegisterImporterFileTypes()
{
    oCTVector<oIMetaClass*> vResourceClasses;
    oGetDerivedMetaClasses(oIResource::GetStaticMetaClass(), vResourceClasses, true);
    for (oIMetaClass* pClass : vResourceClasses)
    {
        oCString sPatterns;
        oGetImporterPatterns(pClass, sPatterns);
        oAddToFileFilter(pClass, sPatterns);
    }
}

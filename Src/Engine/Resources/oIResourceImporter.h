#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Text/oCTString.h"

class oCResourceRef;
class oIResource;

// A converter from a foreign file format into a resource. Every registered
// concrete class derived from oIResourceImporter is an importer: nothing is
// listed by hand. Importers are created through their meta class for one
// question and destroyed right after, so they keep no state between calls.
//
// The context of an importer is the resource class being filled (or asked
// about): an importer may serve several resource classes with different
// patterns.
class oIResourceImporter : public oISerializable
{
    oMETA_CLASS_DECLARE(oIResourceImporter);

public:
    static constexpr std::uint32_t ClassId = 31877127;

    oMETA_CLASS_VIRTUALS()

    // The ';'-separated file patterns ("*.png;*.tga") the importer reads for
    // a_pResourceClass, written into a_rsOut; empty when it does not serve it.
    virtual void GetFilePatterns(oIMetaClass* a_pResourceClass, oCString& a_rsOut) const = 0;
    virtual bool CanImport(const oCResourceRef& a_rRef, oIMetaClass* a_pContext) const = 0;
    // Fills a_pResource from the file the reference names; true on success.
    virtual bool Import(const oCResourceRef& a_rRef, oIMetaClass* a_pContext, oIResource* a_pResource) = 0;
};

// The patterns of every concrete importer for a_pResourceClass, in registry
// order, joined with ';' (empty ones skipped). a_rsOut is emptied first.
void oGetImporterPatterns(oIMetaClass* a_pResourceClass, oCString& a_rsOut);

// Fills a_pResource from the file a_rRef names. A path ending with ".oanm"
// or ".ogeo" (exactly, case counts) is the engine's own animation or
// geometry file: the resource's members are read from it as a binary object
// file, whatever the importers say. Any other file goes to the first
// importer (registry order) whose patterns for a_pContext match the path
// and that can import it; its answer is the result. False when none takes it.
bool oImportResource(const oCResourceRef& a_rRef, oIMetaClass* a_pContext, oIResource* a_pResource);

// The start-up step at priority 6999, right after the meta classes exist:
// every class derived from oIResource gets its importers' patterns added to
// its file filter (oAddToFileFilter; with no importer a lone ';').
void oRegisterImporterFileTypes();

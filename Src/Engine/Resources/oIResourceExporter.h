#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Text/oCTString.h"

// A writer of an object into a foreign format. Every registered concrete
// class derived from oIResourceExporter is an exporter; each is created for
// one export and destroyed right after. The context is the path the export
// is asked for; what an exporter writes there is its own.
class oIResourceExporter : public oISerializable
{
    oMETA_CLASS_DECLARE(oIResourceExporter);

public:
    static constexpr std::uint32_t ClassId = 31877128;

    oMETA_CLASS_VIRTUALS()

    virtual void Export(oISerializable* a_pObject, const oCString& a_rsContext) = 0;
};

// Creates every concrete exporter in registry order, lets it export the
// object and destroys it.
void oRunExporters(oISerializable* a_pObject, const oCString& a_rsContext);

#pragma once

#include "Engine/Resources/oIResourceExporter.h"

#include <cstdint>

// Writes a geometry as the engine's own binary geometry file (".ogeo") at
// the path it is given; any other object is left alone. The engine's one
// concrete resource exporter: a mesh merge (oCMergeMeshCookConfigGo::
// MergeClusters) writes nothing while no exporter class is registered, and
// oRunExporters hands every exported geometry to it. A write that fails is
// said on the standard error output as a run fault ("Warning: the geometry
// file "<path>" cannot be written") and leaves m_bWritten false.
class oCGeometryFileExporter : public oIResourceExporter
{
    oMETA_CLASS_DECLARE(oCGeometryFileExporter);

public:
    static constexpr std::uint32_t ClassId = 0x4B524531;
    oMETA_CLASS_VIRTUALS()

    void Export(oISerializable* a_pObject, const oCString& a_rsPath) override;
    // Whether the last Export wrote its file.
    bool m_bWritten = false;
};

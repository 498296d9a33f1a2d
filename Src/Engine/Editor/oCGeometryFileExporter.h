#pragma once

#include "Engine/Resources/oIResourceExporter.h"

#include <cstdint>

// Writes a geometry as the engine's own binary geometry file (".ogeo") at
// the path it is given; any other object is left alone. Merging meshes
// requires an exporter to be registered: this is the one the engine brings.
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

#pragma once

#include "Engine/Vfx/oITank.h"

#include "Engine/Resources/oILibrary.h"

// The particle store of one particle effect, as far as drawing needs it:
// its records and draw state (oITank) and its device object, which the
// render module builds through CreateParticleTank and frees through
// ReleaseParticleTank. Tanks are dynamic resources of their library.
class oCParticleTank : public oITank
{
    oMETA_CLASS_DECLARE(oCParticleTank);

public:
    static constexpr uint32_t ClassId = 0x16C2;
    oMETA_CLASS_VIRTUALS()

    static oCTLibrary<oCParticleTank>& GetLibrary();

    bool CreateApiObject() override;
    bool ReleaseApiObject() override;
};

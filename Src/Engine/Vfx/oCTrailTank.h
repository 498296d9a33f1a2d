#pragma once

#include "Engine/Vfx/oITank.h"

#include "Engine/Resources/oILibrary.h"

// The trail store of one trail object, as far as drawing needs it: drawn
// like a particle tank, with its device object built through
// CreateTrailTank and freed through ReleaseTrailTank.
class oCTrailTank : public oITank
{
    oMETA_CLASS_DECLARE(oCTrailTank);
    static void RegisterMembers(oCMetaClass* a_pClass);

public:
    static constexpr uint32_t ClassId = 0x1653;
    oMETA_CLASS_VIRTUALS()

    static oCTLibrary<oCTrailTank>& GetLibrary();

    bool CreateApiObject() override;
    bool ReleaseApiObject() override;
};

#pragma once

#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

// Light-map bake settings read by the light-map baker: a plain reflected
// record, embedded by value in the light-map object. Defaults are the ones a
// new light-map object starts with. The image size travels with copies but
// is not reflected, so the editor and object files never see it.
class oCLmSettings
{
    oMETA_CLASS_DECLARE(oCLmSettings);

public:
    static constexpr std::uint32_t ClassId = 0x00D006B1;

    // The nine bake members with their identifiers, in editor order, and
    // the class version 1.1.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLmSettings() = default;
    oCLmSettings(const oCLmSettings&) = default;
    oCLmSettings& operator=(const oCLmSettings&) = default;
    virtual ~oCLmSettings() = default;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }

    bool m_bAmbientOc = false;
    bool m_bGlobalIllum = false;
    // Size of every light-map image the bake writes, in pixels.
    uint32_t m_uImageWidth = 1024;
    uint32_t m_uImageHeight = 1024;
    float m_fGiEmissiveFactor = 0.1f;
    float m_fGiDistanceMax = 15.0f;
    // World units per lumel as chosen by the user; the baker does not read it.
    float m_fLumelRatio = 1.0f;
    uint32_t m_uGiPassCount = 30;
    float m_fAoDistanceMax = 3.0f;
    float m_fAoContrast = 10.0f;
    uint32_t m_uAoRaysCount = 1000;
};

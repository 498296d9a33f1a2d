#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCCameraSceneContext;

// What the object inspector shows of a scene's camera context: two
// read-only properties, the name of the frame camera ("Current camera",
// "<no camera>" without one) and of the current staging ("Current staging",
// "<no staging>"). The context creates it when attached and destroys it when
// detached; it stores nothing.
class oCCameraSceneContextDebugObject : public oISerializable
{
    oMETA_CLASS_DECLARE(oCCameraSceneContextDebugObject);

public:
    static constexpr std::uint32_t ClassId = 0x08095825;
    static constexpr std::uint32_t CameraMemberId = 0x0E41DE55;
    static constexpr std::uint32_t StagingMemberId = 0x08095826;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCCameraSceneContextDebugObject() = default;
    explicit oCCameraSceneContextDebugObject(const oCCameraSceneContext* a_pContext) : m_pContext(a_pContext) {}

    oCString Ui_GetCamera() const;
    oCString Ui_GetStaging() const;
    const oCCameraSceneContext* GetContext() const { return m_pContext; }

private:
    const oCCameraSceneContext* m_pContext = nullptr;
};

#pragma once

#include "Engine/World/GameObjects/oCGameObject.h"

class oCOcclusionSceneContext;

// A quad that hides what lies behind it: while active it is listed in its
// scene's occlusion context. It joins when it becomes active (nothing when
// the scene has no occlusion context) and leaves when it becomes inactive;
// setting the current state again does nothing. It starts inactive and
// leaves its context when destroyed.
class oCQuadOccluderGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCQuadOccluderGo);

public:
    static constexpr std::uint32_t ClassId = 0xBE73868;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQuadOccluderGo() = default;
    oCQuadOccluderGo(const oCQuadOccluderGo&) = delete;
    ~oCQuadOccluderGo() override;

    bool GetActive() const { return m_bActive; }
    void SetActive(bool a_bActive);
    oCOcclusionSceneContext* GetContext() const { return m_pContext; }
    // Called by a context that goes while the occluder is still listed.
    void ForgetContext() { m_pContext = nullptr; }

private:
    // Finds the scene's occlusion context and appends itself; false when
    // there is none.
    bool Join();
    void Leave();

    bool m_bActive = false;
    oCOcclusionSceneContext* m_pContext = nullptr;
};

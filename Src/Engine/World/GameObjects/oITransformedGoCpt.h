#pragma once

#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>

// A component that can follow its owner's transform: with the follow flag
// set, registering enters two listeners in the owner (its transform and its
// move listeners) and unregistering removes them; both call
// OnOwnerTransformChanged, with true for a transform change and false for a
// move.
class oITransformedGoCpt : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oITransformedGoCpt);

public:
    static constexpr std::uint32_t ClassId = 194963452;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The component's part, then (unless reading minor 0) the follow flag.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The component's registration, then the listeners when following.
    void GameRegister() override;
    // The listeners removed when following, then the component's part.
    void GameUnregister() override;

    // a_uFlags: bits 0-2 position, bits 3-5 rotation.
    virtual void OnOwnerTransformChanged(std::uint32_t /*a_uFlags*/, bool /*a_bTransform*/) {}

    bool GetFollowTransform() const { return m_bFollowTransform != 0; }
    // Takes effect at the next registration.
    void SetFollowTransform(bool a_bFollow) { m_bFollowTransform = a_bFollow ? 1 : 0; }

private:
    // Both listeners of this component in the owner, entered or removed.
    void FollowOwner(bool a_bAdd);

    std::uint8_t m_bFollowTransform = 0;
    // Whether the listeners are entered in the owner now.
    bool m_bListening = false;
};

#pragma once

#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/Resources/oCResourceRef.h"

// Asks the scene of the firing to make a level its master level at its next
// update: the referenced level, or, with an empty reference, the loaded
// level that holds the sender game object ("This level"). Nothing happens
// without a scene, or, for "This level", without a sender or a loaded level
// holding it.
class oCSetMasterLevelGameCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCSetMasterLevelGameCall);

public:
    static constexpr std::uint32_t ClassId = 1490;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSetMasterLevelGameCall() = default;
    oCSetMasterLevelGameCall(const oCSetMasterLevelGameCall&) = default;

    // The base, then the reference's two names.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Invoke() override;
    // "This level" for an empty reference, else its display text.
    void AppendLabel(oCString& a_rsOut) const override;
    // Releases the resource held, then takes the reference's names, empty
    // flag and class.
    virtual void SetLevelRef(const oCResourceRef& a_rRef);

    oCTResourceRef<oCGameStream> m_oLevelRef;
};

#pragma once

#include "Kernel/Math/oContainerElements.h"
#include "Engine/Resources/oCMasteringConfig.h"
#include "Engine/Resources/oCSkuFiltering.h"

// A file action of mastering, restricted to some product variants by its
// SKU filter. Only the filter is stored; the configuration and the text
// travel with copies. Executing an action does nothing in this program.
class oIMasteringAction : public oISerializable
{
    oMETA_CLASS_DECLARE(oIMasteringAction);

public:
    static constexpr std::uint32_t ClassId = 321185064;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The filter as an object.
    bool Serialize(oISerializer& a_rSerializer) override;
    virtual void Execute() {}

    const oCSkuFiltering& GetSkuFiltering() const { return m_oSkuFiltering; }
    void SetSkuFiltering(const oCSkuFiltering& a_rFilter) { m_oSkuFiltering = a_rFilter; }

    oCMasteringConfig m_oConfig;
    oCSkuFiltering m_oSkuFiltering;
    oCString m_sText;
};

oCONTAINER_OBJECT_POINTER(oIMasteringAction);

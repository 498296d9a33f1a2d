/*
 * Passes the no-reference notice to the owner, if one is set.
 */
#include "Common/Kernel/oCRefCountObject.h"

#include "Common/Kernel/oIRefCountOwner.h"

void oCRefCountObject::NotifyOwner()
{
    if (m_pOwner != nullptr)
    {
        m_pOwner->OnNoReference(this);
    }
}

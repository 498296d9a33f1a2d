/*
 * Manages the argument array and the two names of a call. Every change of the array's size goes
 * through ResizeArguments, which the destructor and Reset call with 0 to release the storage.
 * SetName stores the full name first and derives the short name from that stored copy.
 */
#include "Common/Reflection/oIMetaCall.h"

#include "Kernel/Memory/oMemoryManager.h"
#include "Common/Reflection/oMetaLabels.h"

#include <new>

oIMetaCall::oIMetaCall() : oIMetaMember(false, true)
{
    m_oReturn.SetName("return");
}

oIMetaCall::~oIMetaCall()
{
    ResizeArguments(0);
}

void oIMetaCall::Reset()
{
    oIMetaMember::Reset();
    for (std::uint32_t i = 0; i < m_uArgumentCount; ++i)
        m_pArguments[i].Reset();
    ResizeArguments(0);
    m_oReturn.Reset();
    m_sShortName.Reset();
}

void oIMetaCall::SetName(const oSStringRef& a_rName)
{
    oIMetaMember::SetName(a_rName);
    const oSStringRef oShort = oStripAccessorPrefix(m_sName);
    // The short name is a tail of the name: copy it, as the name may change.
    m_sShortName.Reset();
    m_sShortName.AppendRange(oShort, 0, oShort.Length());
}

void oIMetaCall::ResizeArguments(std::uint32_t a_uCount)
{
    // An equal count leaves the arguments as they are, contents included.
    if (a_uCount == m_uArgumentCount)
        return;
    oCMetaArgument* pNew = nullptr;
    if (a_uCount != 0)
    {
        pNew = static_cast<oCMetaArgument*>(
            oAlignedMalloc(static_cast<std::uint32_t>(sizeof(oCMetaArgument) * a_uCount),
                           static_cast<std::uint32_t>(alignof(oCMetaArgument))));
        const std::uint32_t uKept = a_uCount < m_uArgumentCount ? a_uCount : m_uArgumentCount;
        // Kept arguments are built from the old ones, which must stay alive until the loop below
        // destroys them. Growing from 2 to 3 rebuilds two and default-builds one.
        for (std::uint32_t i = 0; i < uKept; ++i)
            ::new (&pNew[i]) oCMetaArgument(m_pArguments[i], oCMetaArgument::oSRebuild());
        for (std::uint32_t i = uKept; i < a_uCount; ++i)
            ::new (&pNew[i]) oCMetaArgument();
    }
    for (std::uint32_t i = 0; i < m_uArgumentCount; ++i)
        m_pArguments[i].~oCMetaArgument();
    oAlignedFree(m_pArguments);
    // References obtained earlier from GetArgument are invalid from here on.
    m_pArguments = pNew;
    m_uArgumentCount = a_uCount;
}

void oIMetaFunction::Invoke(const oCTVector<oCVariant>*, oCVariant*)
{
}

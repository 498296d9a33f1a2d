#include "ResourcesTestClasses.h"

#include "Common/Files/oCArchive.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"

#include <fstream>
#include <iterator>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCTestResource, 0x7E57A001u, oIResource, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCOtherTestResource, 0x7E57A002u, oCTestResource, oEMetaRoute::Virtual)

namespace
{
// Built in this order, so the global list (newest first) holds the other
// library first.
oCTLibrary<oCTestResource> s_oTestResourceLibrary;
oCTLibrary<oCOtherTestResource> s_oOtherTestResourceLibrary;
} // namespace

oCTLibrary<oCOtherTestResource>& oGetOtherTestResourceLibrary()
{
    return s_oOtherTestResourceLibrary;
}

oCTLibrary<oCTestResource>& oGetTestResourceLibrary()
{
    return s_oTestResourceLibrary;
}

void oCTestResource::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Test resource"));
}

bool oCTestResource::LoadContent()
{
    ++m_iLoads;
    if (!m_pEntry)
        return false;
    std::string sNative(m_pEntry->m_sSourcePath.GetText(), m_pEntry->m_sSourcePath.Length());
    for (char& c : sNative)
        if (c == '\\')
            c = '/';
    std::ifstream oIn(sNative, std::ios::binary);
    if (!oIn)
        return false;
    m_sContent.assign(std::istreambuf_iterator<char>(oIn), {});
    return m_sContent != "bad";
}

void oCTestResource::ResetContent()
{
    if (m_pfnOnReset)
        m_pfnOnReset(*this);
    m_sContent.clear();
    // What it holds must still be alive (at exit too): a virtual call on a
    // freed resource fails the sanitised run.
    if (m_pHeld)
        (void)m_pHeld->UsesCooking();
    m_pHeld.Release();
    oIResource::ResetContent();
}

oMETA_RESOURCE_REF_DEFINE(oCTestResource)
oMETA_RESOURCE_REF_DEFINE(oCOtherTestResource)

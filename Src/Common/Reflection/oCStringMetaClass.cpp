#include "Common/Reflection/oCStringMetaClass.h"

#include "Common/Reflection/oMetaTrap.h"

oCStringMetaClass::oCStringMetaClass(std::uint32_t a_uClassId)
{
    // Assigned directly: the virtual setters refuse.
    if (a_uClassId == oNarrowStringClassId)
    {
        m_sName.Assign(oSStringRef("oCTString<oCharA>"));
        m_sLabel.Assign(oSStringRef("ASCII string"));
    }
    else
    {
        m_sName.Assign(oSStringRef("oCTString<oCharW>"));
        m_sLabel.Assign(oSStringRef("Wide string"));
    }
    m_uId = a_uClassId;
}

void oCStringMetaClass::SetName(const oSStringRef&)
{
    oMetaNotImplemented("SetName of a string meta class");
}

void oCStringMetaClass::SetLabel(const oSStringRef&)
{
    oMetaNotImplemented("SetLabel of a string meta class");
}

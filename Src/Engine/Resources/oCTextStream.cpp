/*
 * Loads a source file's whole text as a shared resource and hands it to script users.
 * ResolveScript goes through the resource library, which calls LoadContent and, when that fails,
 * Invalidate; the default-content mark then tells real text from a placeholder.
 */
#include "Engine/Resources/oCTextStream.h"

#include "Common/Files/oWholeFile.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Resources/oResourceFileFilter.h"

oMETA_CLASS_DEFINE_CONCRETE(oCTextStream, oCTextStream::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCTextStream> s_oTextStreamLibrary;
} // namespace

oCTLibrary<oCTextStream>& oGetTextStreamLibrary()
{
    return s_oTextStreamLibrary;
}

void oCTextStream::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Text resource"));
    oSetResourceFileFilter(a_pClass, oSStringRef("*.gm"));
}

bool oCTextStream::LoadContent()
{
    m_sText.Reset();
    if (!m_pEntry || m_pEntry->m_sSourcePath.IsEmpty())
        return false;
    // Reading into a local first means m_sText only receives the text of a successful read; after
    // a failure it stays empty from the reset above.
    oCString sText;
    if (!oReadFileText(m_pEntry->m_sSourcePath.GetText(), sText))
        return false;
    m_sText.Swap(sText);
    return true;
}

void oCTextStream::Invalidate()
{
    oIResource::Invalidate();
    m_sText.Reset();
}

void oCTextStream::ResetContent()
{
    m_sText.Reset();
    oIResource::ResetContent();
}

const oCString* oCTextStream::ResolveScript(const oCResourceRef& a_rRef, oCTResourcePtr<oIResource>& a_rHolder)
{
    static const std::uint32_t s_uDefaultFlags = oRESOURCE_CREATE_API_OBJECT;
    oCResourceRef::Resolve(a_rRef, GetStaticMetaClass(), a_rHolder, &s_uDefaultFlags);
    const oCTextStream* pText = static_cast<const oCTextStream*>(a_rHolder.Get());
    if (!pText || pText->m_bDefaultContent)
        return nullptr;
    // The pointer aims into the resource held by a_rHolder, so the caller must keep that holder
    // while using the text.
    return &pText->m_sText;
}

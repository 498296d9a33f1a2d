#pragma once

#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

// The whole text of one source file held as a resource, so that it is
// shared, reference counted and released like any other asset (script
// sources, file filter "*.gm"). A missing or unreadable file leaves the
// shared empty text with m_bDefaultContent set. Nothing of it is written to
// object files: it registers no members. Main thread only.
class oCTextStream : public oIResource
{
    oMETA_CLASS_DECLARE(oCTextStream);

public:
    static constexpr std::uint32_t ClassId = 22016548;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Reads the entry's source file whole (bytes as stored). False, the text
    // left empty, when there is no entry or the file cannot be read.
    bool LoadContent() override;
    // Sets m_bDefaultContent and frees the text.
    void Invalidate() override;
    // Frees the text, then clears the base's marks.
    void ResetContent() override;

    const oCString& GetText() const { return m_sText; }

    // What a script component does with its script reference: resolves it
    // through the text library with the default flags into a_rHolder and
    // answers the text to compile, or null when the resource holds
    // placeholder content (no file, or no readable file) and there is
    // nothing to compile.
    static const oCString* ResolveScript(const oCResourceRef& a_rRef, oCTResourcePtr<oIResource>& a_rHolder);

private:
    oCString m_sText;
};

// The library of the text resources.
oCTLibrary<oCTextStream>& oGetTextStreamLibrary();

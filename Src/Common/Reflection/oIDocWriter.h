#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

class oCColor;

// A documentation writer (wiki markup or an HTML page). Producers (the
// reflection's class layouts, the shortcut page, the binding page) call the
// operations in document order; the writer appends text to the engine
// string given at construction, which the producer owns. The concrete
// writers belong to the editor tools.
class oIDocWriter
{
public:
    // At most this many texts in a table header or row.
    static constexpr std::uint32_t MaxColumns = 8;

    explicit oIDocWriter(oCTString<char>* a_psOut = nullptr) : m_psOut(a_psOut) {}
    virtual ~oIDocWriter() = default;

    virtual void BeginDocument(const oSStringRef& a_rTitle) = 0;
    virtual void Heading1(const oSStringRef& a_rText) = 0;
    virtual void Heading2(const oSStringRef& a_rText) = 0;
    virtual void Heading3(const oSStringRef& a_rText) = 0;
    virtual void Heading4(const oSStringRef& a_rText) = 0;
    virtual void BeginBlock(bool a_bIndent) = 0;
    virtual void EndBlock() = 0;
    // Bold and Italic give their result in a_rsOut (replaced, not appended)
    // instead of writing it; an empty text gives an empty result.
    virtual void Bold(oCTString<char>& a_rsOut, const oSStringRef& a_rText) = 0;
    virtual void Italic(oCTString<char>& a_rsOut, const oSStringRef& a_rText) = 0;
    virtual void BeginList() = 0;
    virtual void ListItem(const oSStringRef& a_rText) = 0;
    virtual void EndList() = 0;
    // A line of text; a_pColour (null: none) only where the form has colours.
    virtual void Paragraph(const oSStringRef& a_rText, const oCColor* a_pColour = nullptr) = 0;
    virtual void Link(const oSStringRef& a_rAnchor, const oSStringRef& a_rText) = 0;
    // Up to MaxColumns titles (more are ignored): the first two always, the
    // later ones only when not empty.
    virtual void TableHeader(const oSStringRef* a_pTitles, std::uint32_t a_uCount) = 0;
    virtual void BeginRow() = 0;
    virtual void Cell(const oSStringRef& a_rText) = 0;
    virtual void EndRow() = 0;
    virtual void EndTable() = 0;
    // A negative height writes none.
    virtual void Image(const oSStringRef& a_rPath, std::int32_t a_iHeight) = 0;
    virtual void EndDocument() = 0;

    // A row of up to MaxColumns cells, as TableHeader takes its titles:
    // BeginRow, the cells, EndRow.
    void WriteRow(const oSStringRef* a_pCells, std::uint32_t a_uCount);

    oCTString<char>* GetOutput() const { return m_psOut; }

protected:
    // The i-th of a_uCount texts, empty past the end.
    static oSStringRef TextAt(const oSStringRef* a_pTexts, std::uint32_t a_uCount, std::uint32_t a_uIndex)
    {
        return a_pTexts && a_uIndex < a_uCount ? a_pTexts[a_uIndex] : oSStringRef();
    }

    oCTString<char>* m_psOut;
};

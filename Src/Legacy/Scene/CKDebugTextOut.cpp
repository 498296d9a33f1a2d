#include "Legacy/Scene/CKDebugTextOut.h"

#include "Legacy/Scene/KDebugCharset.h"

#include <cstring>

namespace
{
CKDebugTextOut* s_pDebugTextOut = nullptr;
} // namespace

CKDebugTextOut* KGetDebugTextOut()
{
    return s_pDebugTextOut;
}

void KSetDebugTextOut(CKDebugTextOut* a_pOut)
{
    s_pDebugTextOut = a_pOut;
}

CKDebugTextOut::CKDebugTextOut()
{
    m_bOpened = DebugCharsetOpen();
    if (m_bOpened)
        m_pCharset = DebugCharsetCreate(Foreground, Background);
}

CKDebugTextOut::~CKDebugTextOut()
{
    if (m_pCharset)
        DebugCharsetDestroy(m_pCharset);
    if (m_bOpened)
        DebugCharsetClose();
}

void CKDebugTextOut::AddLine(const char* a_pText)
{
    if (!a_pText)
        return;
    const std::size_t uLength = std::strlen(a_pText);
    if (uLength + 1 > std::size_t(BufferSize - 1 - m_iLength))
        return;
    std::memcpy(m_aBuffer + m_iLength, a_pText, uLength);
    m_iLength += int(uLength);
    m_aBuffer[m_iLength++] = '\n';
    m_aBuffer[m_iLength] = '\0';
}

void CKDebugTextOut::Flush()
{
    DrawQueuedText();
    Reset();
}

void CKDebugTextOut::Reset()
{
    m_aBuffer[0] = '\n';
    m_aBuffer[1] = '\0';
    m_iLength = 1;
}

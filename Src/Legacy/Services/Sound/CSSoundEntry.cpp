/*
 * Reads and writes the stored form of a sound entry and ties the entry to the game layer, along
 * with the name and save helpers used for sound records. An entry is loaded first, then offered
 * for binding once, and its destructor asks the layer to let it go.
 */
#include "Legacy/Services/Sound/CSSoundEntry.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Sound/KSoundRecords.h"

#include <cstring>

bool KSoundReadName(IKFile* a_pFile, char* a_pBuffer, int a_iCapacity)
{
    // Terminated before anything is read, so the buffer holds a valid string on every return, an
    // empty one on failure.
    a_pBuffer[0] = 0;
    std::int16_t iLength = 0;
    if (!KSoundRead(a_pFile, iLength))
        return false;
    if (iLength <= 0)
        return true;
    // The terminator needs a place of its own: with a capacity of 259, a length of 258 fits and
    // 259 is refused before any character is read.
    if (iLength >= a_iCapacity || a_pFile->ReadValues(a_pBuffer, 1, iLength) != iLength)
    {
        a_pBuffer[0] = 0;
        return false;
    }
    a_pBuffer[iLength] = 0;
    return true;
}

bool KSoundWriteName(IKFile* a_pFile, const char* a_pName)
{
    const std::size_t uLength = std::strlen(a_pName);
    // The length is stored as a signed 16-bit number, and a larger one would read back as
    // negative, that is, as an empty name.
    if (uLength > 0x7FFF)
        return false;
    const std::int16_t iLength = std::int16_t(uLength);
    return KSoundWrite(a_pFile, iLength) && a_pFile->WriteValues(a_pName, 1, iLength) == iLength;
}

void KSoundRegisterForSave(IKBaseClass* a_pObject)
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    if (IKSavingInterfaces* pSaving = pPages ? pPages->GetSavingManager() : nullptr)
        pSaving->RegisterObject(a_pObject, nullptr);
}

CSSoundEntry::~CSSoundEntry()
{
    // Always through the game layer: the binding and the queued mark are its
    // to read (under its locks: another thread may be binding the entry
    // now), and an entry still queued or being bound must leave its queue
    // before it goes.
    if (KGetLegacyGameLayer().m_pfnUnbindSoundEntry != nullptr)
        KGetLegacyGameLayer().m_pfnUnbindSoundEntry(this);
}

void CSSoundEntry::OfferBinding()
{
    if (m_bOffered || KGetLegacyGameLayer().m_pfnBindSoundEntry == nullptr)
        return;
    // Set before the call, so a repeated offer does nothing.
    m_bOffered = true;
    KGetLegacyGameLayer().m_pfnBindSoundEntry(this);
}

int CSSoundEntry::Load(IKFile* a_pFile)
{
    // A failure part way leaves the fields read so far changed, so the entry should not be used
    // after a 0.
    if (!KSoundRead(a_pFile, m_uSoundRef) || a_pFile->ReadValues(m_afRange, 4, 2) != 8 ||
        !KSoundRead(a_pFile, m_uFlags) || !KSoundReadName(a_pFile, m_acName, NameCapacity) ||
        !KSoundRead(a_pFile, m_uTrailA) || !KSoundRead(a_pFile, m_uTrailB) || !KSoundRead(a_pFile, m_uTrailC) ||
        a_pFile->ReadValues(m_auTrailD, 1, 3) != 3 || !KSoundRead(a_pFile, m_uSoundRef))
        return 0;
    return 1;
}

int CSSoundEntry::Save(IKFile* a_pFile) const
{
    return KSoundWrite(a_pFile, m_uSoundRef) && a_pFile->WriteValues(m_afRange, 4, 2) == 8 &&
                   KSoundWrite(a_pFile, m_uFlags) && KSoundWriteName(a_pFile, m_acName) &&
                   KSoundWrite(a_pFile, m_uTrailA) && KSoundWrite(a_pFile, m_uTrailB) &&
                   KSoundWrite(a_pFile, m_uTrailC) && a_pFile->WriteValues(m_auTrailD, 1, 3) == 3 &&
                   KSoundWrite(a_pFile, m_uSoundRef)
               ? 1
               : 0;
}

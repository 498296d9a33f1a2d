/*
 * Fills two tables of a level's sounds from level records: named entries grouped by dictionary,
 * and the placed objects that refer to them. Both classes follow one path: Load clears the old
 * content, reads a count, checks it against the bytes left, allocates through Resize and then
 * reads the elements in order. The element count is kept equal to the size of the array that
 * really exists, so index checks against it hold even after a failed allocation. DeclareSave
 * registers a table only for a level save.
 */
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Sound/KSoundRecords.h"

#include <new>

namespace
{
const CKTClassRegistration<CKSoundDictionary> s_oSoundDictionaryRegistration(9, 3);
const CKTClassRegistration<CKSoundDictionaryID> s_oSoundObjectTableRegistration(9, 4);

// A count of stored records of at least a_iSize bytes each that the record
// can hold; without a known end at most 65536.
bool SoundCountFits(IKFile* a_pFile, std::uint32_t a_uCount, int a_iSize)
{
    // Called after the count itself was read, so only the elements' bytes are compared. The
    // product is taken in 64 bits so that a huge count cannot wrap round and pass.
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    if (iLeft < 0)
        return a_uCount <= 0x10000u;
    return std::int64_t(a_uCount) * a_iSize <= iLeft;
}

// Walks the library chunks left in the record for one of a type and seeks
// past it; without one the position is kept.
void SoundSkipChunk(IKFile* a_pFile, std::uint32_t a_uType)
{
    const int iStart = a_pFile->Tell();
    const bool bShortBefore = a_pFile->HasShortRead();
    if (iStart < 0)
        return;
    // Every pass consumes a header and its payload, so the walk ends with
    // the record.
    for (;;)
    {
        // A header is three 32-bit values, the type first and the payload size second. With 100
        // bytes left, a size of 88 still fits behind the 12 header bytes, while 89 ends the walk.
        const std::int64_t iLeft = a_pFile->RecordBytesLeft();
        std::uint32_t auHeader[3] = {};
        if (iLeft < 12 || a_pFile->ReadValues(auHeader, 4, 3) != 12 || auHeader[1] > std::uint64_t(iLeft - 12))
            break;
        if (a_pFile->Seek(int(auHeader[1]), 1) != 0)
            break;
        if (auHeader[0] == a_uType)
            return;
    }
    a_pFile->Seek(iStart, 0);
    // The walk may itself have run into the end, so the flag is cleared, but a short read from
    // before the call stays reported.
    if (!bShortBefore)
        a_pFile->ClearShortRead();
}
} // namespace

void CKSoundDictionary::Clear()
{
    m_pEntries.reset();
    m_uCount = 0;
}

int CKSoundDictionary::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KSoundRegisterForSave(this);
    return 1;
}

void CKSoundDictionary::Resize(std::uint32_t a_uCount)
{
    Clear();
    if (a_uCount == 0)
        return;
    m_pEntries.reset(new (std::nothrow) CSSoundEntry[a_uCount]);
    m_uCount = m_pEntries ? a_uCount : 0;
}

int CKSoundDictionary::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    Clear();
    if (!KSoundRead(a_pFile, m_uDictionary))
        return 0;
    // A dictionary without content is empty, not damaged.
    if (m_uDictionary == NoContent)
        return 1;
    std::uint32_t uCount = 0;
    if (!KSoundRead(a_pFile, uCount) || !SoundCountFits(a_pFile, uCount, CSSoundEntry::StoredSize))
        return 0;
    Resize(uCount);
    // A failed allocation leaves the count at 0 and is caught here; a stored count of 0 passes as
    // an empty dictionary.
    if (m_uCount != uCount)
        return 0;
    for (std::uint32_t i = 0; i < m_uCount; ++i)
    {
        if (!m_pEntries[i].Load(a_pFile))
        {
            // Destroys the entries already bound as well, so a damaged record leaves no
            // half-filled dictionary.
            Clear();
            return 0;
        }
        m_pEntries[i].OfferBinding();
    }
    SoundSkipChunk(a_pFile, TrailingChunk);
    return 1;
}

// --- the sound-object table -------------------------------------------------------

void CKSoundDictionaryID::Clear()
{
    // The instances are stopped while their objects still exist; the array is freed only
    // afterwards.
    for (std::uint32_t i = 0; i < m_uCount; ++i)
        m_pObjects[i].StopAndRelease();
    m_pObjects.reset();
    m_uCount = 0;
}

int CKSoundDictionaryID::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KSoundRegisterForSave(this);
    return 1;
}

void CKSoundDictionaryID::Resize(std::uint32_t a_uCount)
{
    Clear();
    if (a_uCount == 0)
        return;
    m_pObjects.reset(new (std::nothrow) CSSoundObject[a_uCount]);
    m_uCount = m_pObjects ? a_uCount : 0;
    // Load relies on this default for objects whose present byte is not 1, since it reads nothing
    // more for them.
    for (std::uint32_t i = 0; i < m_uCount; ++i)
        m_pObjects[i].m_uFlags = CSSoundObject::FlagAmbient;
}

int CKSoundDictionaryID::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    Clear();
    std::uint32_t uCount = 0;
    if (!KSoundRead(a_pFile, uCount) || !SoundCountFits(a_pFile, uCount, StoredSize))
        return 0;
    Resize(uCount);
    if (m_uCount != uCount)
        return 0;
    for (std::uint32_t i = 0; i < m_uCount; ++i)
    {
        std::uint8_t uPresent = 0;
        if (!KSoundRead(a_pFile, uPresent))
            return 0;
        if (uPresent == 1 && !m_pObjects[i].Load(a_pFile))
            return 0;
    }
    return 1;
}

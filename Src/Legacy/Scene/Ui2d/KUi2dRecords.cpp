/*
 * Reads and writes the brushes and texture references held in 2D records, registers objects for
 * saving and unpacks colours. Brushes pass through a graphics stream laid over the file. Textures
 * go through the file's named object reader or writer when it has one, otherwise as a 16-bit
 * length followed by the name's characters.
 */
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Scene/Textures/KSceneChunkStream.h"

#include <cstdint>
#include <cstring>

namespace
{
// Stream callback whose data pointer is the file. Sizes above the int range are refused because
// Write takes an int, and a short write counts as a failure.
int Ui2dBrushWrite(void* a_pData, const void* a_pBuffer, std::uint32_t a_uBytes)
{
    if (a_uBytes > 0x7FFFFFFFu)
        return 0;
    IKFile* pFile = static_cast<IKFile*>(a_pData);
    return pFile->Write(a_pBuffer, int(a_uBytes)) == int(a_uBytes) ? 1 : 0;
}
} // namespace

EKUi2dBrushRead KUi2dReadBrush(IKFile* a_pFile, Gfx2dBrush** a_ppBrush)
{
    *a_ppBrush = nullptr;
    KSceneChunkStream oChunk;
    if (!oChunk.Open(a_pFile, Gfx2dChunkBrush))
        return EKUi2dBrushRead::Missing;
    // The whole payload was read: whatever the toolkit makes of it, the file
    // stands after the chunk.
    *a_ppBrush = Gfx2dBrushStreamRead(oChunk.Stream());
    return *a_ppBrush ? EKUi2dBrushRead::Read : EKUi2dBrushRead::Unreadable;
}

bool KUi2dWriteBrush(IKFile* a_pFile, Gfx2dBrush* a_pBrush)
{
    GfxStreamCallbacks oCallbacks{};
    oCallbacks.m_pfnWrite = &Ui2dBrushWrite;
    oCallbacks.m_pData = a_pFile;
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeCustom, GfxStreamAccessWrite, &oCallbacks);
    if (!pStream)
        return false;
    bool bWritten = false;
    if (a_pBrush)
    {
        GfxTexture* pTexture = a_pBrush->m_pTexture;
        const std::uint32_t uFlags = a_pBrush->m_uFlags;
        // The texture is detached so that the brush is written without it; pointer and flags are
        // put back even when the write fails, leaving the caller's brush as it was.
        a_pBrush->m_pTexture = nullptr;
        bWritten = Gfx2dBrushStreamWrite(a_pBrush, pStream) != nullptr;
        a_pBrush->m_pTexture = pTexture;
        a_pBrush->m_uFlags = uFlags;
    }
    else if (Gfx2dBrush* pWhite = Gfx2dBrushCreate())
    {
        // Without a brush a newly created one is written, so the record still holds the chunk that
        // KUi2dReadBrush looks for.
        bWritten = Gfx2dBrushStreamWrite(pWhite, pStream) != nullptr;
        Gfx2dBrushDestroy(pWhite);
    }
    GfxStreamClose(pStream, nullptr);
    return bWritten;
}

bool KUi2dReadTexture(IKFile* a_pFile, GfxTexture** a_ppTexture)
{
    *a_ppTexture = nullptr;
    // Taken before anything is read, so the checks below count the length field too; a negative
    // value turns them off.
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    if (a_pFile->GetReader())
    {
        void* pTexture = nullptr;
        const int iRead = a_pFile->ReadNamedObject(&pTexture);
        if (iRead < 2 || (iLeft >= 0 && iRead > iLeft))
            return false;
        *a_ppTexture = static_cast<GfxTexture*>(pTexture);
        return true;
    }
    std::uint16_t uLength = 0;
    if (a_pFile->ReadValues(&uLength, 2, 1) != 2)
        return false;
    // Both values mean that no name follows, which is a successful read with no texture.
    if (uLength == 0xFFFF || uLength == 0)
        return true;
    // The 2 is the length field already read: a name of 5 characters needs 7 bytes left.
    if (iLeft >= 0 && std::int64_t(uLength) + 2 > iLeft)
        return false;
    // Without a reader the name is only stepped over: the call succeeds, the texture stays null
    // and the file stands at the next field.
    return a_pFile->Seek(uLength, 1) == 0;
}

void KUi2dWriteTexture(IKFile* a_pFile, GfxTexture* a_pTexture)
{
    if (a_pFile->GetWriter())
    {
        a_pFile->WriteNamedObject(a_pTexture);
        return;
    }
    const std::size_t uLength = a_pTexture ? std::strlen(a_pTexture->m_acName) : 0;
    // A name too long for the field is stored as length 0, without characters; 0xFFFF is never
    // written as a length because the reader takes it for no name.
    const std::uint16_t uStored = uLength <= 0xFFFE ? std::uint16_t(uLength) : 0;
    a_pFile->WriteValues(&uStored, 2, 1);
    if (uStored)
        a_pFile->WriteValues(a_pTexture->m_acName, 1, uStored);
}

// Does nothing when there are no yellow pages or no saving manager.
void KUi2dRegisterForSaves(IKBaseClass* a_pObject)
{
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(a_pObject, nullptr);
}

GfxRGBA KUi2dColour(std::uint32_t a_uRgba)
{
    // Red is the lowest byte: 0x80FF4020 gives red 0x20, green 0x40, blue 0xFF and alpha 0x80.
    return GfxRGBA{std::uint8_t(a_uRgba), std::uint8_t(a_uRgba >> 8), std::uint8_t(a_uRgba >> 16), std::uint8_t(a_uRgba >> 24)};
}

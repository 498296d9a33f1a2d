// Fuzzes the stored forms of sentences and sentence sets: the input follows
// a binary object-file header and is read as one sentence, then one set.
// The read is treated as cooked data, so that nothing is resolved; every
// answer of the read objects is then read whole.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Game/Texts/oCLocalSentence.h"
#include "Engine/Game/Texts/oCLocalSentencesSet.h"

#include <cstdlib>

namespace
{
void LocalSentenceFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// Sums each byte and then the one at index Length(), so a text must be readable up to and
// including its terminator; "AB" gives 65 + 66 + 0 = 131.
std::uint32_t LocalSentenceFuzzTouch(oSStringRef a_Text)
{
    std::uint32_t uSum = 0;
    for (std::uint32_t i = 0; i < a_Text.Length(); ++i)
        uSum += std::uint8_t(a_Text.GetText()[i]);
    return uSum + std::uint8_t(a_Text.GetText()[a_Text.Length()]);
}

// The stream is built on the first call and then shared: LLVMFuzzerInitialize fills it once, and
// each input copies its bytes.
oCMemoryBinaryStream& LocalSentenceFuzzHeader()
{
    static oCMemoryBinaryStream s_oHeader;
    return s_oHeader;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCBinarySaver oSaver;
    LocalSentenceFuzzCheck(oSaver.WriteHeader(LocalSentenceFuzzHeader()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    // 1u << 20 is 1048576 bytes, so the narrowing to uint32_t below loses nothing.
    if (a_uSize > (1u << 20))
        return 0;
    oCMemoryBinaryStream oStream;
    const oCTVector<uint8_t>& rHeader = LocalSentenceFuzzHeader().Bytes;
    oStream.Write(rHeader.Data(), rHeader.Count());
    if (a_uSize)
        oStream.Write(a_pData, uint32_t(a_uSize));
    oStream.Rewind();
    oCBinaryLoader oLoader;
    // The header comes from the saver and not from the input, so a failure here is an error even
    // for empty or malformed data.
    LocalSentenceFuzzCheck(oLoader.ReadHeader(oStream));
    oLoader.SetCooked(true);

    volatile std::uint32_t uSum = 0;
    oCLocalSentence oSentence;
    // The set is stored right after the sentence, so it is read only once the sentence has been
    // read successfully.
    if (oSentence.Serialize(oLoader))
    {
        LocalSentenceFuzzCheck(oSentence.GetResource() == nullptr);
        uSum += LocalSentenceFuzzTouch(oSentence.GetText()) + LocalSentenceFuzzTouch(oSentence.GetRaw()) +
                LocalSentenceFuzzTouch(oSentence.GetTextOrEmpty()) + LocalSentenceFuzzTouch(oSentence.GetShortText());
        oCString sMessage;
        const bool bPassed = oSentence.Check(sMessage);
        // A message must be given exactly when the check fails.
        LocalSentenceFuzzCheck(bPassed == sMessage.IsEmpty());
        LocalSentenceFuzzCheck(oSentence.IsValid() == oSentence.IsEmpty());
        oCLocalSentencesSet oSet;
        if (oSet.Serialize(oLoader))
        {
            // Runs one index past the end: with 3 items, index 3 is asked too and must still
            // answer readable text; an empty set is asked for index 0.
            for (std::uint32_t i = 0; i <= oSet.GetItemCount(); ++i)
            {
                uSum += LocalSentenceFuzzTouch(oSet.GetText(i)) + LocalSentenceFuzzTouch(oSet.GetRaw(i)) +
                        LocalSentenceFuzzTouch(oSet.GetId(i));
                if (i < oSet.GetItemCount())
                    LocalSentenceFuzzCheck(oSet.GetItem(i).m_pOwner == &oSet);
            }
            // Also asked of a set without items, where the answer must be readable as well.
            uSum += LocalSentenceFuzzTouch(oSet.GetRandomText());
        }
    }
    return 0;
}

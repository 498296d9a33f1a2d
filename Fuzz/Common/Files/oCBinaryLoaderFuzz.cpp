// Fuzzes the binary object-file loader with arbitrary files read into a graph
// of every field kind. A file that loads must save, load back and save again
// to the same bytes.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "oObjectFileRoundTripFuzz.h"

namespace
{
struct oSBinaryFormat
{
    using Loader = oCBinaryLoader;
    using Saver = oCBinarySaver;
    using Stream = oCMemoryBinaryStream;

    static void Fill(Stream& a_rStream, const void* a_pData, size_t a_uSize)
    {
        if (a_uSize)
            a_rStream.Write(a_pData, uint32_t(a_uSize));
        a_rStream.Rewind();
    }

    static std::string Contents(const Stream& a_rStream)
    {
        return std::string(reinterpret_cast<const char*>(a_rStream.Bytes.Data()), a_rStream.Bytes.Count());
    }
};
using oFuzz = oTObjectFileRoundTripFuzz<oSBinaryFormat>;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return oFuzz::Initialize();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    return oFuzz::TestOneInput(a_pData, a_uSize);
}

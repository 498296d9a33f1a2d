// Fuzzes the text object-file loader with arbitrary files read into a graph
// of every field kind. A file that loads must save, load back and save again
// to the same bytes.
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "oObjectFileRoundTripFuzz.h"

namespace
{
struct oSTextFormat
{
    using Loader = oCTextLoader;
    using Saver = oCTextSaver;
    using Stream = oCMemoryTextStream;

    static void Fill(Stream& a_rStream, const void* a_pData, size_t a_uSize)
    {
        a_rStream.Text.Assign(oSStringRef(static_cast<const char*>(a_pData), uint32_t(a_uSize), false, true));
    }

    static std::string Contents(const Stream& a_rStream)
    {
        return std::string(a_rStream.Text.GetText(), a_rStream.Text.Length());
    }
};
using oFuzz = oTObjectFileRoundTripFuzz<oSTextFormat>;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return oFuzz::Initialize();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    return oFuzz::TestOneInput(a_pData, a_uSize);
}

// Laying out and measuring 1 MB of text (words of 2 to 9 letters, spaces,
// a line feed every 60 to 100 characters): the engine's text engine on a
// bitmap font (layout wrapped at 800 pixels into glyph quads, then the
// measure of the whole text) beside HarfBuzz shaping the same text with
// DejaVu Sans (fonts-dejavu-core) and summing its advances.
// pair: BM_Text1MB_EngineLayoutAndMeasure | BM_Text1MB_HarfBuzzShapeAndSum | <= 0.333 | apart -- a bitmap font laid out by fixed advances against OpenType shaping (lookups, kerning, clusters)
#include "Engine/Render/Gl/oTextLayout.h"

#include "../../../../Tests/Engine/Render/Gl/oTextFontFixture.h"

#include <benchmark/benchmark.h>
#include <hb.h>

#include <string>

namespace
{
const std::string& TextBenchText()
{
    static const std::string s_sText = [] {
        std::string s;
        s.reserve(1 << 20);
        uint32_t uSeed = 12345;
        auto Next = [&uSeed](uint32_t a_uRange) {
            uSeed = uSeed * 214013u + 2531011u;
            return (uSeed >> 16) % a_uRange;
        };
        uint32_t uLine = 0;
        while (s.size() < (1u << 20))
        {
            const uint32_t uWord = 2 + Next(8);
            for (uint32_t i = 0; i < uWord; ++i)
                s.push_back(char((i == 0 && Next(5) == 0 ? 'A' : 'a') + Next(26)));
            uLine += uWord + 1;
            if (uLine > 60 + Next(40))
            {
                s.push_back('\n');
                uLine = 0;
            }
            else
                s.push_back(Next(12) == 0 ? ',' : ' ');
        }
        s.resize(1u << 20);
        return s;
    }();
    return s_sText;
}

void BM_Text1MB_EngineLayoutAndMeasure(benchmark::State& a_rState)
{
    oSTextFontFixture oFixture;
    const std::string& rsText = TextBenchText();
    oCTVector<oS2dQuad> vQuads;
    oSTextLayoutParams oParams;
    oParams.m_bWrap = true;
    oParams.m_fMaxWidth = 800.0f;
    for (auto _ : a_rState)
    {
        uint32_t uCount = 0;
        oLayoutText(oFixture.m_oFont, vQuads, uCount, rsText.c_str(), 0.0f, 0.0f, oParams);
        const oCVec2 v2Size = oMeasureText(oFixture.m_oFont, 1.0f, rsText.c_str(), -1, nullptr, nullptr);
        benchmark::DoNotOptimize(uCount);
        benchmark::DoNotOptimize(v2Size);
    }
    a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(rsText.size()));
}
BENCHMARK(BM_Text1MB_EngineLayoutAndMeasure)->Unit(benchmark::kMillisecond);

void BM_Text1MB_HarfBuzzShapeAndSum(benchmark::State& a_rState)
{
    hb_blob_t* pBlob = hb_blob_create_from_file_or_fail("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (pBlob == nullptr)
    {
        a_rState.SkipWithError("DejaVuSans.ttf not found (fonts-dejavu-core)");
        return;
    }
    hb_face_t* pFace = hb_face_create(pBlob, 0);
    hb_font_t* pFont = hb_font_create(pFace);
    hb_buffer_t* pBuffer = hb_buffer_create();
    const std::string& rsText = TextBenchText();
    for (auto _ : a_rState)
    {
        hb_buffer_clear_contents(pBuffer);
        hb_buffer_add_utf8(pBuffer, rsText.c_str(), int(rsText.size()), 0, int(rsText.size()));
        hb_buffer_guess_segment_properties(pBuffer);
        hb_shape(pFont, pBuffer, nullptr, 0);
        unsigned int uGlyphs = 0;
        const hb_glyph_position_t* pPositions = hb_buffer_get_glyph_positions(pBuffer, &uGlyphs);
        int64_t iSum = 0;
        for (unsigned int i = 0; i < uGlyphs; ++i)
            iSum += pPositions[i].x_advance;
        benchmark::DoNotOptimize(iSum);
    }
    a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(rsText.size()));
    hb_buffer_destroy(pBuffer);
    hb_font_destroy(pFont);
    hb_face_destroy(pFace);
    hb_blob_destroy(pBlob);
}
BENCHMARK(BM_Text1MB_HarfBuzzShapeAndSum)->Unit(benchmark::kMillisecond);
} // namespace

#pragma once

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCVariant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// A class that is never copied keeps construction and destruction, has no
// copy callback, and refuses every copy request with one error line,
// building nothing: the destination keeps its bytes, a clone is null and a
// variant's copy stays empty.
template <class TGo>
void oExpectCopyRefused(const char* a_pWhat)
{
    SCOPED_TRACE(a_pWhat);
    auto* pClass = static_cast<oCMetaClass*>(TGo::GetStaticMetaClass());
    EXPECT_EQ(pClass->GetCopyConstructCallback(), nullptr);
    EXPECT_NE(pClass->GetConstructCallback(), nullptr);
    EXPECT_NE(pClass->GetDestroyCallback(), nullptr);
    TGo oSource;
    alignas(TGo) unsigned char aStorage[sizeof(TGo)];
    std::memset(aStorage, 0x5A, sizeof aStorage);
    unsigned char aUntouched[sizeof(TGo)];
    std::memset(aUntouched, 0x5A, sizeof aUntouched);
    testing::internal::CaptureStderr();
    pClass->CopyConstruct(aStorage, &oSource);
    void* pClone = pClass->Clone(&oSource);
    oCVariant oCopy;
    oCopy.SetCopy(&oSource, pClass);
    const std::string sErrors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::memcmp(aStorage, aUntouched, sizeof aStorage), 0) << "nothing is built";
    EXPECT_EQ(pClone, nullptr);
    EXPECT_FALSE(oCopy.HasValue());
    std::size_t uLines = 0;
    for (std::size_t u = sErrors.find("Reflection: copy refused"); u != std::string::npos;
         u = sErrors.find("Reflection: copy refused", u + 1))
        ++uLines;
    EXPECT_EQ(uLines, 3u) << sErrors;
    EXPECT_NE(sErrors.find(pClass->GetNameText()), std::string::npos) << sErrors;
}

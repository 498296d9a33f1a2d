#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstddef>
#include <cstdint>

// Build information: the label, code version and job of the build, read at
// start-up from "oBuild.nfo" beside the executable (or, when none is there,
// in the resource root). Without the file a development build is assumed:
// label "Dev", code version 0, no job. The watermark shows oAppendVersionText
// and platform crash reports carry the code version. Main thread only.
//
// The file: plain text, one entry a line, a line cut at its first carriage
// return, line feed or zero byte and to its first 255 characters. Lines are
// recognised by their beginning, tested in this order, any other ignored, a
// later line overriding an earlier one:
//   "O_BUILD_LABEL "        label = the rest, trailing spaces removed
//   "O_BUILD_JOB_NAME "     job name = the rest, trailing spaces removed
//   "O_BUILD_JOB_NUMBER"    job number, then optional white space and a
//                           decimal int (optional sign); trailing text ignored
//   "O_BUILD_CODE_VERSION"  code version, scanned the same way
// Leading spaces of the label and job name stay. A number that does not scan
// (no digits, or outside the int range) changes nothing.

struct oSBuildInfo
{
    oCString m_sLabel;
    int32_t m_iCodeVersion = 0;
    oCString m_sJobName;
    int32_t m_iJobNumber = 0;
};

// The whole record.
const oSBuildInfo& oGetBuildInfo();

void oSetBuildLabel(const char* a_pLabel);
void oSetBuildCodeVersion(int32_t a_iVersion);
void oSetBuildJobName(const char* a_pJobName);
void oSetBuildJobNumber(int32_t a_iNumber);
int32_t oGetBuildCodeVersion();
const oCString& oGetBuildJobName();
int32_t oGetBuildJobNumber();
// Back to the defaults ("Dev", 0, empty, 0).
void oResetBuildInfo();

// Appends label (when not empty) + "." + code version + "  Master", then,
// when the job name is not empty, " " + job name + " " + job number.
void oAppendVersionText(oCString& a_rsOut);
// Appends label (when not empty) + "." + code version.
void oAppendShortVersionText(oCString& a_rsOut);

// Applies one line (a_uLength bytes, no line end) to the record.
void oApplyBuildInfoLine(const char* a_pLine, size_t a_uLength);
// Applies every line of a text as the file reader does.
void oApplyBuildInfoText(const char* a_pText, size_t a_uSize);

// The file name, and the largest file read (a bigger one is not applied).
constexpr const char* oBuildInfoFileName = "oBuild.nfo";
constexpr uint32_t oBuildInfoMaxFileSize = 1u << 20;

// Reads a_rsExecutableFolder + "oBuild.nfo", or, when that file does not
// exist and a_rsResourceRoot is not empty, a_rsResourceRoot + "oBuild.nfo".
// Both folders end with a separator. False when no file was read.
bool oReadBuildInfoFile(const oCString& a_rsExecutableFolder, const oCString& a_rsResourceRoot);

// The start-up hooks: at 601 the file is read (executable folder, then the
// resource root); at 9999 the stop empties the label and the job name.
constexpr uint32_t oBuildInfoHookPriority = 601;
constexpr uint32_t oBuildInfoClearHookPriority = 9999;
void oBuildInfoHook(bool a_bStart);
void oBuildInfoClearHook(bool a_bStart);

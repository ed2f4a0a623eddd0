// The description of a font as the system's font settings keep it (the Windows LOGFONTW record).
#pragma once

#include "LibPlatform/WinTypes.h"

constexpr int LF_FACESIZE = 32;  // the face name holds at most 31 characters and its terminator

struct LOGFONTW {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  wchar_t lfFaceName[LF_FACESIZE] = {};
};

constexpr LONG FW_NORMAL = 400;
constexpr BYTE DEFAULT_CHARSET = 1;

// The library's header before <windows.h>, as a precompiled header of a program may have it.
#include "ROVodiVur.h"

#include <windows.h>

static_assert(MB_OK == 0 && MB_ICONEXCLAMATION == 0x30 && IDOK == 1, "the Win32 codes");

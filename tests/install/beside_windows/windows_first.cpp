// A Windows program includes <windows.h> before the library's header, and builds with -Werror.
#include <windows.h>

#include "ROVodiVur.h"

static_assert(MB_OK == 0 && MB_ICONEXCLAMATION == 0x30 && IDOK == 1, "the Win32 codes");

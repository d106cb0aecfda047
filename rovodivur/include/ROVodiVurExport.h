// The one export macro of the library. The library is built with hidden visibility; only
// declarations marked ROVODIVUR_API are visible in libROVodiVur.so, and only they are in the
// export table of ROVodiVur.dll. Consumers of the DLL import them.
//
// ROVODIVUR_BUILDING is defined while the library itself is compiled. ROVODIVUR_STATIC is
// for consumers of the static library on Windows, which import nothing.
#ifndef ROVODIVUR_EXPORT_H
#define ROVODIVUR_EXPORT_H

#if defined(_WIN32)
#if defined(ROVODIVUR_BUILDING)
#define ROVODIVUR_API __declspec(dllexport)
#elif defined(ROVODIVUR_STATIC)
#define ROVODIVUR_API
#else
#define ROVODIVUR_API __declspec(dllimport)
#endif
#elif defined(ROVODIVUR_BUILDING)
#define ROVODIVUR_API __attribute__((visibility("default")))
#else
#define ROVODIVUR_API
#endif

// printf-style checking of the trace and dump formats where the compiler offers it.
#if defined(__GNUC__)
#define ROVODIVUR_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ROVODIVUR_PRINTF_FORMAT(fmt, args)
#endif

#endif  // ROVODIVUR_EXPORT_H

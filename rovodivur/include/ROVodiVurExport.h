// The one export macro of the library. The library is built with hidden visibility; only
// declarations marked ROVODIVUR_API are visible in libROVodiVur.so.
#ifndef ROVODIVUR_EXPORT_H
#define ROVODIVUR_EXPORT_H

#if defined(ROVODIVUR_BUILDING)
#define ROVODIVUR_API __attribute__((visibility("default")))
#else
#define ROVODIVUR_API
#endif

#endif  // ROVODIVUR_EXPORT_H

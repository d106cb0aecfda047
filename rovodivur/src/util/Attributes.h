// The compiler-specific function attributes the library uses outside its scanning kernel, as
// macros, so that a compiler without them still builds every file.
//
//   ROVODIVUR_FLATTEN   inline every call inside the function (hot item readers)
//   ROVODIVUR_NOINLINE  keep the function out of its callers (cold stages off a hot path)
#ifndef ROVODIVUR_UTIL_ATTRIBUTES_H
#define ROVODIVUR_UTIL_ATTRIBUTES_H

#if defined(__GNUC__) || defined(__clang__)
#define ROVODIVUR_FLATTEN __attribute__((flatten))
#define ROVODIVUR_NOINLINE __attribute__((noinline))
#else
#define ROVODIVUR_FLATTEN
#define ROVODIVUR_NOINLINE
#endif

#endif  // ROVODIVUR_UTIL_ATTRIBUTES_H

#pragma once

// The engine's one portability header: what the compilers of the supported systems spell
// differently. Everything else that differs between systems is in the engine's platform/posix/
// and platform/windows/ sources, chosen by the build.

// MinGW's `printf` format means Microsoft's dialect (no %zu); the engine formats with the C++
// library's C99-conforming printf there, which is what gnu_printf checks.
#if defined(__MINGW32__)
#define DF_PRINTF_FORMAT gnu_printf
#else
#define DF_PRINTF_FORMAT printf
#endif

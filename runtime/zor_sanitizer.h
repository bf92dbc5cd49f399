// Which sanitizer the build runs under (gcc and clang name them apart): ZOR_ADDRESS_SANITIZER
// under AddressSanitizer; ZOR_SANITIZER_HEAP when a sanitizer's allocator, not the C
// library's, owns the heap (AddressSanitizer or ThreadSanitizer).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZOR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOR_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(ZOR_ADDRESS_SANITIZER) || defined(__SANITIZE_THREAD__)
#define ZOR_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZOR_SANITIZER_HEAP 1
#endif
#endif

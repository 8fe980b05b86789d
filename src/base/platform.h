// What the platform the program is built for offers, fixed at build time.
// The desktop build has all of it; the browser build (TAVIX_WEB, compiled
// with emscripten for the page in web/) runs on one thread.
#ifndef TAVIX_BASE_PLATFORM_H_
#define TAVIX_BASE_PLATFORM_H_

namespace tavix {

// Whether a run may start threads of its own (std::thread).
#ifdef TAVIX_WEB
inline constexpr bool kHaveThreads = false;
#else
inline constexpr bool kHaveThreads = true;
#endif

}  // namespace tavix

#endif  // TAVIX_BASE_PLATFORM_H_

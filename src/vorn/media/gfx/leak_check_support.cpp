// The OpenGL driver keeps some memory for good. When it is unloaded, its pointers to that memory go with it, and the
// leak checker blames the game. So a build with AddressSanitizer never unloads a library.

#if defined(__SANITIZE_ADDRESS__)
#define QB_CHECKS_LEAKS
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_CHECKS_LEAKS
#endif
#endif

#ifdef QB_CHECKS_LEAKS
extern "C" int dlclose(void*)
{
    return 0;
}

// The sanitizer guesses the extent of a loaded library's thread-local storage. For the driver's threads it sometimes
// guesses wrong, and the leak check then crashes while scanning it.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

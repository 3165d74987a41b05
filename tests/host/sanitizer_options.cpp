// Under the address sanitizer, freed memory waits in a quarantine (256 MB by default) so that a late use
// of it is caught. The tests that bound the memory an NSVC open takes would count that wait as the
// open's own; a smaller quarantine still catches late uses of what was freed recently.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }
#endif

// Under AddressSanitizer, memory that system libraries lose for good is not ours to report:
// fontconfig loses a little while parsing its configuration (on Pango's font thread), and D-Bus
// (which SDL opens for the desktop's services) a buffer that lives until exit. Weak, so that an
// executable with its own list keeps it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((weak, used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}
#endif

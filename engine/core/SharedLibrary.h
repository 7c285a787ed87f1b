// A shared library opened while the program runs rather than before main, for stacks that the first
// frame does not need (the sound mixer, HTTP with its TLS and authentication libraries). The library
// stays loaded to the end of the process: functions taken from it may be called from any thread
// until then.
#pragma once

#include <string>
#include <vector>

namespace Engine {

class SharedLibrary {
 public:
  // Opens the first of `names` that loads (sonames, tried in order). False, with the loader's reason
  // in Problem(), when none does.
  bool Open(const std::vector<const char*>& names);
  bool IsOpen() const { return handle != nullptr; }
  const std::string& Name() const { return name; }
  const std::string& Problem() const { return problem; }

  // Sets `function` to the symbol `symbol` of the library; false (and Problem() naming the symbol)
  // when it is not there.
  template <typename F>
  bool Find(const char* symbol, F& function) {
    function = reinterpret_cast<F>(Address(symbol));
    return function != nullptr;
  }

 private:
  void* Address(const char* symbol);
  void* handle = nullptr;  // never closed (see above)
  std::string name;
  std::string problem;
};

}  // namespace Engine

// A library the program calls by the library's own function names, loaded on the first such call
// rather than before main. The program defines each function it calls (ON_DEMAND_FUNCTION): the
// definition opens the library once, finds the library's function once and calls straight on.
// Without the library every such function does nothing and answers its fallback, and Problem() says
// what could not be loaded, so that the caller can report it once instead of crashing.
//
// A function of such a library called without a definition still works: the build then links the
// library as usual (with --as-needed, only then), and it is loaded before main again.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/SharedLibrary.h"

namespace Engine {

class OnDemandLibrary {
 public:
  // `title` names the library in messages ("Cairo"); `sonames` are tried in order.
  OnDemandLibrary(const char* title, std::vector<const char*> sonames);
  OnDemandLibrary(const OnDemandLibrary&) = delete;
  OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

  // Opens the library on the first call, from whichever thread calls first; answers whether it is
  // loaded. A library that failed to load is not tried again.
  bool Load();
  // "" while the library loads (or was not asked for yet); else "Cairo cannot be loaded (reason)",
  // set once when loading fails (or a function is found missing) and kept from then on.
  const std::string& Problem() const { return problem; }

  // The library's function `symbol`, or nullptr when the library or the symbol is missing (a missing
  // symbol is recorded in Problem()).
  template <typename F>
  F Find(const char* symbol) {
    F function = nullptr;
    if (Load() && !library.Find(symbol, function)) Record(symbol);
    return function;
  }

 private:
  void Record(const char* symbol);
  std::string title;
  std::vector<const char*> sonames;
  SharedLibrary library;
  std::string problem;
  std::once_flag once;
  std::mutex recording;
  bool loaded = false;
};

}  // namespace Engine

// Defines `name` (declared by the library's header) so that it calls the function of `library` (an
// expression giving an OnDemandLibrary&) with `args`; `fallback` is what it answers without it.
#define ON_DEMAND_FUNCTION(library, result, name, params, args, fallback)  \
  extern "C" result name params {                                          \
    static const auto function = (library).Find<decltype(&::name)>(#name); \
    using Result = result;                                                 \
    return function != nullptr ? function args : Result(fallback);         \
  }

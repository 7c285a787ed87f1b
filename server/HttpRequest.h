// Request heads as the statistics server reads them: HTTP/1.0 and 1.1, a target with a query, the
// few fields that matter, and no body. Everything here views the bytes the client sent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Stats {

// Well above anything the game sends, well below what would let a client make us hold much.
inline constexpr std::size_t MAX_TARGET = 2048;
inline constexpr std::size_t MAX_FIELD = 4096;    // one field's name and value
inline constexpr std::size_t MAX_FIELDS = 16384;  // all of them
inline constexpr std::size_t MAX_HEAD = 24576;    // the whole head with its line breaks

struct RequestHead {
  std::string_view method, target, path, query;
  bool keepAlive = true;
  bool http10 = false;
  bool hasBody = false;
  std::string_view forwardedFor;  // the last X-Forwarded-For field; "" without one
};

struct HeadParse {
  enum class Outcome { Incomplete, Complete, Refused };
  Outcome outcome = Outcome::Incomplete;
  std::size_t length = 0;  // Complete: the head's bytes, up to and with its blank line
  int status = 0;          // Refused: the answer, and why
  const char* reason = "";
};

// What one call to ParseHead learnt of a buffer that grows until its head is complete, so that a
// head sent a byte at a time costs no more to find than one sent at once. Reset for the next head.
struct HeadScan {
  std::size_t scanned = 0;  // bytes known to hold no end of head
  bool lineEnded = false;   // the request line is complete
};

// Reads the head at the start of `data`.
HeadParse ParseHead(std::string_view data, HeadScan& scan, RequestHead& head);

// The values given to the query parameter `name`, percent-decoded ('+' is a space), in order.
std::vector<std::string> QueryValues(std::string_view query, std::string_view name);

}  // namespace Stats

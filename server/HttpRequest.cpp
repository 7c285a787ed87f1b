/*
 * Finds the end of a request head in a growing buffer, then splits the head into views and checks
 * it against the size limits. ParseHead is called again with the same HeadScan as bytes arrive;
 * nothing is parsed until FindEnd sees the blank line, so the later steps can rely on complete
 * lines. Each refusal carries its HTTP status and text. QueryValues works separately on the query
 * that ParseHead cut out, and is where percent-decoding happens.
 */
#include "server/HttpRequest.h"

#include <cstring>

namespace Stats {

namespace {

// The longest request line worth waiting for: a method, the longest target and the version.
constexpr std::size_t MAX_REQUEST_LINE = MAX_TARGET + 32;

using Outcome = HeadParse::Outcome;

HeadParse Refuse(int status, const char* reason) { return {Outcome::Refused, 0, status, reason}; }

// Folds ASCII letters only, so field names compare the same under any locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The offset just past the blank line that ends the head, or npos while there is none yet.
std::size_t FindEnd(std::string_view data, HeadScan& scan) {
  // Resumes where the last call stopped, so bytes already ruled out are not searched again.
  std::size_t at = scan.scanned;
  for (;;) {
    const void* found = std::memchr(data.data() + at, '\n', data.size() - at);
    if (found == nullptr) {
      scan.scanned = data.size();
      return std::string_view::npos;
    }
    const std::size_t p = static_cast<std::size_t>(static_cast<const char*>(found) - data.data());
    scan.lineEnded = true;
    // Bare line feeds are taken as line ends, as most servers do.
    if (p + 1 < data.size() && data[p + 1] == '\n') return p + 2;
    if (p + 2 < data.size() && data[p + 1] == '\r' && data[p + 2] == '\n') return p + 3;
    if (p + 2 >= data.size()) {
      // Fewer than two bytes follow this line feed. Staying on it, not past it, lets the next call
      // recognise a blank line split between reads, such as "\r\n\r" now and "\n" later.
      scan.scanned = p;  // the blank line may still come
      return std::string_view::npos;
    }
    at = p + 1;
  }
}

// The next line of `text` from `at` without its line end; `at` moves past it.
std::string_view NextLine(std::string_view text, std::size_t& at) {
  // Needs a line feed at or after `at`. ParseHead ensures it by passing text that ends with the
  // blank line and stopping there.
  const std::size_t end = text.find('\n', at);
  std::string_view line = text.substr(at, end - at);
  at = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool IsToken(std::string_view text) {
  if (text.empty()) return false;
  for (unsigned char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
    // strchr also matches the terminating zero of its string, so a zero byte has to be ruled out
    // separately.
    if (!ok || c == 0) return false;
  }
  return true;
}

// Reads the options of a Connection field ("close", "keep-alive", comma-separated).
void ReadConnection(std::string_view value, RequestHead& head) {
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    const std::string_view option = Trim(value.substr(0, comma));
    // On HTTP/1.1 a "close" stands wherever it is in the list, since "keep-alive" is heeded only
    // for 1.0, whose connections close by default.
    if (SameName(option, "close")) head.keepAlive = false;
    else if (SameName(option, "keep-alive") && head.http10) head.keepAlive = true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '%' that starts no escape stands for itself.
std::string Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // "%2F" gives 2 * 16 + 15 = 47, a slash. A cut-off "%2" at the end fails the length test and
      // is copied as it is.
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// A refusal can leave `head` partly filled; the server still reads the method from it to decide
// whether the answer carries a body.
HeadParse ParseHead(std::string_view data, HeadScan& scan, RequestHead& head) {
  const std::size_t end = FindEnd(data, scan);
  if (end == std::string_view::npos) {
    // Without a line feed after 2048 + 32 = 2080 bytes, the request line can no longer be
    // acceptable, so the refusal need not wait for its end.
    if (!scan.lineEnded && data.size() > MAX_REQUEST_LINE) return Refuse(414, "request line too long\n");
    if (data.size() > MAX_HEAD) return Refuse(431, "request header too large\n");
    return {};
  }
  // The end may arrive in the same read that takes the buffer over the limit, so a complete head
  // is measured as well.
  if (end > MAX_HEAD) return Refuse(431, "request header too large\n");
  const std::string_view text = data.substr(0, end);
  head = RequestHead{};

  std::size_t at = 0;
  const std::string_view line = NextLine(text, at);
  const std::size_t space1 = line.find(' ');
  // Passes npos on when there is no first space; adding 1 to it would wrap to 0 and search from
  // the start.
  const std::size_t space2 = space1 == std::string_view::npos ? space1 : line.find(' ', space1 + 1);
  if (space2 == std::string_view::npos) return Refuse(400, "bad request line\n");
  head.method = line.substr(0, space1);
  head.target = line.substr(space1 + 1, space2 - space1 - 1);
  // Everything after the second space is the version, so a target with a raw space in it fails the
  // version check below.
  const std::string_view version = line.substr(space2 + 1);
  if (head.target.size() > MAX_TARGET) return Refuse(414, "request line too long\n");
  if (!IsToken(head.method) || head.target.empty() || head.target.front() != '/')
    return Refuse(400, "bad request line\n");
  if (version == "HTTP/1.0") {
    head.http10 = true;
    head.keepAlive = false;
  } else if (version != "HTTP/1.1") {
    // "HTTP/2.0" gets 505, a known protocol in an unsupported version; anything not starting with
    // "HTTP/" gets 400.
    return Refuse(version.substr(0, 5) == "HTTP/" ? 505 : 400, "HTTP/1.1 wanted\n");
  }
  const std::size_t question = head.target.find('?');
  // Without a '?' the count is npos and the path is the whole target. "/a?b=1" gives path "/a" and
  // query "b=1".
  head.path = head.target.substr(0, question);
  head.query = question == std::string_view::npos ? std::string_view() : head.target.substr(question + 1);

  std::size_t total = 0;
  bool lengthSeen = false;
  for (;;) {
    const std::string_view field = NextLine(text, at);
    if (field.empty()) break;
    // A line folded onto the one before is obsolete and was a way to smuggle fields past proxies.
    if (field.front() == ' ' || field.front() == '\t') return Refuse(400, "bad header field\n");
    const std::size_t colon = field.find(':');
    // IsToken also rejects an empty name and a space before the colon.
    if (colon == std::string_view::npos || !IsToken(field.substr(0, colon))) return Refuse(400, "bad header field\n");
    const std::string_view name = field.substr(0, colon);
    const std::string_view value = Trim(field.substr(colon + 1));
    // Counts names and trimmed values only; colons, padding and line breaks count towards MAX_HEAD
    // instead.
    total += name.size() + value.size();
    if (name.size() + value.size() > MAX_FIELD || total > MAX_FIELDS) return Refuse(431, "request header too large\n");
    if (SameName(name, "connection")) {
      ReadConnection(value, head);
    } else if (SameName(name, "content-length")) {
      // Two lengths, or one that is not a number, leave where the next request starts unknown.
      if (lengthSeen || value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
        return Refuse(400, "bad content length\n");
      lengthSeen = true;
      // Looks for a nonzero digit instead of converting, so no length can overflow and "000" means
      // no body. The `||` keeps what an earlier Transfer-Encoding field set.
      head.hasBody = head.hasBody || value.find_first_not_of('0') != std::string_view::npos;
    } else if (SameName(name, "transfer-encoding")) {
      head.hasBody = true;
    } else if (SameName(name, "x-forwarded-for")) {
      // Each such field replaces the one before, so the last one remains.
      head.forwardedFor = value;
    }
  }
  return {Outcome::Complete, end, 0, ""};
}

std::vector<std::string> QueryValues(std::string_view query, std::string_view name) {
  std::vector<std::string> values;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t equals = pair.find('=');
    // Splitting comes before decoding, so an encoded '&' or '=' stays part of its name or value. A
    // parameter without '=' yields an empty string.
    if (Decode(pair.substr(0, equals)) == name)
      values.push_back(equals == std::string_view::npos ? std::string() : Decode(pair.substr(equals + 1)));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return values;
}

}  // namespace Stats

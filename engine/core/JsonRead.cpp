#include "engine/core/JsonRead.h"

#include "engine/core/LineIndex.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

// The document builder of the library, with its error report kept instead of thrown: the library
// throws a range error without a position, while the event it reports carries one.
class Builder {
 public:
  explicit Builder(Json& root) : dom(root, false) {}
  bool null() { return dom.null(); }
  bool boolean(bool v) { return dom.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom.number_float(v, s); }
  bool string(Json::string_t& v) { return dom.string(v); }
  bool binary(Json::binary_t& v) { return dom.binary(v); }
  bool start_object(std::size_t n) { return dom.start_object(n); }
  bool key(Json::string_t& v) { return dom.key(v); }
  bool end_object() { return dom.end_object(); }
  bool start_array(std::size_t n) { return dom.start_array(n); }
  bool end_array() { return dom.end_array(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    failed = true;
    byte = position;
    message = ex.what();
    return false;
  }

  bool failed = false;
  std::size_t byte = 0;
  std::string message;

 private:
  nlohmann::detail::json_sax_dom_parser<Json> dom;
};

}  // namespace

bool ReadJson(const std::string& text, Json& out, int& line, std::string& error) {
  out = Json();
  Builder builder(out);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &builder) && !builder.failed;
  } catch (const Json::exception& e) {
    // Nothing above throws with exceptions off; kept so that a future library cannot end the game.
    builder.failed = true;
    builder.message = e.what();
  }
  if (ok) return true;
  out = Json();
  line = LineIndex(text).LineOf(builder.byte == 0 ? 0 : builder.byte - 1);
  error = builder.message.empty() ? "the text is not JSON" : builder.message;
  return false;
}

}  // namespace Engine

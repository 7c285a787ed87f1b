/*
 * Splits the text of an enumerator list into trimmed names whose positions match the enumerators'
 * default values.
 */
#include "karv/base/KarvName.h"

namespace Karv::detail {

std::vector<std::string> SplitEnumeratorList(std::string_view list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view name = list.substr(start, end - start);
    const std::size_t first = name.find_first_not_of(" \t\r\n");
    const std::size_t last = name.find_last_not_of(" \t\r\n");
    // Blank pieces are skipped, so a trailing comma adds no name: "A, B," gives "A" and "B".
    if (first != std::string_view::npos) names.emplace_back(name.substr(first, last - first + 1));
    start = end + 1;
  }
  return names;
}

}  // namespace Karv::detail

// The two languages of every text. The values are stable: they are compared and may be stored.
#pragma once

namespace Karv {

enum class LanguageType : int { Ja = 0, En = 1 };

}  // namespace Karv

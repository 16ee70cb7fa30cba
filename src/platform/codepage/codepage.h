#pragma once
// Conversions between UTF-16 and the ANSI code page of the user's locale (its codeset,
// settled at the first use and kept for the run; a C/POSIX locale counts as UTF-8). What
// the code page cannot hold becomes "?".

#include <string>
#include <string_view>

namespace melvanto {

std::u16string AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);
// AnsiToWide(WideToAnsi(wide)), made in place where the code page allows.
std::u16string WideThroughAnsi(std::u16string wide);

// Lossless conversions for files and literals that are UTF-8 whatever the locale.
std::u16string Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view wide);

// The codeset in use, e.g. "UTF-8" or "GBK": the locale's until SetAnsiCodePage names one.
std::string AnsiCodeSet();

// True when the byte starts a double-byte character of the code page in use (in code
// page 936 the second byte of such a character may be a backslash, 0x5C). UTF-8 has none:
// none of its sequences holds an ASCII byte.
bool IsAnsiLeadByte(unsigned char byte);

// Makes the codeset the ANSI code page of every later conversion, on every thread ("GBK"
// stands for code page 936); an empty name follows the locale's codeset again. The program
// sets it once at start-up, from its platform context; a test sets the one it needs.
void SetAnsiCodePage(const std::string& codeset);

} // namespace melvanto

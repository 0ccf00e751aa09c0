#pragma once

#include <string>
#include <string_view>

namespace quarlow {

// The characters of `item` from the 1-based `column` on, at most `width` of them; fewer when
// the item ends sooner, none when the column lies beyond its end.
std::string_view fieldText(std::string_view item, int column, int width);

// The number that a field's text starts with, computed in double precision and held as the
// nearest single-precision value: a decimal number (blanks, tabs and line ends ignored, sign,
// point, E or D exponent), or &H hexadecimal, &O or & octal; a type mark !, #, % or & behind it
// changes nothing. Text without a number is 0. Fails with "Type mismatch" for % or & behind a
// number with a point or exponent.
float fieldValue(std::string_view text);

}  // namespace quarlow
